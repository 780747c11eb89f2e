/*
 * Keeps the template, the mask and the shown text side by side in UTF-16, each as long as the
 * template, so that one index names the same place in all three. The constructor shows the
 * template with its input positions blanked. Type, Backspace and Delete then edit input positions
 * only, which NextInput and PreviousInput find. SetInputText and InputText fill and read those
 * positions in order, and MaskedNumber reads one numeric field out of that input string.
 */
#include "calculation/dialog_masked_field.h"

#include <algorithm>

#include "common/utf_convert.h"

namespace orbitane {
namespace {

constexpr char16_t kInput = u'_';
constexpr char16_t kBlank = u' ';

bool IsDigit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

}  // namespace

MaskedField::MaskedField(std::string_view templ, std::string_view mask)
    : template_(Utf8ToUtf16(templ)), mask_(Utf8ToUtf16(mask)) {
  // A mask shorter than its template accepts nothing at the positions it does not cover.
  mask_.resize(template_.size(), u'\0');
  text_ = template_;
  for (char16_t& ch : text_)
    if (ch == kInput) ch = kBlank;
}

std::string MaskedField::Display() const { return Utf16ToUtf8(text_); }

bool MaskedField::IsInputPosition(size_t position) const {
  return position < template_.size() && template_[position] == kInput;
}

bool MaskedField::Accepts(size_t position, char16_t ch) const {
  if (!IsInputPosition(position)) return false;
  // Only 'd' is handled. Any other mask character, including the '\0' padding the constructor
  // adds, refuses every character, so such a position can never be filled.
  switch (mask_[position]) {
    case u'd':
      return IsDigit(ch) || ch == kBlank;
    default:
      return false;
  }
}

std::string MaskedField::InputText() const {
  std::u16string inputs;
  for (size_t i = 0; i < text_.size(); ++i)
    if (IsInputPosition(i)) inputs += text_[i];
  return Utf16ToUtf8(inputs);
}

void MaskedField::SetInputText(std::string_view inputs) {
  const std::u16string chars = Utf8ToUtf16(inputs);
  size_t next = 0;
  for (size_t i = 0; i < text_.size(); ++i) {
    if (!IsInputPosition(i)) continue;
    // A position past the supplied characters takes a space, which 'd' accepts, so short input
    // blanks the rest: "12" put into the date field gives the year '1','2',' ',' '.
    const char16_t ch = next < chars.size() ? chars[next] : kBlank;
    ++next;
    text_[i] = Accepts(i, ch) ? ch : kBlank;
  }
}

size_t MaskedField::NextInput(size_t position) const {
  while (position < text_.size() && !IsInputPosition(position)) ++position;
  return std::min(position, text_.size());
}

size_t MaskedField::PreviousInput(size_t position) const {
  while (position > 0) {
    --position;
    if (IsInputPosition(position)) return position;
  }
  return std::u16string::npos;
}

bool MaskedField::Type(size_t& caret, char16_t ch) {
  const size_t at = NextInput(caret);
  // A caret on or past the last input gives at == Length(), so typing there is refused.
  if (at >= text_.size() || !Accepts(at, ch)) return false;
  text_[at] = ch;
  // Going through NextInput(at + 1) carries the caret over the fixed characters. In "____/__/__",
  // typing the fourth year digit at 3 leaves the caret at 5.
  caret = NextInput(at + 1);
  return true;
}

void MaskedField::Backspace(size_t& caret) {
  // The clamp lets a caret past the end still reach the last input. At caret 5 in the date field
  // this blanks position 3, passing over the '/'.
  const size_t at = PreviousInput(std::min(caret, text_.size()));
  if (at == std::u16string::npos) return;
  text_[at] = kBlank;
  caret = at;
}

void MaskedField::Delete(size_t caret) {
  const size_t at = NextInput(caret);
  if (at < text_.size()) text_[at] = kBlank;
}

int32_t MaskedNumber(std::string_view inputs, size_t start, size_t count) {
  if (start >= inputs.size()) return 0;
  // substr clips count at the end, so a short input string gives a shorter field.
  const std::string_view field = inputs.substr(start, count);
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  int32_t value = 0;
  // At most a few digits: the fields are 2 to 4 characters wide.
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
  return value;
}

MaskedField EpochDateField() { return MaskedField("____/__/__", "dddd dd dd"); }
MaskedField EpochTimeField() { return MaskedField("__:__:__,___", "dd:dd:dd,ddd"); }
MaskedField LongitudeField() { return MaskedField("___°__'__,__\"", "ddd°dd'dd,dd\""); }
MaskedField LatitudeField() { return MaskedField("__°__'__,__\"", "dd°dd'dd,dd\""); }

}  // namespace orbitane
