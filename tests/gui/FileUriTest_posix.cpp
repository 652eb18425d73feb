// The paths of dragged URIs: which URIs name local files, how their escapes
// decode, and a uri-list as file managers write it. And the drag container
// that hands the paths to the views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CDragContainer.h"
#include "FileUri_posix.h"

using namespace VSTGUI;

namespace {

// Each case names a URI and the path it must yield, or null where localPathOfUri must refuse it;
// the host name passed below stands for this machine, so only an empty host, localhost in any
// letter case, or exactly that name counts as local.
TEST(FileUriTest, LocalFilesDecodeAndEverythingElseIsRefused) {
  struct Case {
    std::string uri;
    const char* path;  // null: refused
  };
  // A path of exactly kLongestDroppedPath characters, a slash and then letters; the case that adds
  // one more letter must be refused, so the limit itself is still accepted.
  const std::string longest = "/" + std::string(kLongestDroppedPath - 1, 'a');
  // Refusals cover other schemes, a missing or relative path, escapes that are cut short, not hex
  // or decode to NUL, query and fragment marks, a tab, and a raw NUL; that last URI is built with
  // an explicit length of 15 because a plain C string would end at the NUL.
  const Case cases[] = {
      {"file:///tmp/a.wav", "/tmp/a.wav"},
      {"file:///tmp/take%20one.wav", "/tmp/take one.wav"},
      {"file:///tmp/take one.wav", "/tmp/take one.wav"},  // a source that escapes nothing
      {"file:///home/u/%C3%BCber.wav",
       "/home/u/\xC3\xBC"
       "ber.wav"},
      {"file:///home/u/\xC3\xBC"
       "ber.wav",
       "/home/u/\xC3\xBC"
       "ber.wav"},
      {"file:///tmp/%e2%82%ac%25", "/tmp/\xE2\x82\xAC%"},
      {"FILE:///tmp/a", "/tmp/a"},
      {"file:/tmp/kde", "/tmp/kde"},
      {"file://localhost/tmp/a", "/tmp/a"},
      {"file://LocalHost/tmp/a", "/tmp/a"},
      {"file://studio/tmp/a", "/tmp/a"},  // this machine's own name
      {"file:///", "/"},
      {"file://" + longest, longest.c_str()},
      {"file://" + longest + "a", nullptr},
      {"file://elsewhere/tmp/a", nullptr},
      {"file://studio.example.com/tmp/a", nullptr},
      {"http://example.com/a.wav", nullptr},
      {"https://example.com/a.wav", nullptr},
      {"sftp://studio/tmp/a", nullptr},
      {"trash:///a.wav", nullptr},
      {"files:///tmp/a", nullptr},
      {"/tmp/a", nullptr},
      {"file:", nullptr},
      {"file://", nullptr},
      {"file://localhost", nullptr},
      {"file:tmp/a", nullptr},
      {"file:///tmp/a%", nullptr},
      {"file:///tmp/a%2", nullptr},
      {"file:///tmp/a%zz", nullptr},
      {"file:///tmp/a%2g", nullptr},
      {"file:///tmp/a%00b", nullptr},
      {"file:///tmp/a?b", nullptr},
      {"file:///tmp/a#b", nullptr},
      {"file:///tmp/a\tb", nullptr},
      {std::string("file:///tmp/a\0b", 15), nullptr},
  };
  for (const Case& c : cases) {
    // The trace is cut to 80 characters so the long path cases stay readable in a failure message.
    SCOPED_TRACE(c.uri.size() > 80 ? c.uri.substr(0, 80) + "..." : c.uri);
    // Preset so that a refused URI can be shown to leave the output string as it was.
    std::string path = "untouched";
    const bool ok = localPathOfUri(c.uri, "studio", path);
    EXPECT_EQ(ok, c.path != nullptr);
    EXPECT_EQ(path, c.path ? c.path : "untouched");
  }
}

// Lines may end in CR LF, CR or LF, and the last may have no ending; comments, empty lines and
// non-local URIs are dropped, and the local paths keep the list's order.
TEST(FileUriTest, AListKeepsItsLocalFilesInOrder) {
  struct Case {
    const char* name;
    std::string list;
    std::vector<std::string> paths;
  };
  // The NUL case is built with its length of 22 so the NUL stays in the data; it spoils only its
  // own line, and the next line still yields its path.
  const Case cases[] = {
      {"CR LF, comments and other schemes",
       "file:///a\r\n# a comment\r\nhttp://x/b\r\nfile:///c%20d\r\nfile:///e\r\n",
       {"/a", "/c d", "/e"}},
      {"bare line ends and no last one", "file:///a\n\nfile:///b\rfile:///c", {"/a", "/b", "/c"}},
      {"a NUL inside a line", std::string("file:///a\0b\r\nfile:///c\r\n", 22), {"/c"}},
      {"nothing local", "http://x/a\r\nfile://elsewhere/b\r\n", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is passed as pointer and length, so embedded NULs are part of the data rather than
    // its end.
    EXPECT_EQ(localPathsOfUriList(c.list.data(), c.list.size(), "studio"), c.paths);
  }
  // Null data yields no paths even with a nonzero length.
  EXPECT_TRUE(localPathsOfUriList(nullptr, 10, "studio").empty());
}

// Three files: each comes once, with its length, and a fourth call answers
// nothing; first starts again. A container without files is empty.
TEST(FileUriTest, TheContainerHandsOutEachPathOnce) {
  auto* drag = new CDragContainer(std::vector<std::string>{"/a b", "/\xC3\xBC", "/c"});
  EXPECT_EQ(drag->getCount(), 3);
  EXPECT_EQ(drag->getType(0), kDragItemFile);
  long size = -1, type = -2;
  for (int round = 0; round < 2; ++round) {
    const char* item = static_cast<const char*>(drag->first(size, type));
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item, "/a b");
    EXPECT_EQ(size, 4);
    EXPECT_EQ(type, kDragItemFile);
    EXPECT_STREQ(static_cast<const char*>(drag->next(size, type)), "/\xC3\xBC");
    EXPECT_EQ(size, 3);
    EXPECT_STREQ(static_cast<const char*>(drag->next(size, type)), "/c");
    EXPECT_EQ(drag->next(size, type), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(type, kDragItemUnknown);
  }
  drag->forget();

  auto* empty = new CDragContainer(std::vector<std::string>{});
  EXPECT_EQ(empty->getCount(), 0);
  EXPECT_EQ(empty->first(size, type), nullptr);
  EXPECT_EQ(type, kDragItemUnknown);
  empty->forget();
}

}  // namespace
