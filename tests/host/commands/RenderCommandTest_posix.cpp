// plughost render reading a pipe (sox ... -t wav - | plughost render ...
// /dev/stdin out.wav): its length shows only at its end, so the output's
// header is written when the stream has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PipeSource.h"
#include "RenderTestSupport.h"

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
    expectEncodedAtTheDefaults(out.path, input);
  }
}

}  // namespace
