// plughost render reading a pipe (sox ... -t wav - | plughost render ...
// /dev/stdin out.wav): its length shows only at its end, so the output's
// header is written when the stream has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PipeSource.h"
#include "RenderTestSupport.h"
#include "TarvelReference.h"
#include "WavFile.h"

namespace {

TEST(RenderCommand, RendersAPipeToTheEndOfItsStream) {
  const FloatInput input = makeInput(kFrames);
  struct {
    const char* name;
    int64_t dataClaim;  // -1: the samples' size
    bool warns;
  } cases[] = {
      {"a streaming writer's 0xFFFFFFFF", 0xFFFFFFFF, true},
      {"a header that tells the length", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PipeSource pipe(input.wav().withDataSize(c.dataClaim).withRiffSize(c.dataClaim).bytes());
    ASSERT_FALSE(pipe.path().empty());
    ScratchFile out("piped-out.wav");
    std::string errors;
    ASSERT_EQ(render({pipe.path(), out.path, "--block", "300"}, &errors), 0) << errors;
    EXPECT_EQ(count(errors, "\n"), c.warns ? 1u : 0u) << errors;
    if (c.warns) {
      EXPECT_EQ(errors.find("plughost render: warning: " + pipe.path() + ": the data chunk claims"), 0u) << errors;
    }
    WavReader reader;
    ASSERT_TRUE(reader.open(out.path)) << reader.error();
    EXPECT_EQ(reader.warning(), "") << "the output's header says how long it is";
    ASSERT_EQ(reader.frames(), kFrames);
    std::vector<double> left(kFrames), right(kFrames);
    ASSERT_TRUE(reader.read(left.data(), right.data(), kFrames));
    for (size_t i = 0; i < kFrames; ++i) {
      float r0, r1;
      tarvel::frame<float>({0.5f, 0.5f, 1, 1, 0}, input.left[i], input.right[i], r0, r1);
      ASSERT_EQ(left[i], r0) << "frame " << i;
      ASSERT_EQ(right[i], r1) << "frame " << i;
    }
  }
}

}  // namespace
