// The converter of the published ELP/MPP02 series: it rebuilds the data file of the build
// exactly, and it refuses damaged series, saying where, without touching the output file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/elp_mpp02_layout.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

// Returns a string so that the output can be compared directly with the text written before each
// case. A missing file reads as empty.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ElpMpp02Convert : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("orbitane-elpmpp02-convert-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Fresh();
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Removes the folder first, so it can be called between cases without TearDown. It then copies
  // every file listed in elpmpp02::kSeries.
  void Fresh() {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "series");
    for (const auto& s : elpmpp02::kSeries)
      fs::copy_file(fs::path(ORBITANE_SOURCE_DIR) / "data/elp-mpp02" / s.name, folder_ / "series" / s.name);
  }

  // Exit status; the message on the error output is kept in message_.
  int Convert() {
    // The error output goes to a file inside the folder, so the test can search the converter's
    // message for the file name and location.
    const fs::path errors = folder_ / "errors.txt";
    const std::string command = std::string("'") + ELP_MPP02_CONVERT + "' '" + (folder_ / "series").string() +
                                "' '" + Output().string() + "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    // Overwritten on each call, so it always holds the message of the latest run.
    message_ = ReadAll(errors);
    return status;
  }
  fs::path Output() const { return folder_ / "ElpMpp02.dat"; }

  // Replaces line `line` (1-based, the count being line 1) of a series file; empty text
  // removes it.
  void EditLine(const std::string& name, int line, const std::string& text) const {
    const fs::path path = folder_ / "series" / name;
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    in.close();
    if (text.empty()) {
      lines.erase(lines.begin() + (line - 1));
    } else {
      lines[static_cast<size_t>(line - 1)] = text;
    }
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& l : lines) out << l << '\n';
  }

  fs::path folder_;
  std::string message_;
};

TEST_F(ElpMpp02Convert, RebuildsTheDataFileOfTheBuild) {
  ASSERT_EQ(Convert(), 0) << message_;
  const std::string rebuilt = ReadAll(Output());
  EXPECT_EQ(rebuilt.size(), elpmpp02::kFileSize);
  EXPECT_TRUE(rebuilt == ReadAll(std::string(ORBITANE_BIN_DIR) + "data/ElpMpp02.dat"));
}

TEST_F(ElpMpp02Convert, RefusesDamagedSeriesAndSaysWhere) {
  const struct {
    const char* what;
    const char* file;
    int line;
    std::string text;     // empty: the line is removed
    const char* where;    // expected in the message
  } cases[] = {
      {"letter in a multiplier", "elp_pert.latT1", 3, "2 0 x -1 0 0 0 0 0 0 0 0 0 2.5e-06 3.14", "ligne 3"},
      {"letter in an amplitude", "elp_main.long", 2, "0 2 0 0 -0.00199a 0 0 0 0 0 0", "ligne 2"},
      {"not a number", "elp_main.dist", 4, "0 2 0 0 nan 0 0 0 0 0 0", "ligne 4"},
      {"field missing", "elp_pert.longT0", 5, "0 0 0 1 0 0 0 0 0 0 0 0 8.1e-06 0", "ligne 5"},
      {"field too many", "elp_main.lat", 2, "0 0 0 1 1 0 0 0 0 0 0 0", "ligne 2"},
      {"term missing", "elp_pert.distT2", 7, "", "209 termes au lieu de 210"},
      {"wrong declared count", "elp_pert.longT3", 1, "3", "ligne 1"},
      {"term too many", "elp_pert.distT3", 4, "0 0 0 1 0 0 0 0 0 0 0 0 0 1e-06 0", "ligne 4"},
  };
  // The output is filled with this known text before each case. After the refusal the file must
  // still hold exactly this text, proving a failed conversion leaves an existing output untouched.
  const std::string previous = "fichier précédent";
  for (const auto& c : cases) {
    Fresh();
    {
      std::ofstream out(Output(), std::ios::binary);
      out << previous;
    }
    // This case appends its line after the last one instead of replacing a line. Its line field
    // only selects the case, and the check below looks for "ligne 4" in the message.
    if (c.line == 4 && std::string(c.file) == "elp_pert.distT3") {
      std::ofstream out(folder_ / "series" / c.file, std::ios::app);
      out << c.text << '\n';
    } else {
      EditLine(c.file, c.line, c.text);
    }
    EXPECT_NE(Convert(), 0) << c.what;
    // The message must name both the damaged file and the place, in the converter's own French
    // wording, such as "ligne 3" or "209 termes au lieu de 210".
    EXPECT_NE(message_.find(c.file), std::string::npos) << c.what << ": " << message_;
    EXPECT_NE(message_.find(c.where), std::string::npos) << c.what << ": " << message_;
    EXPECT_EQ(ReadAll(Output()), previous) << c.what;
  }
  Fresh();
  // With one series file deleted, the converter must fail and name that file.
  fs::remove(folder_ / "series" / "elp_pert.latT0");
  EXPECT_NE(Convert(), 0) << "missing series";
  EXPECT_NE(message_.find("elp_pert.latT0"), std::string::npos) << message_;
  // Fresh removed the whole folder, so no earlier output exists, and a refused conversion must not
  // create one.
  EXPECT_FALSE(fs::exists(Output()));
}

}  // namespace
}  // namespace orbitane
