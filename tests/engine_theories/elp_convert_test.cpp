// The converter of the published lunar series: it rebuilds the data file exactly, and it
// refuses damaged series without leaving a file behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/elp_layout.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, which
// then fails the comparison below rather than throwing.
std::vector<char> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ElpConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the folders of concurrent runs and of different
    // tests apart.
    folder_ = fs::temp_directory_path() / ("orbitane-elp-convert-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_ / "series");
    // Copies series 1 to kSeriesCount from the source tree, so the edits below only ever touch the
    // copies.
    for (int s = 1; s <= elp::kSeriesCount; ++s) {
      const std::string name = "ELP" + std::to_string(s);
      fs::copy_file(fs::path(ORBITANE_SOURCE_DIR) / "data/elp2000-82b" / name, folder_ / "series" / name);
    }
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the converter through the shell with both paths in single quotes and its error output
  // discarded. The tests only compare std::system's status with zero.
  int Convert() const {
    const std::string command = std::string("'") + ELP_CONVERT + "' '" + (folder_ / "series").string() + "' '" +
                                Output().string() + "' 2>/dev/null";
    return std::system(command.c_str());
  }
  fs::path Output() const { return folder_ / "Elp2000.dat"; }

  // Replaces the text of one line (1-based, the title being line 1) of a series file.
  void EditLine(int series, int line, const std::string& text) const {
    const fs::path path = folder_ / "series" / ("ELP" + std::to_string(series));
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    in.close();
    if (text.empty()) {
      // Removing a line shifts every later line up one, which is how the "record missing" case
      // drops a record. The line number must lie within the file.
      lines.erase(lines.begin() + (line - 1));
    } else {
      lines[static_cast<size_t>(line - 1)] = text;
    }
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& l : lines) out << l << '\n';
  }

  fs::path folder_;
};

// The rebuilt file must match the build's data file byte for byte, not just in size.
TEST_F(ElpConvert, RebuildsTheDataFileOfTheBuild) {
  ASSERT_EQ(Convert(), 0);
  const std::vector<char> rebuilt = ReadAll(Output());
  EXPECT_EQ(rebuilt.size(), elp::kFileSize);
  EXPECT_TRUE(rebuilt == ReadAll(std::string(ORBITANE_BIN_DIR) + "data/Elp2000.dat"));
}

TEST_F(ElpConvert, RefusesDamagedSeries) {
  struct Case {
    const char* what;
    int series;
    int line;
    std::string text;  // empty: the line is removed
  };
  const Case cases[] = {
      {"letter in a multiplier", 7, 3, "  1 -2  x  0  1 180.00000   0.00002     0.487"},
      {"letter in a phase", 7, 3, "  1 -2  0  0  1 180.0a000   0.00002     0.487"},
      {"shifted columns", 7, 3, " 1 -2  0  0  1 180.00000   0.00002     0.487"},
      {"truncated line", 1, 2, "  0  0  0  2     -411.60287      168.48"},
      {"zeta multiplier in series 22-36", 25, 2, "  1  1  1 -1 -1 192.93665   0.00004     0.075"},
      {"record missing", 30, 2, ""},
  };
  for (const Case& c : cases) {
    // TearDown then SetUp gives each case fresh copies, so the damage from one case never reaches
    // the next.
    TearDown();  // a fresh copy of the series for each case
    SetUp();
    EditLine(c.series, c.line, c.text);
    EXPECT_NE(Convert(), 0) << c.what;
    // Neither the output nor its ".tmp" companion may remain after a refusal.
    EXPECT_FALSE(fs::exists(Output())) << c.what;
    EXPECT_FALSE(fs::exists(Output().string() + ".tmp")) << c.what;
  }
  TearDown();
  SetUp();
  // A whole series file absent must be refused as well.
  fs::remove(folder_ / "series" / "ELP12");
  EXPECT_NE(Convert(), 0) << "missing series";
  EXPECT_FALSE(fs::exists(Output()));
}

}  // namespace
}  // namespace orbitane
