/*
 * Tests Registry, a store of keys and values kept per root in a text file in a given folder, such
 * as HKEY_LOCAL_MACHINE.reg. It also tests the parser ParseRegistry and the folder choice
 * RegistryFolder. The fixture gives each test a fresh TempFolder and a Registry on it. The store
 * tests cover case-insensitive lookup that keeps the first spelling, deleting only empty keys, the
 * machine root's first level, text round trips, and a damaged file. Failures are checked through
 * LastError, which holds an errno-style code.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry_tree.h"
#include "tests/platform/temp_folder.h"

namespace orbitane {
namespace {

// Binary mode keeps the bytes exact, so the damaged file can be compared byte for byte.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RegistryTest : public ::testing::Test {
 protected:
  test::TempFolder dir_;
  // Members initialise in declaration order, so dir_ must stay above reg_ for its path to exist
  // when reg_ is built.
  Registry reg_{kHkeyLocalMachine, dir_.path()};
};

TEST_F(RegistryTest, FreshStoreHoldsTheSystemKeysOnly) {
  EXPECT_TRUE(reg_.KeyExists("SOFTWARE"));
  EXPECT_TRUE(reg_.KeyExists("software\\microsoft\\windows\\currentversion\\uninstall"));
  EXPECT_FALSE(reg_.KeyExists("Software\\Velquor"));
  // A failed lookup is not only false: it also leaves ENOENT in LastError.
  EXPECT_EQ(reg_.LastError(), ENOENT);
  // Reading alone writes nothing.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "HKEY_LOCAL_MACHINE.reg"));
}

TEST_F(RegistryTest, KeysAndValuesIgnoreCaseAndKeepTheirOwn) {
  bool created = false;
  ASSERT_TRUE(reg_.CreateKey("Software\\Velquor\\Orbitane", &created));
  EXPECT_TRUE(created);
  ASSERT_TRUE(reg_.CreateKey("SOFTWARE\\VELQUOR", &created));
  EXPECT_FALSE(created);
  // A trailing backslash and any casing resolve to the same key.
  ASSERT_TRUE(reg_.SetValue("software\\velquor\\orbitane\\", "InstallDir", "/opt/Velquor/Orbitane/"));
  std::string data;
  ASSERT_TRUE(reg_.GetValue("SOFTWARE\\Velquor\\ORBITANE", "installdir", &data));
  EXPECT_EQ(data, "/opt/Velquor/Orbitane/");
  // A differently cased name replaces the data but keeps the stored name "InstallDir", as the
  // enumeration below shows.
  ASSERT_TRUE(reg_.SetValue("Software\\Velquor\\Orbitane", "INSTALLDIR", "/other/"));
  std::vector<std::pair<std::string, std::string>> values;
  ASSERT_TRUE(reg_.EnumValues("Software\\Velquor\\Orbitane", &values));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].first, "InstallDir");
  EXPECT_EQ(values[0].second, "/other/");
  std::vector<std::string> names;
  ASSERT_TRUE(reg_.EnumSubKeys("software", &names));
  EXPECT_NE(std::find(names.begin(), names.end(), "Velquor"), names.end());
}

TEST_F(RegistryTest, OnlyEmptyKeysAreDeleted) {
  ASSERT_TRUE(reg_.CreateKey("Software\\Velquor\\Orbitane"));
  ASSERT_TRUE(reg_.SetValue("Software\\Velquor\\Orbitane", "A", "1"));
  // ENOTEMPTY for a key with a subkey, and the next call gives the same for a key that holds only
  // a value.
  EXPECT_FALSE(reg_.DeleteKey("Software\\Velquor"));
  EXPECT_EQ(reg_.LastError(), ENOTEMPTY);
  EXPECT_FALSE(reg_.DeleteKey("Software\\Velquor\\Orbitane"));
  EXPECT_EQ(reg_.LastError(), ENOTEMPTY);
  ASSERT_TRUE(reg_.DeleteValue("Software\\Velquor\\Orbitane", "a"));
  EXPECT_FALSE(reg_.DeleteValue("Software\\Velquor\\Orbitane", "a"));
  EXPECT_EQ(reg_.LastError(), ENOENT);
  // Seeded with 9 so the test proves that QueryKey writes the zeros.
  size_t subkeys = 9, values = 9;
  ASSERT_TRUE(reg_.QueryKey("Software\\Velquor\\Orbitane", &subkeys, &values));
  EXPECT_EQ(subkeys, 0u);
  EXPECT_EQ(values, 0u);
  EXPECT_TRUE(reg_.DeleteKey("Software\\Velquor\\Orbitane"));
  EXPECT_TRUE(reg_.DeleteKey("Software\\Velquor"));
  EXPECT_FALSE(reg_.KeyExists("Software\\Velquor"));
  EXPECT_FALSE(reg_.DeleteKey("Software\\Velquor"));
  EXPECT_EQ(reg_.LastError(), ENOENT);
}

TEST_F(RegistryTest, FirstLevelOfTheMachineBelongsToTheSystem) {
  // Creating or deleting directly under the machine root is refused with EACCES, even for an
  // existing key such as HARDWARE.
  EXPECT_FALSE(reg_.CreateKey("Velquor"));
  EXPECT_EQ(reg_.LastError(), EACCES);
  EXPECT_FALSE(reg_.DeleteKey("HARDWARE"));
  EXPECT_EQ(reg_.LastError(), EACCES);
  // A missing key is not created on the way: SetValue fails with ENOENT.
  EXPECT_FALSE(reg_.SetValue("NoSuchKey", "x", "y"));
  EXPECT_EQ(reg_.LastError(), ENOENT);
  // Per-user roots have no such rule.
  Registry user(kHkeyCurrentUser, dir_.path());
  EXPECT_TRUE(user.CreateKey("Velquor"));
  EXPECT_TRUE(user.DeleteKey("Velquor"));
  // An unknown root handle fails every call with EINVAL.
  Registry none(0x12345678u, dir_.path());
  EXPECT_FALSE(none.KeyExists("SOFTWARE"));
  EXPECT_EQ(none.LastError(), EINVAL);
}

TEST_F(RegistryTest, AnyTextSurvivesTheFile) {
  // Tab, newline, backslash, carriage return, a control byte, non-ASCII letters and quotes must
  // all pass through the file unchanged.
  const std::string odd = "tab\there\nline\\back\r\x01 é \"q\" END";
  ASSERT_TRUE(reg_.CreateKey("Software\\Odd key\tname"));
  ASSERT_TRUE(reg_.SetValue("Software\\Odd key\tname", "na\nme", odd));
  // The empty name is a value of its own, distinct from the others.
  ASSERT_TRUE(reg_.SetValue("Software\\Odd key\tname", "", "default"));
  // A second Registry on the same folder reads only what the file holds, so these checks prove the
  // encoding on disk.
  Registry again(kHkeyLocalMachine, dir_.path());
  std::string data;
  ASSERT_TRUE(again.GetValue("Software\\Odd key\tname", "na\nme", &data));
  EXPECT_EQ(data, odd);
  ASSERT_TRUE(again.GetValue("Software\\Odd key\tname", "", &data));
  EXPECT_EQ(data, "default");
}

TEST_F(RegistryTest, DamagedStoreIsReportedAndNeverOverwritten) {
  ASSERT_TRUE(reg_.CreateKey("Software\\Velquor"));
  const std::string path = dir_.path() + "HKEY_LOCAL_MACHINE.reg";
  std::string text = ReadFile(path);
  ASSERT_FALSE(text.empty());
  const std::string cut = text.substr(0, text.size() - 4);  // loses the end line
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << cut; }
  // Once the file is damaged, even the system key SOFTWARE cannot be read, and the error is
  // EBADMSG.
  EXPECT_FALSE(reg_.KeyExists("Software"));
  EXPECT_EQ(reg_.LastError(), EBADMSG);
  EXPECT_FALSE(reg_.CreateKey("Software\\Other"));
  EXPECT_EQ(reg_.LastError(), EBADMSG);
  // The refused write left the damaged file byte for byte as it was.
  EXPECT_EQ(ReadFile(path), cut);
}

TEST(RegistryTreeTest, ParserRefusesMalformedText) {
  RegistryNode tree;
  const char* bad[] = {
      "",
      "VELQUOR-REGISTRY 1\n",                          // no end line
      "VELQUOR-REGISTRY 2\nEND\n",                     // unknown header
      "VELQUOR-REGISTRY 1\nK\ta\\b\nEND\n",            // child before parent
      "VELQUOR-REGISTRY 1\nV\tx\ty\nEND\n",            // value outside a key
      "VELQUOR-REGISTRY 1\nK\ta\nK\tA\nEND\n",         // same key twice
      "VELQUOR-REGISTRY 1\nK\ta\nV\tx\\q\ty\nEND\n",   // unknown escape
      "VELQUOR-REGISTRY 1\nK\ta\nV\tx\\x4\nEND\n",     // cut escape
      "VELQUOR-REGISTRY 1\nEND\nK\ta\n",               // text after the end
      "VELQUOR-REGISTRY 1\nEND",                       // last line without line feed
  };
  for (const char* text : bad) EXPECT_FALSE(ParseRegistry(text, &tree)) << text;
  // An accepted text has the header, parent keys before children, and values after their key;
  // "\x41" in the data decodes to "A".
  EXPECT_TRUE(ParseRegistry("VELQUOR-REGISTRY 1\nK\ta\nV\tx\t\\x41\nK\ta\\\\b\nEND\n", &tree));
  // The path lookup ignores case: {"A", "B"} finds the keys written as a and b.
  ASSERT_NE(FindRegistryNode(tree, {"A", "B"}), nullptr);
  EXPECT_EQ(tree.FindSubkey("a")->values.at(0).second, "A");
}

TEST(RegistryFolderTest, EnvironmentChoosesTheFolder) {
  const char* saved = std::getenv("ORBITANE_REGISTRY_DIR");
  std::string keep = saved != nullptr ? saved : "";
  setenv("ORBITANE_REGISTRY_DIR", "/some/where", 1);
  // The chosen folder always ends with '/', which is appended when missing.
  EXPECT_EQ(RegistryFolder(), "/some/where/");
  unsetenv("ORBITANE_REGISTRY_DIR");
  // Root gets a fixed system folder; other users get one under XDG_DATA_HOME when it is an
  // absolute path.
  if (geteuid() == 0) {
    EXPECT_EQ(RegistryFolder(), "/var/lib/velquor/registry/");
  } else {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
      EXPECT_EQ(RegistryFolder().rfind(data, 0), 0u);
    }
    EXPECT_NE(RegistryFolder().find("/velquor/registry/"), std::string::npos);
  }
  // The variable is restored only if it was set before; otherwise it stays unset.
  if (saved != nullptr) setenv("ORBITANE_REGISTRY_DIR", keep.c_str(), 1);
}

}  // namespace
}  // namespace orbitane
