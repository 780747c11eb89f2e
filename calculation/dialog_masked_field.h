// A text field typed through a template, as the epoch and site dialogs use it: the
// template's '_' characters are the input positions, every other character is fixed and
// skipped by the caret. The mask gives, position by position, what an input accepts ('d':
// a digit or a space). Reading the field gives only the input characters, in order, with
// a blank position read as a space. Plain logic: the edit control of the dialogs draws it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbitane {

class MaskedField {
 public:
  // Template and mask in UTF-8, of the same length in characters.
  MaskedField(std::string_view templ, std::string_view mask);

  // The text shown: the fixed characters, and the inputs (a space where none was typed).
  std::string Display() const;
  // Length of the shown text in characters (caret positions run from 0 to this).
  size_t Length() const { return text_.size(); }

  // The input characters only, in order; a blank position reads as a space.
  std::string InputText() const;
  // Fills the inputs in order from these characters; a character the position does not
  // accept, or a missing one, leaves the position blank. Extra characters are ignored.
  void SetInputText(std::string_view inputs);

  bool IsInputPosition(size_t position) const;
  // First input position at or after this one; Length() when there is none.
  size_t NextInput(size_t position) const;
  // Last input position before this one; npos when there is none.
  size_t PreviousInput(size_t position) const;

  // Types one character at the caret: it goes into the first input position at or after
  // the caret when that position accepts it, and the caret moves past it and past the fixed
  // characters that follow. False, nothing changed, when refused.
  bool Type(size_t& caret, char16_t ch);
  // Blanks the input before the caret and moves the caret onto it.
  void Backspace(size_t& caret);
  // Blanks the input at or after the caret.
  void Delete(size_t caret);

 private:
  bool Accepts(size_t position, char16_t ch) const;

  std::u16string template_;
  std::u16string mask_;
  std::u16string text_;  // shown characters
};

// Number written in count input characters from start: leading spaces skipped, then the
// digits up to the first other character. A field of spaces reads as 0.
int32_t MaskedNumber(std::string_view inputs, size_t start, size_t count);

// The four fields of the epoch and site dialogs.
MaskedField EpochDateField();    // "____/__/__": year (4), month (2), day (2)
MaskedField EpochTimeField();    // "__:__:__,___": hour, minute, second (2 each), ms (3)
MaskedField LongitudeField();    // "___°__'__,__\"": degrees (3), minutes, seconds, 1/100
MaskedField LatitudeField();     // "__°__'__,__\"": degrees (2), minutes, seconds, 1/100

}  // namespace orbitane
