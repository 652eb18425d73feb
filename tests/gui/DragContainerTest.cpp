// The drag container over real OLE data objects: text, file lists, shortcut
// files resolved through the shell link object, and the media released.
#include <gtest/gtest.h>

#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "CDragContainer.h"
#include "TestDataObject.h"

using tarvel_test::TestDataObject;
using VSTGUI::CDragContainer;

namespace {

struct Item {
  std::string bytes;  // for text: the whole block, terminator included
  long size, type;
};

Item read(CDragContainer& drag, bool fromFirst) {
  long size = -2, type = -2;
  void* data = fromFirst ? drag.first(size, type) : drag.next(size, type);
  if (!data) return {"<null>", size, type};
  std::string bytes = type == VSTGUI::kDragItemText ? std::string(static_cast<const char*>(data), size)
                                                    : std::string(static_cast<const char*>(data));
  return {bytes, size, type};
}

// Every test runs with both ways a source hands out its blocks; with lent
// blocks, the container must have given every medium back at the end.
class DragContainerTest : public ::testing::TestWithParam<TestDataObject::Blocks> {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
  void TearDown() override {
    EXPECT_EQ(data.owner.outstanding, 0) << "media not released";
    OleUninitialize();
  }
  TestDataObject data{GetParam()};
};

TEST_P(DragContainerTest, ThreeFilesComeOneByOneThenNothing) {
  data.files = {{"C:\\one.wav", "C:\\folder\\two.txt", "D:\\three"}};
  auto* drag = new CDragContainer(&data);
  EXPECT_EQ(drag->getCount(), 3);
  EXPECT_EQ(drag->getType(0), VSTGUI::kDragItemFile);
  for (bool again : {false, true}) {
    SCOPED_TRACE(again ? "after first again" : "first pass");
    Item one = read(*drag, true);
    EXPECT_EQ(one.bytes, "C:\\one.wav");
    EXPECT_EQ(one.size, 10);
    EXPECT_EQ(one.type, VSTGUI::kDragItemFile);
    EXPECT_EQ(read(*drag, false).bytes, "C:\\folder\\two.txt");
    EXPECT_EQ(read(*drag, false).bytes, "D:\\three");
    Item none = read(*drag, false);
    EXPECT_EQ(none.bytes, "<null>");
    EXPECT_EQ(none.size, 0);
    EXPECT_EQ(none.type, VSTGUI::kDragItemUnknown);
  }
  drag->forget();
}

TEST_P(DragContainerTest, TextComesOnceWithItsTerminatorUntilFirstAgain) {
  data.text = "mid/side";
  auto* drag = new CDragContainer(&data);
  EXPECT_EQ(drag->getCount(), 1);
  EXPECT_EQ(drag->getType(0), VSTGUI::kDragItemText);
  for (int pass = 0; pass < 2; ++pass) {
    Item text = read(*drag, true);
    EXPECT_EQ(text.type, VSTGUI::kDragItemText);
    ASSERT_GE(text.size, 9);  // the platform may add slack to the block
    EXPECT_EQ(text.bytes.substr(0, 9), std::string("mid/side", 9));
    Item none = read(*drag, false);
    EXPECT_EQ(none.bytes, "<null>");
    EXPECT_EQ(none.type, VSTGUI::kDragItemUnknown);
  }
  drag->forget();
}

TEST_P(DragContainerTest, TextWinsOverFiles) {
  data.text = "words";
  data.files = {{"C:\\a", "C:\\b"}};
  auto* drag = new CDragContainer(&data);
  EXPECT_EQ(drag->getCount(), 1);
  EXPECT_EQ(drag->getType(0), VSTGUI::kDragItemText);
  EXPECT_EQ(read(*drag, true).type, VSTGUI::kDragItemText);
  drag->forget();
}

TEST_P(DragContainerTest, NeitherTextNorFilesGivesAnEmptyDrag) {
  auto* drag = new CDragContainer(&data);
  EXPECT_EQ(drag->getCount(), 0);
  EXPECT_EQ(drag->getType(0), VSTGUI::kDragItemFile);
  Item none = read(*drag, true);
  EXPECT_EQ(none.bytes, "<null>");
  EXPECT_EQ(none.size, 0);
  EXPECT_EQ(none.type, VSTGUI::kDragItemUnknown);
  drag->forget();
}

INSTANTIATE_TEST_SUITE_P(Blocks, DragContainerTest,
                         ::testing::Values(TestDataObject::Blocks::kHandedOver, TestDataObject::Blocks::kLent),
                         [](const auto& info) {
                           return info.param == TestDataObject::Blocks::kLent ? "Lent" : "HandedOver";
                         });

TEST(DragContainerNullTest, NullDataObjectGivesAnEmptyDrag) {
  auto* drag = new CDragContainer(nullptr);
  EXPECT_EQ(drag->getCount(), 0);
  Item none = read(*drag, true);
  EXPECT_EQ(none.bytes, "<null>");
  EXPECT_EQ(none.type, VSTGUI::kDragItemUnknown);
  drag->forget();
}

// Shortcut files in a fresh folder of the temporary directory.
class ShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    folder = std::string(temp) + "tarvel-dnd-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    target = folder + "\\dropped target file.wav";
    writeFile(target, "RIFF");
  }
  void TearDown() override {
    for (const std::string& file : made) DeleteFileA(file.c_str());
    RemoveDirectoryA(folder.c_str());
    OleUninitialize();
  }

  void writeFile(const std::string& path, const std::string& contents) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    CloseHandle(file);
    made.push_back(path);
  }

  // A shortcut made the way the shell makes them: IShellLink + IPersistFile::Save.
  void writeShortcut(const std::string& path, const std::string& to) {
    IShellLinkA* link = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                               reinterpret_cast<void**>(&link)),
              S_OK);
    link->SetPath(to.c_str());
    IPersistFile* file = nullptr;
    ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
    std::wstring wide(path.begin(), path.end());
    EXPECT_EQ(file->Save(wide.c_str(), TRUE), S_OK);
    file->Release();
    link->Release();
    made.push_back(path);
  }

  std::string shortPath(const std::string& path) {
    char buffer[MAX_PATH] = {};
    GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
    return buffer;
  }

  std::string dropped(const std::string& path) {
    TestDataObject data;
    data.files = {{path}};
    CDragContainer drag(&data);
    Item item = read(drag, true);
    EXPECT_EQ(item.type, VSTGUI::kDragItemFile);
    EXPECT_EQ(item.size, static_cast<long>(item.bytes.size()));
    return item.bytes;
  }

  std::string folder, target;
  std::vector<std::string> made;
};

