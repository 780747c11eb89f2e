/*
 * Keeps each CxWString either on a shared static one-unit empty string (capacity_ -1) or on a heap
 * block from calloc or realloc that holds capacity_ units plus a terminator. SetLength is the only
 * place that allocates; Assign, AssignNarrow and loading size the string through it and then copy
 * units in. Free returns to the shared empty. Moves hand over the block and leave the source on
 * the shared empty, so each block is freed once.
 */
#include "common/wide_string.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "common/archive.h"
#include "common/utf_convert.h"

namespace orbitane {

char16_t* CxWString::SharedEmpty() {
  // Never written: every write path first gives the string a block of its own.
  static char16_t empty[1] = {0};
  return empty;
}

CxWString::CxWString(CxWString&& other) noexcept
    : buffer_(std::exchange(other.buffer_, SharedEmpty())), capacity_(std::exchange(other.capacity_, -1)) {}

CxWString& CxWString::operator=(const CxWString& other) {
  if (this != &other) Assign(other.View());
  return *this;
}

CxWString& CxWString::operator=(CxWString&& other) noexcept {
  if (this != &other) {
    Free();
    buffer_ = std::exchange(other.buffer_, SharedEmpty());
    capacity_ = std::exchange(other.capacity_, -1);
  }
  return *this;
}

CxWString::~CxWString() { Free(); }

void CxWString::Free() {
  // Only a heap block is freed; the static array is never passed to free.
  if (capacity_ != -1) std::free(buffer_);
  buffer_ = SharedEmpty();
  capacity_ = -1;
}

int32_t CxWString::Length() const {
  // Counts to the first zero unit, so SetLength(5) with nothing written yet gives a length of 0.
  return static_cast<int32_t>(std::char_traits<char16_t>::length(buffer_));
}

bool CxWString::SetLength(int32_t n) {
  if (n < 0) return false;
  if (n == 0) {
    Free();
    return true;
  }
  const size_t bytes = (static_cast<size_t>(n) + 1) * sizeof(char16_t);
  if (capacity_ == -1) {
    // calloc zero-fills all n units and the terminator.
    auto* block = static_cast<char16_t*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(char16_t)));
    if (block == nullptr) return false;
    buffer_ = block;
    capacity_ = n;
    return true;
  }
  // Shrinking keeps the block and only moves the terminator.
  if (n < capacity_) {
    buffer_[n] = 0;
    return true;
  }
  auto* block = static_cast<char16_t*>(std::realloc(buffer_, bytes));
  if (block == nullptr) return false;
  // The grown part holds no characters yet.
  std::memset(block + capacity_ + 1, 0, (static_cast<size_t>(n) - capacity_) * sizeof(char16_t));
  buffer_ = block;
  capacity_ = n;
  return true;
}

bool CxWString::Assign(std::u16string_view s) {
  // Keeps n + 1 within int32_t for SetLength.
  if (s.size() > INT32_MAX - 1) return false;
  const auto n = static_cast<int32_t>(s.size());
  if (n == 0) return SetLength(0);
  if (!SetLength(n)) return false;
  // SetLength has already put the terminator at n, so only the n units are copied.
  std::memcpy(buffer_, s.data(), s.size() * sizeof(char16_t));
  return true;
}

bool CxWString::AssignNarrow(const char* text) {
  if (text == nullptr || *text == 0) return SetLength(0);
  const std::optional<std::u16string> wide = Cp1252ToUtf16(text);
  if (!wide) {
    SetLength(0);
    return false;
  }
  return Assign(*wide);
}

bool CxWString::Serialize(CxArchive& ar) {
  if (ar.IsStoring()) {
    const int32_t n = Length();
    ar.WriteInt32(n);
    // Each unit is written as a word, after the count. A zero unit is never stored, since Length
    // stops at the first one.
    for (int32_t i = 0; i < n; ++i) ar.WriteWord(buffer_[i]);
    return ar.Ok();
  }
  int32_t n = 0;
  if (!ar.ReadInt32(n)) return false;
  if (n < 0) return ar.SetError(ArchiveError::kBadFormat);
  // Refuse a count the data cannot hold before allocating for it.
  if (!ar.CheckAvailable(static_cast<size_t>(n) * 2)) return false;
  if (!SetLength(n)) return ar.SetError(ArchiveError::kBadFormat);
  for (int32_t i = 0; i < n; ++i) {
    uint16_t unit = 0;
    // Individual reads are not checked; the result comes from ar.Ok() after the loop.
    ar.ReadWord(unit);
    buffer_[i] = unit;
  }
  return ar.Ok();
}

}  // namespace orbitane
