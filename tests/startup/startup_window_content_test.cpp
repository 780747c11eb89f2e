// What the start-up window shows for each update status and set of settings.
#include "update/startup_window_content.h"

#include <gtest/gtest.h>

namespace orbitane {
namespace {

TEST(StartupWindowContent, StatusLineAndUpdateLinkForEachStatus) {
  struct Case {
    int status;
    const char* text;
    bool link;
  } cases[] = {
      {0, "Impossible de déterminer si votre programme est à jour", true},
      {1, "Votre logiciel est à jour", false},
      {2, "Une version plus récente de votre programme est disponible", true},
      {3, "Version", true},
      {-1, "Version", true},
  };
  for (const auto& c : cases) {
    const auto content = MakeStartupWindowContent(c.status, "http://h/start", "http://h/download", "LI-1");
    EXPECT_EQ(content.statusText, c.text) << c.status;
    EXPECT_EQ(content.showUpdateLink, c.link) << c.status;
    EXPECT_EQ(content.updatePageUrl, "http://h/download") << c.status;
    EXPECT_EQ(content.startPageAddress, "http://h/start?li=LI-1") << c.status;
  }
}

TEST(StartupWindowContent, StartPageCarriesTheInstallationIdentifier) {
  EXPECT_EQ(MakeStartupWindowContent(2, "https://site.example/accueil.php", "", "6F9619FF-8B86-D011-B42D-00C04FC964FF")
                .startPageAddress,
            "https://site.example/accueil.php?li=6F9619FF-8B86-D011-B42D-00C04FC964FF");
  // Without the settings the browser is asked for "?li=" alone and the link has no address.
  const auto bare = MakeStartupWindowContent(0, "", "", "");
  EXPECT_EQ(bare.startPageAddress, "?li=");
  EXPECT_EQ(bare.updatePageUrl, "");
}

}  // namespace
}  // namespace orbitane
