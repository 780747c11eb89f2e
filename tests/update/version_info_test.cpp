/*
 * These tests read version resources from files: a translation code as a hexadecimal string and
 * the FileVersion string. Without a FileVersion string, the fixed version numbers are given as "1,
 * 2, 3, 4". A module with no resource, a missing path or a file that is not a module all yield
 * "Not Found.".
 */
#include "update/version_info.h"

#include <gtest/gtest.h>

namespace orbitane {
namespace {

TEST(VersionInfo, RunningProgramCarriesTheProjectVersion) {
  CVersionInfo info;
  EXPECT_FALSE(info.NoVersionInfo());
  EXPECT_EQ(info.Translation(), "040904E4");
  EXPECT_EQ(info.GetFileVersion(), "0.2.0.0");
  EXPECT_FALSE(info.ResolvedPath().empty());
}

// The module paths are defined by the build.
TEST(VersionInfo, OtherModules) {
  const struct {
    const char* path;
    const char* translation;
    const char* version;
  } cases[] = {
      // A translation but no FileVersion string: the fixed version numbers.
      {VERSION_FIXED_MODULE, "040904E4", "1, 2, 3, 4"},
      {VERSION_FRENCH_MODULE, "040C04B0", "9.8.7.6"},
      // No version resource at all.
      {VERSION_NONE_MODULE, "", "Not Found."},
      {"/nonexistent/module", "", "Not Found."},
  };
  for (const auto& c : cases) {
    CVersionInfo info(c.path);
    EXPECT_EQ(info.Translation(), c.translation) << c.path;
    EXPECT_EQ(info.GetFileVersion(), c.version) << c.path;
  }
}

// A source file is read in place of a module.
TEST(VersionInfo, NotAnElfFile) {
  CVersionInfo info(ORBITANE_SOURCE_DIR "tests/update/version_module_main.cpp");
  EXPECT_TRUE(info.NoVersionInfo());
  EXPECT_EQ(info.GetFileVersion(), "Not Found.");
}

}  // namespace
}  // namespace orbitane
