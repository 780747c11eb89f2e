// An array of wide strings that owns them; stored as the string count followed by each
// string's own stored form.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/array.h"
#include "common/object.h"
#include "common/wide_string.h"

namespace orbitane {

class CxWStringArray : public CzObject {
 public:
  CxWStringArray() = default;
  CxWStringArray(const CxWStringArray&) = delete;
  CxWStringArray& operator=(const CxWStringArray&) = delete;
  ~CxWStringArray() override { RemoveAll(); }

  // Destroys every string and empties the array.
  void RemoveAll();
  // Appends a copy; false when memory runs out.
  bool Add(std::u16string_view s);

  // Loading keeps the strings read before an archive error.
  bool Serialize(CxArchive& ar) override;

  int32_t GetCount() const { return strings_.GetCount(); }
  const CxWString& GetAt(int32_t i) const { return *strings_[i]; }
  const CxArray<CxWString*>& Strings() const { return strings_; }

 private:
  bool Append(CxWString* s);

  CxArray<CxWString*> strings_;
};

}  // namespace orbitane
