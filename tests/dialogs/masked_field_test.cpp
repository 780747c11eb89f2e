// The masked field of the epoch and site dialogs: fixed characters shown and skipped, only
// accepted characters typed at input positions, and the reading back of the inputs.
#include <gtest/gtest.h>

#include "calculation/dialog_masked_field.h"

namespace orbitane {
namespace {

TEST(MaskedField, ShowsTheFixedCharactersAndBlanksAtTheInputs) {
  EXPECT_EQ(EpochDateField().Display(), "    /  /  ");
  EXPECT_EQ(EpochTimeField().Display(), "  :  :  ,   ");
  EXPECT_EQ(LongitudeField().Display(), "   °  '  ,  \"");
  EXPECT_EQ(LatitudeField().Display(), "  °  '  ,  \"");
  EXPECT_EQ(LongitudeField().Length(), 13u);
  EXPECT_EQ(LongitudeField().InputText(), std::string(9, ' '));
}

TEST(MaskedField, TypingSkipsTheFixedCharactersAndRefusesOthers) {
  MaskedField f = LongitudeField();
  size_t caret = 0;
  for (char16_t ch : std::u16string(u"00239160")) EXPECT_TRUE(f.Type(caret, ch));
  EXPECT_EQ(f.Display(), "002°39'16,0 \"");
  EXPECT_EQ(caret, 11u);
  // A letter and a sign are refused, the caret stays.
  EXPECT_FALSE(f.Type(caret, u'a'));
  EXPECT_FALSE(f.Type(caret, u'-'));
  EXPECT_EQ(caret, 11u);
  EXPECT_TRUE(f.Type(caret, u'5'));
  EXPECT_EQ(caret, 13u);  // past the closing mark: the field is full
  EXPECT_FALSE(f.Type(caret, u'1'));
  EXPECT_EQ(f.InputText(), "002391605");

  // Typing on a fixed character goes into the next input.
  caret = 3;
  EXPECT_TRUE(f.Type(caret, u'4'));
  EXPECT_EQ(f.Display(), "002°49'16,05\"");
  EXPECT_EQ(caret, 5u);

  // Back space blanks the input before the caret, across the fixed characters.
  caret = 4;
  f.Backspace(caret);
  EXPECT_EQ(caret, 2u);
  EXPECT_EQ(f.Display(), "00 °49'16,05\"");
  f.Delete(3);
  EXPECT_EQ(f.Display(), "00 ° 9'16,05\"");
  EXPECT_EQ(f.InputText(), "00  91605");
  caret = 0;
  f.Backspace(caret);  // nothing before the first input
  EXPECT_EQ(caret, 0u);
}

TEST(MaskedField, SetInputTextFillsTheInputsInOrder) {
  MaskedField f = EpochDateField();
  f.SetInputText("20000101");
  EXPECT_EQ(f.Display(), "2000/01/01");
  f.SetInputText("05x0");  // a refused character and missing ones are blanks
  EXPECT_EQ(f.Display(), "05 0/  /  ");
  EXPECT_EQ(f.InputText(), "05 0    ");
  f.SetInputText("1234567890123");
  EXPECT_EQ(f.InputText(), "12345678");
}

TEST(MaskedNumber, ReadsTheDigitsOfAFieldAndBlanksAsZero) {
  struct Case {
    const char* inputs;
    size_t start, count;
    int32_t value;
  } cases[] = {
      {"20000101", 0, 4, 2000}, {"20000101", 4, 2, 1},   {"20000101", 6, 2, 1},
      {"    0101", 0, 4, 0},    {"  12", 0, 4, 12},       {"1 2 ", 0, 4, 1},
      {"256", 0, 3, 256},       {"12", 4, 2, 0},          {"1234", 2, 9, 34},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MaskedNumber(c.inputs, c.start, c.count), c.value) << c.inputs << " " << c.start;
}

}  // namespace
}  // namespace orbitane
