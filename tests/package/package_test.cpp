// The Debian package as a user's machine gets it: unpacked into a scratch root, its
// orbitane-cli computes with the data of that root (and nothing else), writes nothing beside
// itself, and the package's menu entry, metadata and the package itself pass the
// distribution's checkers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/process.h"
#include "tests/platform/temp_folder.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every path below root (links not followed).
std::set<std::string> Listing(const std::string& root) {
  std::set<std::string> all;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    all.insert(it->path().string().substr(root.size()));
  return all;
}

// Runs a command line of fixed words through the shell only to catch its exit status and
// output together (every word is ours, nothing comes from outside).
int RunShell(const std::string& command, std::string* output) {
  const std::string file = fs::temp_directory_path().string() + "/orbitane-package-test-output.txt";
  const int status = std::system((command + " >'" + file + "' 2>&1").c_str());
  *output = Read(file);
  fs::remove(file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(ORBITANE_DEB)) GTEST_SKIP() << "no package: cmake --build <build> --target package";
    ASSERT_FALSE(box_.path().empty());
    root_ = box_.path() + "root";
    std::string out;
    ASSERT_EQ(RunShell("dpkg-deb -x '" + std::string(ORBITANE_DEB) + "' '" + root_ + "'", &out), 0) << out;
  }
  test::TempFolder box_;
  std::string root_;
};

TEST_F(PackageTest, TheUnpackedCommandLineComputesWithItsOwnData) {
  const std::string cli = root_ + "/usr/bin/orbitane-cli";
  ASSERT_TRUE(fs::is_symlink(cli));
  const std::set<std::string> before = Listing(root_);
  const std::string table = box_.path() + "positions.tsv";
  std::string out;
  // Run from elsewhere: the program finds its settings and data from its own place.
  ASSERT_EQ(RunShell("cd / && '" + cli + "' --body mars --format tsv --output '" + table + "'", &out), 0) << out;
  const std::string rows = Read(table);
  EXPECT_GE(std::count(rows.begin(), rows.end(), '\n'), 2) << rows;
  EXPECT_NE(rows.substr(rows.find('\n') + 1).find(','), std::string::npos) << rows;
  EXPECT_EQ(Listing(root_), before) << "the program wrote into its installation";

  // The data it used is that of the unpacked root: without it, the same run fails.
  const std::string data = root_ + "/usr/share/orbitane/data";
  fs::rename(data, data + ".away");
  EXPECT_NE(RunShell("cd / && '" + cli + "' --body mars --format tsv --output '" + table + "'", &out), 0) << out;
  fs::rename(data + ".away", data);
}

TEST_F(PackageTest, TheDistributionsCheckersFindNoError) {
  std::string out;
  ASSERT_FALSE(FindProgram("desktop-file-validate").empty()) << "install desktop-file-utils";
  EXPECT_EQ(RunShell("desktop-file-validate '" + root_ + "/usr/share/applications/orbitane.desktop'", &out), 0) << out;
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  ASSERT_FALSE(FindProgram("appstreamcli").empty()) << "install appstream";
  EXPECT_EQ(RunShell("appstreamcli validate --no-net '" + root_ + "/usr/share/metainfo/com.velquor.orbitane.metainfo.xml'", &out),
            0)
      << out;
  ASSERT_FALSE(FindProgram("lintian").empty()) << "install lintian";
  RunShell("lintian --allow-root '" + std::string(ORBITANE_DEB) + "'", &out);
  EXPECT_EQ(("\n" + out).find("\nE: "), std::string::npos) << out;
  // The package's shared files are the ones setup installs.
  for (const char* file : {"mime/packages/orbitane.xml", "icons/hicolor/scalable/apps/orbitane.svg",
                           "icons/hicolor/256x256/mimetypes/application-x-orbitane-document.png"})
    EXPECT_EQ(Read(root_ + "/usr/share/" + file), Read(std::string(ORBITANE_SOURCE_DIR) + "Install/share/" + file))
        << file;
  const std::string entry = Read(root_ + "/usr/share/applications/orbitane.desktop");
  EXPECT_NE(entry.find("\nExec=orbitane %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=application/x-orbitane-document;\n"), std::string::npos) << entry;
}

}  // namespace
}  // namespace orbitane
