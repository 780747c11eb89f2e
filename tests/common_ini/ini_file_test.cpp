/*
 * Tests CxtIniFile by writing bytes to a real file in a temporary folder, loading them, and
 * checking lookups, line classification, edits and the bytes written back. Each test gets its own
 * fixture, so ini_ starts empty. LoadText must run before Get or SaveText, because they read the
 * loaded lines and save to the same path. Failures are checked through LastError right after the
 * call that failed.
 */
#include "common/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"

namespace orbitane {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Loads the given bytes through a real file.
class IniFileTest : public ::testing::Test {
 protected:
  void LoadText(const std::string& bytes) {
    WriteBytes(path_, bytes);
    ASSERT_TRUE(ini_.Load(path_));
  }
  std::string Get(const std::string& key, const std::string& section, bool expectFound = true) {
    // Seeded with a non-empty value so that a failed lookup proves GetValue clears the output to
    // an empty string rather than leaving it as it was.
    std::string out = "stale";
    EXPECT_EQ(ini_.GetValue(key, section, &out), expectFound) << key;
    if (!expectFound) {
      EXPECT_EQ(out, "");
    }
    return out;
  }
  std::string SaveText() {
    EXPECT_TRUE(ini_.Save(path_));
    return ReadBytes(path_);
  }

