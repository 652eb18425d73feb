// The file-system operations behind plughost render's safety: recognising
// the input under another name, and replacing the output in one step.
#include "FileSystem.h"

#include <gtest/gtest.h>

#include "WavTestFiles.h"

namespace {

// A path that does not exist matches nothing, not even the same spelling of it. So sameFile
// compares existing files rather than strings.
TEST(FileSystem, SameFileSeesThroughSpellings) {
  ScratchFile a("same-a.txt"), b("same-b.txt");
  a.write(std::string("a"));
  b.write(std::string("b"));
  struct {
    std::string first, second;
    bool same;
  } cases[] = {
      {a.path, a.path, true},  {a.path, "./" + a.path, true},  {"./" + a.path, "././" + a.path, true},
      {a.path, b.path, false}, {a.path, "missing.txt", false}, {"missing.txt", "missing.txt", false},
  };
  // Both orders are not tried, so the cases check each pair one way only.
  for (const auto& c : cases) EXPECT_EQ(sameFile(c.first, c.second), c.same) << c.first << " " << c.second;
}

// replaceFile moves the source onto an existing destination, so afterwards the source name is gone
// and the destination holds the new bytes.
TEST(FileSystem, ReplaceFileReplacesAnExistingFile) {
  ScratchFile from("replace-from.txt"), to("replace-to.txt");
  from.write(std::string("new"));
  to.write(std::string("old"));
  std::string error;
  ASSERT_TRUE(replaceFile(from.path, to.path, error)) << error;
  const std::vector<uint8_t> now = to.read();
  EXPECT_EQ(std::string(now.begin(), now.end()), "new");
  EXPECT_FALSE(from.exists());
}

// On failure, the error names the missing source and the destination keeps its old contents.
TEST(FileSystem, ReplaceFileReportsFailure) {
  ScratchFile to("replace-kept.txt");
  to.write(std::string("kept"));
  std::string error;
  EXPECT_FALSE(replaceFile("missing-source.txt", to.path, error));
  EXPECT_NE(error.find("missing-source.txt"), std::string::npos) << error;
  const std::vector<uint8_t> now = to.read();
  EXPECT_EQ(std::string(now.begin(), now.end()), "kept");
}

}  // namespace
