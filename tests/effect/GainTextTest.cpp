// The gain texts: what the host's display and the editor's fields show for
// a value, and what a typed dB text means, in any locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "GainText.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

std::string shown(float value) {
  char text[32];
  formatGainText(value, text, sizeof(text));
  return text;
}

TEST(GainText, ShowsTheSafeGainAndNoSignedZero) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, "0.0 dB"},
      {0.25f, "-5.5 dB"},
      {0.75f, "5.5 dB"},
      {0.0f, "-24.4 dB"},
      {1.0f, "24.4 dB"},
      {0.7653f, "6.0 dB"},
      {0.4999f, "0.0 dB"},
      {0.497f, "0.0 dB"},
      {0.496f, "-0.1 dB"},
      {0.5001f, "0.0 dB"},
      // Host values outside 0 to 1: the law's ends, never nan, inf or the
      // division by zero near 1.032.
      {1.032f, "24.4 dB"},
      {5.0f, "24.4 dB"},
      {-0.5f, "-24.4 dB"},
      {kNaN, "0.0 dB"},
      {kInf, "24.4 dB"},
      {-kInf, "-24.4 dB"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.value), c.text) << "value " << c.value;
}

TEST(GainText, TypedTextsGiveTheInverseOfTheLaw) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"0", 0.5f},
      {"6", 0.7653f},
      {"-6", 0.2347f},
      {"24", 0.99835f},
      {"-24", 0.0016467f},
      // Cut to +-24 dB; a unit or anything after the number is ignored.
      {"-100", 0.0016467f},
      {"1e3", 0.99835f},
      {"6.0 dB", 0.7653f},
      {"  +6dB", 0.7653f},
      {"6.", 0.7653f},
      {".5e1", 0.7328f},
      {"6e", 0.7653f},
      {"-0", 0.5f},
      {"infinity", 0.99835f},
      {"-INF", 0.0016467f},
      {"1e-400", 0.5f},
      {"0.000000000000000000000000000000000000000000000000000000000001e60", 0.5578f},
      // No number: 0 dB. NaN counts as no number.
      {"abc", 0.5f},
      {"", 0.5f},
      {"-", 0.5f},
      {".", 0.5f},
      {"dB 6", 0.5f},
      {"nan", 0.5f},
      {"-NaN(1)", 0.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(gainTextToValue(c.text), c.value, 1e-4) << "'" << c.text << "'";
  EXPECT_EQ(gainTextToValue(nullptr), 0.5f);
}

TEST(GainText, LeadingNumbersReadAsTheCLibraryReadsThemInTheCLocale) {
  for (const char* text : {"3.5", "-0.25", "1234567890123456789012345", "0.1", "2.5e-3", "  7", "+4", "9.75dB"}) {
    double value = 0.0;
    ASSERT_TRUE(parseLeadingNumber(text, value)) << text;
    EXPECT_NEAR(value, std::strtod(text, nullptr), std::fabs(std::strtod(text, nullptr)) * 1e-15) << text;
  }
  double untouched = 42.0;
  EXPECT_FALSE(parseLeadingNumber("x1", untouched));
  EXPECT_EQ(untouched, 42.0);
}

// A host that sets a locale with a comma as its decimal point changes what
// the C library reads ("3.5" becomes 3); the typed text must keep its
// meaning.
TEST(GainText, ReadsTheSameInAnyLocale) {
  const char* commaLocales[] = {"German_Germany.1252", "German", "de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"};
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* found = nullptr;
  for (const char* name : commaLocales) {
    if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
      found = name;
      break;
    }
  }
  if (!found) {
    std::setlocale(LC_ALL, previous.c_str());
    GTEST_SKIP() << "no locale with a decimal comma on this system";
  }
  EXPECT_EQ(std::strtod("3.5", nullptr), 3.0) << "the C library follows " << found;
  double value = 0.0;
  EXPECT_TRUE(parseLeadingNumber("3.5", value));
  const float typed = gainTextToValue("3.5");
  const std::string text = shown(0.75f);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(value, 3.5);
  EXPECT_NEAR(typed, gainTextToValue("3.5"), 0.0f);
  EXPECT_NEAR(typed, 0.6764f, 1e-4);
  // What is shown keeps its point as well.
  EXPECT_EQ(text, "5.5 dB");
}

}  // namespace