  TempDir dir_;
  // Members initialise in declaration order, so dir_ must stay above path_ for its folder to exist
  // when File is called.
  std::string path_ = dir_.File("Orbitane.ini");
  CxtIniFile ini_;
};

TEST_F(IniFileTest, ReadsValuesWhateverTheCaseOfNames) {
  LoadText("[Info]\r\nData=C:\\x\r\nLI=ABC\r\n");
  EXPECT_EQ(Get("data", "INFO"), "C:\\x");
  EXPECT_EQ(Get("li", "info"), "ABC");
}

// "Data " keeps its trailing blank as part of the name, so "Data" is not found and the search runs
// to the end (kEndReached). Leading blanks and tabs of a value are dropped and trailing ones kept:
// "  x " gives "x ", and "\t\t y" gives "y".
TEST_F(IniFileTest, NamesKeepTheirBlanksAndValuesTheirTrailingCharacters) {
  LoadText("[Info]\r\nData =  x \r\nUrl=a=b\r\nTab=\t\t y\r\n");
  Get("Data", "Info", false);
  EXPECT_EQ(ini_.LastError(), CxtIniFile::kEndReached);
  EXPECT_EQ(Get("Data ", "Info"), "x ");
  EXPECT_EQ(Get("Url", "Info"), "a=b");
  EXPECT_EQ(Get("Tab", "Info"), "y");
}

TEST_F(IniFileTest, ClassifiesLines) {
  const struct {
    const char* text;
    int kind;
    const char* name;
    bool commented;
  } cases[] = {
      {"[Info]", CxtIniFile::kSection, "Info", false},
      {"#[Old]", CxtIniFile::kSection, "Old", true},
      {";comment", CxtIniFile::kOther, "", true},
      {"#", CxtIniFile::kOther, "", true},
      {"", CxtIniFile::kOther, "", false},
      {"x", CxtIniFile::kOther, "", false},
      {"=v", CxtIniFile::kKey, "", false},
      {";k=v", CxtIniFile::kKey, "k", true},
      {"[a]b=c", CxtIniFile::kKey, "[a]b", false},
      {"[]", CxtIniFile::kSection, "", false},
  };
  for (const auto& c : cases) {
    const auto line = CxtIniFile::ClassifyLine(c.text);
    EXPECT_EQ(line.kind, c.kind) << c.text;
    EXPECT_EQ(line.name, c.name) << c.text;
    EXPECT_EQ(line.commented, c.commented) << c.text;
    // A commented line reports its first character ('#' or ';') as commentChar, and any other line
    // reports a space.
    EXPECT_EQ(line.commentChar, c.commented ? c.text[0] : ' ') << c.text;
  }
  // separator is the index of the '=': in "ab=c" it is 2.
  EXPECT_EQ(CxtIniFile::ClassifyLine("ab=c").separator, 2u);
}

// The commented "#Data=old" is returned by GetValue, and SetValue uncomments that same line
// instead of adding a new one.
TEST_F(IniFileTest, CommentedKeyIsFoundAndRevivedInPlace) {
  LoadText("[Info]\r\n#Data=old\r\nLI=1\r\n");
  EXPECT_EQ(Get("Data", "Info"), "old");
  ASSERT_TRUE(ini_.SetValue("Data", "new", "Info"));
  EXPECT_EQ(SaveText(), "[Info]\r\nData=new\r\nLI=1\r\n");
}

// The second [Info] is ignored, so its B is reported as kNotInSection, and the new key C goes at
// the end of the first [Info].
TEST_F(IniFileTest, OnlyTheFirstOccurrenceOfASectionCounts) {
  LoadText("[Info]\r\nA=1\r\n[Info]\r\nB=2\r\n");
  Get("B", "Info", false);
  EXPECT_EQ(ini_.LastError(), CxtIniFile::kNotInSection);
  ASSERT_TRUE(ini_.SetValue("C", "3", "Info"));
  EXPECT_EQ(SaveText(), "[Info]\r\nA=1\r\nC=3\r\n[Info]\r\nB=2\r\n");
}

// The new key goes after the blank line and the comment, just before the next header. "other"
// matches [Other] whatever the case.
TEST_F(IniFileTest, NewKeyGoesBeforeTheNextHeaderAfterTrailingComments) {
  LoadText("[Info]\r\nA=1\r\n\r\n; next\r\n[Other]\r\nA=2\r\n");
  ASSERT_TRUE(ini_.SetValue("Mutex", "M", "Info"));
  ASSERT_TRUE(ini_.SetValue("A", "9", "other"));
  EXPECT_EQ(SaveText(), "[Info]\r\nA=1\r\n\r\n; next\r\nMutex=M\r\n[Other]\r\nA=9\r\n");
}

// The last line has no line break: Save ends it with CR LF, then appends the new section after it.
TEST_F(IniFileTest, MissingSectionIsAppended) {
  LoadText("; settings\r\n[Other]\r\nX=1");
  Get("LI", "Info", false);
  EXPECT_EQ(ini_.LastError(), CxtIniFile::kEndReached);
  ASSERT_TRUE(ini_.SetValue("LI", "0A1B", "Info"));
  EXPECT_EQ(Get("li", "info"), "0A1B");
  EXPECT_EQ(SaveText(), "; settings\r\n[Other]\r\nX=1\r\n[Info]\r\nLI=0A1B\r\n");
}

TEST_F(IniFileTest, SetValueOnAnEmptyListStartsTheFile) {
  CxtIniFile fresh;
  ASSERT_TRUE(fresh.SetValue("Data", "data/", "Info"));
  ASSERT_TRUE(fresh.Save(path_));
  EXPECT_EQ(ReadBytes(path_), "[Info]\r\nData=data/\r\n");
}

// Blanks around names and values, commented keys, tabs, accented bytes and a repeated section all
// come back unchanged.
TEST_F(IniFileTest, UntouchedLinesAreSavedByteForByte) {
  const std::string original =
      "; Réglages\r\n\r\n[Info]\r\n  Data = data/  \r\n#LI=\r\n\tTab=x\r\n[Info]\r\nÉ=é\r\n";
  LoadText(original);
  EXPECT_EQ(SaveText(), original);
  // Line feeds alone come back as CR LF, and no empty line is added at the end.
  LoadText("[Info]\nData=d\n");
  EXPECT_EQ(SaveText(), "[Info]\r\nData=d\r\n");
}

TEST_F(IniFileTest, LongLinesAreReadWholeAndNeverTurnIntoKeys) {
  // A comment longer than any line buffer: its tail must not become a live key.
  const std::string comment = ";" + std::string(16382, 'c') + "Mutex=evil";
  const std::string original = "[Info]\r\n" + comment + "\r\nK=" + std::string(19998, 'v') + "\r\n";
  LoadText(original);
  // Three lines: the header, the whole comment and the K line.
  ASSERT_EQ(ini_.Lines().size(), 3u);
  EXPECT_EQ(std::next(ini_.Lines().begin())->text, comment);
  std::string out;
  EXPECT_FALSE(ini_.GetValue("Mutex", "Info", &out));
  EXPECT_EQ(Get("K", "Info"), std::string(19998, 'v'));
  // A load and a save leave the file as it was.
  EXPECT_EQ(SaveText(), original);
}

TEST_F(IniFileTest, ByteOrderMarkIsSkippedAndKept) {
  const std::string original = "\xEF\xBB\xBF[Info]\r\nLI=1\r\n";
  LoadText(original);
  // The byte order mark is not part of the first line's text, so "[Info]" is still recognised as a
  // header. Save writes the mark back.
  EXPECT_EQ(ini_.Lines().front().text, "[Info]");
  EXPECT_EQ(Get("LI", "Info"), "1");
  ASSERT_TRUE(ini_.SetValue("Mutex", "M", "Info"));
  // One [Info] section, not a second one appended.
  EXPECT_EQ(SaveText(), "\xEF\xBB\xBF[Info]\r\nLI=1\r\nMutex=M\r\n");
}

TEST_F(IniFileTest, DeviceIsNeverReadAndEarlierLinesStay) {
  LoadText("[Info]\r\nData=d\r\n");
  // The lines loaded before the failed Load stay searchable.
  EXPECT_FALSE(ini_.Load("/dev/zero"));  // a device is never read
  EXPECT_EQ(ini_.LastError(), CxtIniFile::kReadFailed);
  EXPECT_EQ(Get("Data", "Info"), "d");
}

TEST_F(IniFileTest, FailuresAreReported) {
  CxtIniFile ini;
  EXPECT_FALSE(ini.Load(dir_.File("missing.ini")));
  EXPECT_EQ(ini.LastError(), CxtIniFile::kOpenFailed);
  // A null output fails with kNoOutput, and an empty object with a real output fails with
  // kEndReached.
  EXPECT_FALSE(ini.GetValue("Data", "Info", nullptr));
  EXPECT_EQ(ini.LastError(), CxtIniFile::kNoOutput);
  std::string out;
  EXPECT_FALSE(ini.GetValue("Data", "Info", &out));
  EXPECT_EQ(ini.LastError(), CxtIniFile::kEndReached);
  EXPECT_FALSE(ini.Save(dir_.File("no-such-folder/x.ini")));
  EXPECT_EQ(ini.LastError(), CxtIniFile::kOpenFailed);
  // A failed Load leaves the earlier lines.
  LoadText("[Info]\r\nData=d\r\n");
  // This uses the fixture's ini_, not the local ini above.
  EXPECT_FALSE(ini_.Load(dir_.File("missing.ini")));
  EXPECT_EQ(Get("Data", "Info"), "d");
}

TEST_F(IniFileTest, WriteFailureIsReported) {
  // Writes to /dev/full fail for lack of space, so Save must report kWriteFailed. The test is
  // skipped where that device cannot be written.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  LoadText("[Info]\r\nData=" + std::string(100000, 'x') + "\r\n");
  EXPECT_FALSE(ini_.Save("/dev/full"));
  EXPECT_EQ(ini_.LastError(), CxtIniFile::kWriteFailed);
}

}  // namespace
}  // namespace orbitane
