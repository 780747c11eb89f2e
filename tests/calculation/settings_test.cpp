/*
 * Checks how ProgramSettings finds and reads Orbitane.ini. The file is looked for in the program
 * folder first, then in its parent folder. Its [Info] keys are read in a fixed order into the
 * settings fields, and the engine and page data folders are derived from where the file and the
 * program are. ParentFolder and the lookup of the running program's own folder are checked too.
 */
#include "calculation/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common_ini/temp_dir.h"

namespace orbitane {
namespace {

using testing::TempDir;
using testing::WriteBytes;

// The keys in the order they are read, with CRLF line ends.
constexpr const char* kFullSettings =
    "[Info]\r\nData=data/\r\nUrlCheckVersion1=http://127.0.0.1/v1\r\n"
    "UrlCheckVersion2=http://127.0.0.1/v2\r\nUrlSplash=http://127.0.0.1/s\r\n"
    "UrlUpdate=http://127.0.0.1/u\r\nLI=0A1B2C3D-0000-4000-8000-123456789ABC\r\n";

// The program folder is A/B/ inside a temporary folder, so A/ is the second place looked in.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.File("A/B"));
    settings_.programFolder = dir_.File("A/B/");
  }
  TempDir dir_;
  ProgramSettings settings_;
};

TEST_F(SettingsTest, ReadsTheFileBesideTheProgram) {
  WriteBytes(dir_.File("A/B/Orbitane.ini"), kFullSettings);
  // The parent's file is ignored when one lies beside the program.
  WriteBytes(dir_.File("A/Orbitane.ini"), "[Info]\r\nData=other/\r\n");
  ASSERT_TRUE(settings_.LoadSettings());
  EXPECT_EQ(settings_.settingsFolder, dir_.File("A/B/"));
  EXPECT_EQ(settings_.dataSubfolder, "data/");
  EXPECT_EQ(settings_.updateQueryUrl, "http://127.0.0.1/v1");
  EXPECT_EQ(settings_.updateQueryUrl2, "http://127.0.0.1/v2");
  EXPECT_EQ(settings_.startPageUrl, "http://127.0.0.1/s");
  EXPECT_EQ(settings_.updatePageUrl, "http://127.0.0.1/u");
  EXPECT_EQ(settings_.installId, "0A1B2C3D-0000-4000-8000-123456789ABC");
}

TEST_F(SettingsTest, FileInTheParentFolder) {
  WriteBytes(dir_.File("A/Orbitane.ini"), kFullSettings);
  ASSERT_TRUE(settings_.LoadSettings());
  EXPECT_EQ(settings_.settingsFolder, dir_.File("A/"));
  // Astronomy data beside the settings, page files beside the program.
  EXPECT_EQ(settings_.EngineDataFolder(), dir_.File("A/data/"));
  EXPECT_EQ(settings_.PageDataFolder(), dir_.File("A/B/data/"));
}

TEST_F(SettingsTest, MissingKeyEmptiesItAndTheLaterOnes) {
  // Section and key names in other letter cases are still read; UrlSplash is missing.
  WriteBytes(dir_.File("A/B/Orbitane.ini"),
             "[info]\r\ndata=d/\r\nURLCHECKVERSION1=u1\r\nUrlCheckVersion2=u2\r\n"
             "UrlUpdate=up\r\nLI=x\r\n");
  // LoadSettings fails but keeps the values read before the missing key.
  EXPECT_FALSE(settings_.LoadSettings());
  EXPECT_EQ(settings_.dataSubfolder, "d/");
  EXPECT_EQ(settings_.updateQueryUrl, "u1");
  EXPECT_EQ(settings_.updateQueryUrl2, "u2");
  EXPECT_EQ(settings_.startPageUrl, "");
  EXPECT_EQ(settings_.updatePageUrl, "");
  EXPECT_EQ(settings_.installId, "");
}

TEST_F(SettingsTest, NoFileLeavesEverythingEmpty) {
  // A stale value is cleared even when no file is found.
  settings_.dataSubfolder = "stale/";
  EXPECT_FALSE(settings_.LoadSettings());
  EXPECT_EQ(settings_.settingsFolder, "");
  EXPECT_EQ(settings_.dataSubfolder, "");
  // A folder named Orbitane.ini is not a settings file.
  std::filesystem::create_directories(dir_.File("A/B/Orbitane.ini"));
  EXPECT_FALSE(settings_.LoadSettings());
  // Without a program folder nothing is looked for (not even in the current directory).
  settings_.programFolder.clear();
  EXPECT_FALSE(settings_.LoadSettings());
}

TEST(ParentFolder, RemovesOneLevel) {
  // The trailing slash is kept, and the root folder has an empty parent.
  EXPECT_EQ(ParentFolder("/opt/orbitane/bin/"), "/opt/orbitane/");
  EXPECT_EQ(ParentFolder("/opt/"), "/");
  EXPECT_EQ(ParentFolder("/"), "");
  EXPECT_EQ(ParentFolder(""), "");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
  ProgramSettings s;
  // Fills programFolder from the running executable's path, ending with a slash.
  s.SetProgramFolderFromExecutable();
  ASSERT_FALSE(s.programFolder.empty());
  EXPECT_EQ(s.programFolder.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(s.programFolder));
}

}  // namespace
}  // namespace orbitane
