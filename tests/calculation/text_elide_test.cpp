// Long paths shortened for message boxes.
#include <gtest/gtest.h>

#include <string>

#include "calculation/text_elide.h"

namespace orbitane {
namespace {

TEST(TextElide, LongRunsKeepTheirEndsAndShortOnesStay) {
  const std::string longPath = "/home/u/" + std::string(5000, 'a') + "/carte-du-ciel.orbx";
  const std::string shown = ElideLongRuns("Impossible d'ouvrir le fichier « " + longPath + " ».", 100);
  // The words around stay whole; the path keeps its beginning and its file name.
  EXPECT_EQ(shown.rfind("Impossible d'ouvrir le fichier « /home/u/", 0), 0u) << shown;
  EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos);
  EXPECT_NE(shown.find("/carte-du-ciel.orbx »."), std::string::npos);
  EXPECT_LT(shown.size(), 200u);

  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"court et net", "court et net"},
      {std::string(10, 'x'), std::string(10, 'x')},  // exactly the limit
      {std::string(11, 'x'), "xxx\xE2\x80\xA6xxxxxx"},
      // Characters, not bytes: ten "é" fit, eleven are cut between characters.
      {std::string(10, 'y') + " " + [] { std::string s; for (int i = 0; i < 11; ++i) s += "\xC3\xA9"; return s; }(),
       std::string(10, 'y') + " \xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"a\nb\tc", "a\nb\tc"},
  };
  for (const auto& c : cases) EXPECT_EQ(ElideLongRuns(c.in, 10), c.out) << c.in;
}

}  // namespace
}  // namespace orbitane
