// Each built program reports the project's version through its own version resource.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "update/version_info.h"

namespace orbitane {
namespace {

// The build supplies ORBITANE_PROGRAM_FILES as one '|'-separated string, and empty pieces are
// skipped: "a||b|" gives "a" and "b".
std::vector<std::string> ProgramFiles() {
  std::vector<std::string> files;
  std::istringstream lines(ORBITANE_PROGRAM_FILES);
  for (std::string line; std::getline(lines, line, '|');)
    if (!line.empty()) files.push_back(line);
  return files;
}

TEST(ProgramVersions, EveryProgramCarriesTheProjectVersion) {
  const auto files = ProgramFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    // A missing file stops the loop rather than reporting every field.
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    CVersionInfo info(file);
    EXPECT_FALSE(info.NoVersionInfo());
    EXPECT_EQ(info.Translation(), "040904E4");
    EXPECT_EQ(info.GetFileVersion(), "0.2.0.0");
  }
}

}  // namespace
}  // namespace orbitane
