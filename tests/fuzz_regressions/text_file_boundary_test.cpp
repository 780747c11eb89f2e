// A line of exactly 16,383 characters fills the line buffer: its line end must still end
// it, so an INI file holding such a line loads and saves back unchanged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/ini_file.h"
#include "common/text_file.h"

namespace orbitane {
namespace {

class TextFileBoundary : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orbitane-boundary-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = std::string(pattern) + "/";
  }
  void TearDown() override {
    for (const char* name : {"in.txt", "out.ini"}) std::remove((folder_ + name).c_str());
    rmdir(folder_.c_str());
  }
  std::string Write(const std::string& bytes) {
    const std::string path = folder_ + "in.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  std::vector<std::string> ReadLines(const std::string& path) {
    CxtTextFile file;
    EXPECT_TRUE(file.Open(path, OpenRead));
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line) == CxtTextFile::kLineRead) lines.push_back(line);
    return lines;
  }
  std::string folder_;
};

TEST_F(TextFileBoundary, LineEndAfterAFullBufferEndsTheLine) {
  const std::string full(16383, 'a');
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {full + "\n" + "b\n", {full, "b"}},
      {full + "\r\n" + "b\r\n", {full, "b"}},
      {full + "\n", {full}},
      {full, {full}},
      {full + "\rb\n", {full, "\rb"}},  // a lone CR stays a character of the next line
      {full + "\r", {full, "\r"}},
      {full + "xyz\n", {full, "xyz"}},  // longer lines still arrive in pieces
      {full + "\n\n", {full, ""}},      // a real empty line stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(16383));
    EXPECT_EQ(ReadLines(Write(c.bytes)), c.lines);
  }
}

TEST_F(TextFileBoundary, IniFileWithAFullLineSavesBackUnchanged) {
  const std::string original = "[Info]\r\nLong=" + std::string(16383 - 5, 'v') + "\r\nData=data/\r\n";
  CxtIniFile ini;
  ASSERT_TRUE(ini.Load(Write(original)));
  ASSERT_EQ(ini.Lines().size(), 3u);
  std::string value;
  EXPECT_TRUE(ini.GetValue("Data", "Info", &value));
  EXPECT_EQ(value, "data/");
  ASSERT_TRUE(ini.Save(folder_ + "out.ini"));
  std::FILE* f = std::fopen((folder_ + "out.ini").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string saved;
  for (int c; (c = std::fgetc(f)) != EOF;) saved.push_back(static_cast<char>(c));
  std::fclose(f);
  EXPECT_EQ(saved, original);
}

}  // namespace
}  // namespace orbitane
