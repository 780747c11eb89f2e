// Damaged templates: a block nested hundreds of thousands of levels deep is compiled and
// taken apart without exhausting the stack, and a line packed with markers keeps every one.
#include <gtest/gtest.h>

#include <string>

#include "calculation/html_mask.h"

namespace orbitane {
namespace {

// Answers nothing: every block is skipped, every field is empty.
class NoAnswers : public CHtmlMaskCallbacks {
 public:
  int ValueOf(const std::string&, const HtmlMaskPath&, std::string*) override { return 1; }
  int CountOf(const HtmlMaskPath&, int*) override { return 1; }
  int SetIndex(int, const HtmlMaskPath&) override { return 0; }
};

TEST(HtmlMaskDamaged, DeeplyNestedBlocksCompileAndGoAway) {
  constexpr int kDepth = 500000;
  std::string text = "before";
  for (int i = 0; i < kDepth; ++i) text += "<!--[a --> ";
  NoAnswers owner;
  {
    CHtmlMask mask(&owner);
    mask.LoadText(text);
    const CListHtmlMask* list = &mask.Root();
    int depth = 0;
    while (!list->items.empty() && list->items.front().child) {
      list = list->items.front().child.get();
      ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    mask.GenerateText();
    EXPECT_EQ(mask.OutputText(), "before");
    mask.LoadText("again");  // replacing a deep tree is as safe as destroying it
    mask.GenerateText();
    EXPECT_EQ(mask.OutputText(), "again\n");
  }
}

TEST(HtmlMaskDamaged, LinePackedWithMarkersKeepsEveryMarker) {
  // Fields, opens and closes (eleven characters each) alternate on one long line.
  std::string line;
  constexpr int kGroups = 1000;
  for (int i = 0; i < kGroups; ++i) line += "x@@k" + std::to_string(i % 10) + "z<!--[b  -->y<!--]   -->";
  NoAnswers owner;
  CHtmlMask mask(&owner);
  mask.LoadText(line);
  const auto& items = mask.Root().items;
  ASSERT_EQ(items.size(), 2u * kGroups + 1);  // field and block per group, end of list
  for (int i = 0; i < kGroups; ++i) {
    EXPECT_EQ(items[2 * i].key, "k" + std::to_string(i % 10) + "z");
    EXPECT_EQ(items[2 * i].text, "x");
    ASSERT_TRUE(items[2 * i + 1].child);
    EXPECT_EQ(items[2 * i + 1].key, "b");
    ASSERT_EQ(items[2 * i + 1].child->items.size(), 1u);
    EXPECT_EQ(items[2 * i + 1].child->items[0].text, "y");
  }
}

}  // namespace
}  // namespace orbitane