// The container asks for the target's short path; Wine's shell link ignores
// SLGP_SHORTPATH and answers the long one, so the test compares the files the
// paths name.
TEST_F(ShortcutTest, ShortcutsResolveToTheirTargetsWhateverTheCase) {
  for (const char* name : {"\\to target.lnk", "\\TO TARGET.LNK", "\\Mixed.Lnk"}) {
    SCOPED_TRACE(name);
    writeShortcut(folder + name, target);
    std::string path = dropped(folder + name);
    EXPECT_EQ(shortPath(path), shortPath(target)) << path;
  }
}

// A shortcut whose target is gone, one that is no shell link at all and one
// that does not exist come as themselves, as do files that only look like
// shortcuts.
TEST_F(ShortcutTest, OtherFilesAndUnresolvableShortcutsComeAsNamed) {
  writeShortcut(folder + "\\looks like.lnk.txt", target);
  writeShortcut(folder + "\\target gone.lnk", folder + "\\gone.wav");
  writeFile(folder + "\\not a link.lnk", "plain text, no shell link inside");
  writeFile(folder + "\\lnk", "no extension at all");
  for (const char* name :
       {"\\looks like.lnk.txt", "\\target gone.lnk", "\\not a link.lnk", "\\lnk", "\\never made.lnk"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dropped(folder + name), folder + name);
  }
}

}  // namespace
