/*
 * Checks DesktopEntryText, which turns a DesktopEntry (name, program path, icon, document type, in
 * the order the initialisers use) into the text of a desktop shortcut, and WriteDesktopEntry,
 * which writes that same text to a file and reports the error number through its last argument.
 */
#include "platform/desktop_entry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/platform/temp_folder.h"

namespace orbitane {
namespace {

TEST(DesktopEntryTest, FieldsOfAShortcut) {
  // An empty document type gives no MimeType line and no %f; Comment repeats the name, and Path is
  // the program's folder with its trailing slash.
  DesktopEntry e{"Orbitane", "/opt/Velquor/Orbitane/orbitane", "/opt/Velquor/Orbitane/orbitane.png", ""};
  EXPECT_EQ(DesktopEntryText(e),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Orbitane\n"
            "Comment=Orbitane\n"
            "Exec=\"/opt/Velquor/Orbitane/orbitane\"\n"
            "Path=/opt/Velquor/Orbitane/\n"
            "Icon=/opt/Velquor/Orbitane/orbitane.png\n"
            "Terminal=false\n");
}

// An entry that opens documents: the file comes as one argument after the quoted program.
TEST(DesktopEntryTest, AnEntryThatOpensDocumentsTakesTheFile) {
  // An icon without a folder, such as "orbitane", is written as it is.
  DesktopEntry e{"Orbitane", "/opt/V 1/orbitane", "orbitane", "application/x-orbitane-document"};
  const std::string text = DesktopEntryText(e);
  EXPECT_NE(text.find("Exec=\"/opt/V 1/orbitane\" %f\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MimeType=application/x-orbitane-document;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Icon=orbitane\n"), std::string::npos) << text;
}

TEST(DesktopEntryTest, TargetWithReservedCharactersStaysOneArgument) {
  // A blank, a quote, a dollar, a backquote, a backslash and a percent sign in the path.
  DesktopEntry e{"Désinstaller\nx", "/opt/My \"App\" $x `y` a\\b 100%/uncoil", "", ""};
  const std::string text = DesktopEntryText(e);
  // A newline in the name is written as the two characters backslash and n, so the entry stays on
  // one line.
  EXPECT_NE(text.find("Name=Désinstaller\\nx\n"), std::string::npos);
  EXPECT_NE(text.find("Exec=\"/opt/My \\\\\"App\\\\\" \\\\$x \\\\`y\\\\` a\\\\\\\\b 100%%/uncoil\"\n"), std::string::npos)
      << text;
  // An empty icon leaves the Icon line out entirely.
  EXPECT_EQ(text.find("Icon="), std::string::npos);
}

TEST(DesktopEntryTest, WrittenFileHoldsTheText) {
  test::TempFolder dir;
  DesktopEntry e{"Uncoil", "/opt/V/uncoil", "", ""};
  const std::string file = dir.path() + "Uncoil.desktop";
  int error = -1;
  // On success the error is set to 0 and the file holds exactly DesktopEntryText's output.
  ASSERT_TRUE(WriteDesktopEntry(file, e, &error));
  EXPECT_EQ(error, 0);
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), DesktopEntryText(e));
  // A missing parent folder is not created: the write fails and reports ENOENT.
  EXPECT_FALSE(WriteDesktopEntry(dir.path() + "missing/x.desktop", e, &error));
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace orbitane
