// The results page written by orbitane-cli, opened in a real browser (headless Chromium).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/headless_chromium.h"

namespace orbitane {
namespace {

using testing::Chromium;
using testing::Count;
using testing::FindChromium;
using testing::ReadBytes;
using testing::RunCli;
using testing::TempDir;

TEST(CliPage, WrittenToAPrivateFolderOfTheTemporaryFolderByDefault) {
  TempDir dir;
  // A page planted under the fixed name in the shared folder is never written through.
  const std::string planted = dir.File("") + "~orbx~.htm";
  ASSERT_EQ(symlink(dir.File("victim").c_str(), planted.c_str()), 0);
  setenv("TMPDIR", dir.File("").c_str(), 1);
  const auto result = RunCli({"--format", "html"});
  const auto again = RunCli({"--format", "html"});
  unsetenv("TMPDIR");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string prefix = "Page de résultats écrite dans : ";
  ASSERT_EQ(result.out.rfind(prefix, 0), 0u) << result.out;
  const std::string page = result.out.substr(prefix.size(), result.out.size() - prefix.size() - 1);
  const std::string folder = page.substr(0, page.rfind('/'));
  EXPECT_EQ(folder.rfind(dir.File("") + "orbitane-", 0), 0u) << page;
  EXPECT_EQ(page.substr(page.rfind('/') + 1), "~orbx~.htm");
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_NE(ReadBytes(page).find("<td>Date</td>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("victim")));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out, result.out);  // a folder of its own for every run
}

TEST(CliPage, OpensInHeadlessChromium) {
  const std::string browser = FindChromium();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
  TempDir dir;
  const std::string page = dir.File("page.htm");
  const auto written = RunCli({"--format", "html", "--output", page, "--set",
                               "epoch=2008/10/20 23:03:12", "--set", "iteration.count=3"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  ASSERT_NE(written.out.find(page), std::string::npos);

  const std::string shot = dir.File("page.png");
  const auto screenshot = Chromium(browser, dir, {"--screenshot=" + shot, "--window-size=1100,900"}, page);
  ASSERT_TRUE(std::filesystem::exists(shot)) << screenshot.err;
  const std::string png = ReadBytes(shot);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_GT(png.size(), 20000u);  // text, table and picture, not a blank page

  const auto dom = Chromium(browser, dir, {"--dump-dom"}, page);
  ASSERT_EQ(dom.exitCode, 0) << dom.err;
  const std::string& html = dom.out;
  EXPECT_NE(html.find("<title>Éphémérides par Orbitane</title>"), std::string::npos);
  EXPECT_NE(html.find("<h1>Éphémérides par Orbitane</h1>"), std::string::npos);
  EXPECT_EQ(Count(html, "<td class=\"st1\">"), 16u);  // the sixteen parameter lines
  EXPECT_EQ(Count(html, "<tr class=\"st2b\">"), 1u);
  EXPECT_NE(html.find("Objet sélectionné : </td><td>Lune</td>"), std::string::npos);
  const std::string picture = std::string(ORBITANE_BIN_DIR) + "data/img-moon-128.png";
  // The picture travels inside the page (a PNG: its signature in base64), not as a path
  // into the program's folder.
  EXPECT_NE(html.find("src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);
  EXPECT_EQ(html.find(picture), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_EQ(Count(html, "<tr class=\"st3\">"), 1u);
  EXPECT_EQ(Count(html, "<tr class=\"st4\">"), 3u);
  EXPECT_NE(html.find("<td>2008/10/22 23:03:12</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>Distance (km)</td>"), std::string::npos);
}

}  // namespace
}  // namespace orbitane
