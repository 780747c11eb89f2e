#include "calculation/html_mask.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/common_ini/temp_dir.h"

namespace orbitane {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Answers from tables: field values by key, block counts by path keys ("a", "ab"), and the
// values of "@@idx" as the path's indexes.
class FakeOwner : public CHtmlMaskCallbacks {
 public:
  int ValueOf(const std::string& key, const HtmlMaskPath& path, std::string* text) override {
    keysAsked.push_back(key);
    if (key == "idx") {
      for (const auto& level : path) *text += std::to_string(level.index);
      return 0;
    }
    auto it = values.find(key);
    if (it == values.end()) return 1;
    *text = it->second;
    return 0;
  }
  int CountOf(const HtmlMaskPath& path, int* count) override {
    std::string keys;
    for (const auto& level : path) keys += level.key;
    auto it = counts.find(keys);
    if (it == counts.end()) return 1;
    *count = it->second;
    return 0;
  }
  int SetIndex(int index, const HtmlMaskPath& path) override {
    indexes.push_back(std::string(1, path.back().key) + std::to_string(index));
    return 0;
  }

  std::map<std::string, std::string> values;
  std::map<std::string, int> counts;
  std::vector<std::string> keysAsked;
  std::vector<std::string> indexes;
};

std::string Render(FakeOwner& owner, const std::string& templateText) {
  CHtmlMask mask(&owner);
  mask.LoadText(templateText);
  mask.GenerateText();
  return mask.OutputText();
}

TEST(HtmlMask, PlainTextIsTrimmedLineByLine) {
  FakeOwner owner;
  EXPECT_EQ(Render(owner, "  <html>\n\t\t<p>a  b</p>   \n\n</html>"),
            "<html>\n<p>a  b</p>\n\n</html>\n");
}

TEST(HtmlMask, FieldsAreReplacedInOrder) {
  FakeOwner owner;
  owner.values = {{"tXa", "Titre"}, {"iYs", "<b>x</b>"}};
  EXPECT_EQ(Render(owner, "<h1>@@tXa</h1> et @@iYs!"), "<h1>Titre</h1> et <b>x</b>!\n");
  // A failing field gives nothing; the text around it stays.
  EXPECT_EQ(Render(owner, "[@@zzz]"), "[]\n");
}

TEST(HtmlMask, BlockWithCountZeroKeepsOnlyTheTextBeforeIt) {
  FakeOwner owner;
  owner.counts = {{"2", 0}};
  owner.values = {{"tta", "T"}};
  EXPECT_EQ(Render(owner, "avant <!--[2 -->\n<table>@@tta</table>\n<!--]2 -->\napres"),
            "avant apres\n");
  EXPECT_TRUE(owner.indexes.empty());
}

TEST(HtmlMask, NestedBlocksRepeatWithTheirPath) {
  FakeOwner owner;
  owner.counts = {{"2", 1}, {"21", 2}, {"21c", 3}};
  const std::string page =
      "<!--[2 -->\n"
      "<table>\n"
      "<!--[1 -->\n"
      "<tr>\n"
      "<!--[c -->\n"
      "<td>@@idx</td>\n"
      "<!--]c -->\n"
      "</tr>\n"
      "<!--]1 -->\n"
      "</table>\n"
      "<!--]2 -->\n";
  EXPECT_EQ(Render(owner, page),
            "<table>\n<tr>\n<td>000</td>\n<td>001</td>\n<td>002</td>\n</tr>\n"
            "<tr>\n<td>010</td>\n<td>011</td>\n<td>012</td>\n</tr>\n</table>\n");
  EXPECT_EQ(owner.indexes, (std::vector<std::string>{"20", "10", "c0", "c1", "c2", "11", "c0",
                                                     "c1", "c2"}));
}

TEST(HtmlMask, MarkersInsideOneLine) {
  FakeOwner owner;
  owner.counts = {{"1", 2}};
  // Eleven characters each: a marker inside a line carries one more blank.
  EXPECT_EQ(Render(owner, "<ul><!--[1  --><li>@@idx</li><!--]1  --></ul>"),
            "<ul><li>0</li><li>1</li></ul>\n");
  // A ten-character marker inside a line eats the next character.
  EXPECT_EQ(Render(owner, "<ul><!--[1 --><li>@@idx</li><!--]1 --></ul>"),
            "<ul>li>0</li>li>1</li>/ul>\n");
}

TEST(HtmlMask, UnbalancedCloseIsNotActedOn) {
  FakeOwner owner;
  owner.counts = {{"1", 1}};
  EXPECT_EQ(Render(owner, "a<!--]x  -->b\n<!--[1  -->c<!--]1  -->d"), "ab\ncd\n");
}

TEST(HtmlMask, LoadAndGenerateFiles) {
  TempDir dir;
  FakeOwner owner;
  owner.values = {{"tXa", "Éphémérides"}};
  WriteBytes(dir.File("mask.htm"), "  <p>@@tXa</p>\r\n\t<br />\r\n");
  CHtmlMask mask(&owner);
  ASSERT_TRUE(mask.Load(dir.File("mask.htm")));
  ASSERT_TRUE(mask.Generate(dir.File("out.htm")));
  EXPECT_EQ(ReadBytes(dir.File("out.htm")), "<p>Éphémérides</p>\r\n<br />\r\n");
  EXPECT_FALSE(mask.Generate(dir.File("no/such/out.htm")));

  // A missing template gives an empty page.
  CHtmlMask missing(&owner);
  EXPECT_FALSE(missing.Load(dir.File("absent.htm")));
  ASSERT_TRUE(missing.Generate(dir.File("empty.htm")));
  EXPECT_EQ(ReadBytes(dir.File("empty.htm")), "");

  // Pages that cannot be written all say so: a full device, a folder; a device that takes
  // everything is written as it is.
  EXPECT_FALSE(mask.Generate("/dev/full"));
  EXPECT_FALSE(mask.Generate(dir.File("")));
  EXPECT_TRUE(mask.Generate("/dev/null"));
  // A link planted at the page's name is refused, never written through.
  WriteBytes(dir.File("victim"), "kept");
  ASSERT_EQ(symlink(dir.File("victim").c_str(), dir.File("planted.htm").c_str()), 0);
  EXPECT_FALSE(mask.Generate(dir.File("planted.htm")));
  EXPECT_EQ(ReadBytes(dir.File("victim")), "kept");
}

}  // namespace
}  // namespace orbitane
