// A UTF-16 string with its own heap block, stored in archives as a 32-bit character count
// followed by the code units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/object.h"

namespace orbitane {

class CxWString : public CzObject {
 public:
  CxWString() = default;
  explicit CxWString(std::u16string_view s) { Assign(s); }
  CxWString(const CxWString& other) { Assign(other.View()); }
  CxWString(CxWString&& other) noexcept;
  CxWString& operator=(const CxWString& other);
  CxWString& operator=(CxWString&& other) noexcept;
  ~CxWString() override;

  // Makes the string exactly n characters long, keeping the first characters and writing
  // the terminator at n; 0 returns to the empty state. False (string unchanged) when n is
  // negative or memory runs out. Characters beyond the kept ones read as zero.
  bool SetLength(int32_t n);
  // Assigns 8-bit text in code page 1252; false and empty when a byte has no character
  // in that code page.
  bool AssignNarrow(const char* text);
  bool Assign(std::u16string_view s);

  bool Serialize(CxArchive& ar) override;

  const char16_t* c_str() const { return buffer_; }
  // Length up to the first terminator, as the stored form counts it.
  int32_t Length() const;
  int32_t Capacity() const { return capacity_; }
  bool IsEmpty() const { return buffer_[0] == 0; }
  std::u16string_view View() const { return std::u16string_view(buffer_, static_cast<size_t>(Length())); }
  char16_t* Data() { return buffer_; }

 private:
  void Free();

  char16_t* buffer_ = SharedEmpty();
  // Characters the heap block holds, terminator not counted; -1: no block (shared empty).
  int32_t capacity_ = -1;

  static char16_t* SharedEmpty();
};

}  // namespace orbitane
