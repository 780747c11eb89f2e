/*
 * Checks ReadSetupScript against Setup.ini text written into a Sandbox root, along with the
 * helpers ProgramFilesFolder and ExpandDefaultDir. ScriptText yields one complete script, and each
 * case alters a line of it. The fixture writes the text and reads it back into its shared script_
 * field.
 */
#include "Install/Setup/setup_script.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/install/sandbox.h"

namespace orbitane {
namespace {

// A complete script; each case changes one line of it.
std::string ScriptText(const std::string& defaultDir = "$PROGRAMFILES$Velquor/Orbitane/",
                       const std::string& li = "1") {
  return "[Info]\n"
         "Mutex=OrbitaneMutex\n"
         "App=Orbitane\n"
         "DefaultDir=" + defaultDir + "\n"
         "RegistryPath=Velquor\\\n"
         "RegistryKey=Orbitane\n"
         "[Decomp]\n"
         "SetFile=Package/*.*\n"
         "[Keys]\n"
         "File=Orbitane.ini\n"
         "LI=" + li + "\n"
         "[ShortCut]\n"
         "Grp=Velquor/Orbitane\n"
         "[ShortcutAppli]\n"
         "Name=Orbitane\n"
         "Cmd=orbitane\n"
         "[ShortcutUncoil]\n"
         "Name=Désinstaller Orbitane\n"
         "Cmd=uncoil\n";
}

class ScriptTest : public ::testing::Test {
 protected:
  // Setup.ini is overwritten on each call, so a loop can read several variants with one fixture;
  // script_ is reused, not reset, between reads.
  bool Read(const std::string& text) {
    test::Sandbox::WriteFile(box_.Root() + "Setup.ini", text);
    return ReadSetupScript(box_.Root(), &script_);
  }
  test::Sandbox box_;
  SetupScript script_;
};

TEST_F(ScriptTest, EveryKeyIsRead) {
  ASSERT_TRUE(Read(ScriptText()));
  EXPECT_EQ(script_.moduleFolder, box_.Root());
  EXPECT_EQ(script_.mutexName, "OrbitaneMutex");
  EXPECT_EQ(script_.applicationName, "Orbitane");
  // $PROGRAMFILES$ at the start of DefaultDir is replaced by ProgramFilesFolder(), and the
  // trailing '/' is kept.
  EXPECT_EQ(script_.installFolder, ProgramFilesFolder() + "Velquor/Orbitane/");
  EXPECT_EQ(script_.registryPath, "Velquor\\");
  EXPECT_EQ(script_.registryKey, "Orbitane");
  EXPECT_EQ(script_.sourcePattern, "Package/*.*");
  EXPECT_EQ(script_.settingsFile, "Orbitane.ini");
  EXPECT_TRUE(script_.writeInstallId);
  EXPECT_EQ(script_.groupName, "Velquor/Orbitane");
  EXPECT_EQ(script_.appShortcutName, "Orbitane");
  EXPECT_EQ(script_.appShortcutTarget, "orbitane");
  EXPECT_EQ(script_.uninstallShortcutName, "Désinstaller Orbitane");
  EXPECT_EQ(script_.uninstallShortcutTarget, "uncoil");
}

TEST_F(ScriptTest, ProgramFilesFollowsTheUser) {
  // Root installs go to /opt/; any other user gets a folder under HOME, which the sandbox points
  // into its own root.
  if (geteuid() == 0) {
    EXPECT_EQ(ProgramFilesFolder(), "/opt/");
  } else {
    EXPECT_EQ(ProgramFilesFolder(), box_.Root() + "home/.local/opt/");
  }
}

TEST_F(ScriptTest, DefaultDirExpansion) {
  const struct {
    const char* value;
    std::string expected;
  } cases[] = {
      {"$PROGRAMFILES$Velquor/Orbitane", "/P/Velquor/Orbitane/"},  // a final '/' is added
      {"$PROGRAMFILES$", "/P/"},
      {"$programfiles$Velquor", "$programfiles$Velquor/"},  // case counts: not expanded
      {"/srv/x$PROGRAMFILES$", "/srv/x$PROGRAMFILES$/"},     // only at the start
      {"/srv/app/", "/srv/app/"},
      {"", ""},
  };
  // Only an exact, case-sensitive $PROGRAMFILES$ prefix is replaced, and a final '/' is added to
  // any non-empty result; an empty value stays empty.
  for (const auto& c : cases) EXPECT_EQ(ExpandDefaultDir(c.value, "/P/"), c.expected) << c.value;
}

TEST_F(ScriptTest, InstallIdSwitch) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"0", false}, {"1", true}, {"00", true}, {"non", true}, {"", true}, {"0 ", true}};
  // Only the exact text "0" turns the install id off. "00", an empty value, "non" and "0 " with a
  // trailing blank all leave it on.
  for (const auto& c : cases) {
    ASSERT_TRUE(Read(ScriptText("/srv/app/", c.value))) << c.value;
    EXPECT_EQ(script_.writeInstallId, c.on) << "[" << c.value << "]";
  }
}

TEST_F(ScriptTest, ValuesLoseLeadingBlanksOnly) {
  std::string text = ScriptText();
  // 12 is the length of "App=Orbitane". The new value starts with a tab and two spaces and ends
  // with a space, which must survive.
  text.replace(text.find("App=Orbitane"), 12, "App=\t  Orbitane 2 ");
  ASSERT_TRUE(Read(text));
  EXPECT_EQ(script_.applicationName, "Orbitane 2 ");
}

TEST_F(ScriptTest, IncompleteOrMissingScriptsFail) {
  const std::string whole = ScriptText();
  const std::string withoutUncoil = whole.substr(0, whole.find("[ShortcutUncoil]"));
  std::string blankBeforeEquals = whole;
  // A blank before '=' on its own is enough to make the script fail.
  blankBeforeEquals.replace(blankBeforeEquals.find("Mutex="), 6, "Mutex =");
  std::string noLi = whole;
  noLi.erase(noLi.find("LI=1\n"), 5);
  // Each variant fails: a missing last section, that blank, a missing LI key, and empty text.
  for (const auto& text : {withoutUncoil, blankBeforeEquals, noLi, std::string()}) EXPECT_FALSE(Read(text)) << text;
  // Names of sections and keys ignore case.
  std::string upper = whole;
  upper.replace(upper.find("[Decomp]"), 8, "[DECOMP]");
  upper.replace(upper.find("SetFile="), 8, "setfile=");
  EXPECT_TRUE(Read(upper));
  // No script at all, or a folder in its place.
  std::filesystem::remove(box_.Root() + "Setup.ini");
  EXPECT_FALSE(ReadSetupScript(box_.Root(), &script_));
  std::filesystem::create_directory(box_.Root() + "Setup.ini");
  EXPECT_FALSE(ReadSetupScript(box_.Root(), &script_));
}

}  // namespace
}  // namespace orbitane
