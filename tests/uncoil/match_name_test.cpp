#include "Install/Uncoil/logic/match_name.h"

#include <gtest/gtest.h>

namespace orbitane {
namespace {

struct MatchCase {
  const char* pattern;
  const char* path;
  bool expected;
};

class MatchNameTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchNameTest, MatchesNameAndExtensionSeparately) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(MatchName(c.pattern, c.path), c.expected) << c.pattern << " vs " << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchNameTest,
    ::testing::Values(
        MatchCase{"*.log", "/opt/App/trace.log", true},
        MatchCase{"*.log", "/opt/App/trace.txt", false},
        MatchCase{"trace.*", "/opt/App/trace.log", true},
        MatchCase{"*.*", "/opt/App/trace.log", true},
        // Case counts.
        MatchCase{"*.LOG", "/opt/App/trace.log", false},
        MatchCase{"Trace.log", "/opt/App/trace.log", false},
        // The pattern's folder part is ignored.
        MatchCase{"/elsewhere/trace.log", "/opt/App/trace.log", true},
        // No extension: the empty extension never matches, whatever the pattern.
        MatchCase{"*", "/opt/App/README", false},
        MatchCase{"README", "/opt/App/README", false},
        MatchCase{"*.*", "/opt/App/README", false},
        // A star pattern without extension does not take a name that has one.
        MatchCase{"*", "/opt/App/trace.log", false},
        // Only the last dot starts the extension.
        MatchCase{"*.gz", "/opt/App/data.tar.gz", true},
        MatchCase{"data.tar.*", "/opt/App/data.tar.gz", true},
        MatchCase{"data.*", "/opt/App/data.tar.gz", false},
        // A name made only of its extension has an empty name part.
        MatchCase{"*.bashrc", "/home/u/.bashrc", false},
        // "?" takes exactly one character, a whole accented one included.
        MatchCase{"tr?ce.log", "/opt/trace.log", true},
        MatchCase{"tr?ce.log", "/opt/trce.log", false},
        MatchCase{"r?sum?.txt", "/opt/résumé.txt", true},
        MatchCase{"*.l?g", "/opt/a.log", true},
        // "?" right after a star is a wildcard too.
        MatchCase{"*?.log", "/opt/a.log", true},
        MatchCase{"*?.log", "/opt/.log", false},
        // Stars: none, one or many characters; a run of stars counts as one.
        MatchCase{"a*b.txt", "/opt/ab.txt", true},
        MatchCase{"a*b.txt", "/opt/axxxb.txt", true},
        MatchCase{"a**b.txt", "/opt/axb.txt", true},
        MatchCase{"a***b.txt", "/opt/ab.txt", true},
        MatchCase{"a*b*c.txt", "/opt/abxbc.txt", true},
        MatchCase{"a*b*c.txt", "/opt/abxbd.txt", false},
        // The name ends while pattern characters remain.
        MatchCase{"abc.txt", "/opt/ab.txt", false},
        MatchCase{"ab*.txt", "/opt/ab.txt", true},
        MatchCase{"ab?.txt", "/opt/ab.txt", false},
        // The pattern ends while name characters remain.
        MatchCase{"ab.txt", "/opt/abc.txt", false}));

TEST(MatchFolderNameTest, UsesTheFolderLastName) {
  EXPECT_TRUE(MatchFolderName("*.d", "/opt/App/conf.d/"));
  EXPECT_TRUE(MatchFolderName("conf.*", "/opt/App/conf.d"));
  EXPECT_FALSE(MatchFolderName("*.d", "/opt/App.d/conf/"));
  // Same rule as for files: a name without an extension never matches.
  EXPECT_FALSE(MatchFolderName("*", "/opt/App/data/"));
}

TEST(SplitNamePartsTest, SplitsAtTheLastDotOfTheLastComponent) {
  NameParts p = SplitNameParts("/opt/my.app/file");
  EXPECT_EQ(p.name, "file");
  EXPECT_EQ(p.extension, "");
  p = SplitNameParts("/opt/App/a.b.c");
  EXPECT_EQ(p.name, "a.b");
  EXPECT_EQ(p.extension, ".c");
}

}  // namespace
}  // namespace orbitane
