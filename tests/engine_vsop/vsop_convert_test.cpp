// The converter's reader of the published text: faithful on the real series, and refusing
// every damaged copy with the line at fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/vsop_layout.h"
#include "tools/vsop-convert/vsop_text_reader.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

// The published Neptune series in the source tree, read by both tests below.
const std::string kNeptune = std::string(ORBITANE_SOURCE_DIR) + "data/vsop87b/VSOP87B.nep";

// Reads lines without their newline; a missing file gives an empty vector, which the caller's size
// check catches.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The converter's doubles must match the built file byte for byte, in native order, so the built
// file holds nothing but the terms, 8 bytes each.
TEST(VsopConvert, ReadsTheSeriesExactlyAsTheBuiltDataFile) {
  std::vector<double> terms;
  std::string error;
  ASSERT_TRUE(ReadVsopText(kNeptune, kVsopNeptune, terms, error)) << error;
  std::ifstream built(std::string(ORBITANE_BIN_DIR) + "data/" + VsopFileName(kVsopNeptune),
                      std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(built), {});
  ASSERT_EQ(bytes.size(), VsopFileBytes(kVsopNeptune));
  ASSERT_EQ(terms.size() * 8, bytes.size());
  EXPECT_EQ(std::memcmp(terms.data(), bytes.data(), bytes.size()), 0);
  // The first term of L0 as published: A = 5.31188633046, B = 0, C = 0.
  EXPECT_EQ(terms[0], 5.31188633046);
}

TEST(VsopConvert, RefusesDamagedCopiesNamingTheLine) {
  const std::vector<std::string> original = Lines(kNeptune);
  ASSERT_GT(original.size(), 100u);
  // Line 1 is the header of L0; line 2 its first term.
  const struct {
    const char* what;
    std::function<void(std::vector<std::string>&)> damage;
    // The planet the reader is told to expect; the unchanged Neptune text read as Uranus must fail
    // at its first header.
    int planet;
    const char* line;  // expected in the message
  } cases[] = {
      {"count", [](auto& l) { l[0].replace(60, 7, "    538"); }, kVsopNeptune, "ligne 1 "},
      {"amplitude", [](auto& l) { l[1][90] = 'x'; }, kVsopNeptune, "ligne 2 "},
      {"short line", [](auto& l) { l[2].resize(100); }, kVsopNeptune, "ligne 3 "},
      {"missing term", [](auto& l) { l.erase(l.begin() + 3); }, kVsopNeptune, "ligne "},
      {"cut file", [](auto& l) { l.resize(l.size() - 5); }, kVsopNeptune, "ligne "},
      {"other planet", [](auto&) {}, kVsopUranus, "ligne 1 "},
      {"other version", [](auto& l) { l[0][17] = '4'; }, kVsopNeptune, "ligne 1 "},
  };
  // Uses TMPDIR if it is set and non-empty, and adds the process id so concurrent runs do not
  // share the file.
  const char* tmp = std::getenv("TMPDIR");
  const std::string path =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/orbitane-vsop-" + std::to_string(getpid());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = original;
    c.damage(lines);
    {
      std::ofstream out(path);
      for (const std::string& line : lines) out << line << '\n';
    }
    std::vector<double> terms;
    std::string error;
    EXPECT_FALSE(ReadVsopText(path, c.planet, terms, error));
    EXPECT_NE(error.find(c.line), std::string::npos) << error;
  }
  // Once the copy is removed, the missing file must be refused as unreadable.
  fs::remove(path);
  std::vector<double> terms;
  std::string error;
  EXPECT_FALSE(ReadVsopText(path, kVsopNeptune, terms, error));
  EXPECT_NE(error.find("illisible"), std::string::npos) << error;
}

}  // namespace
}  // namespace orbitane
