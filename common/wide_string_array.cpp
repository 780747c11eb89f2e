/*
 * Owns heap CxWString objects through raw pointers in a CxArray. Each new string is held by a
 * unique_ptr until Append succeeds, then released to the array, and RemoveAll deletes every one.
 * Loading empties the array first, then reads the count and each string's own stored form.
 */
#include "common/wide_string_array.h"

#include <memory>

#include "common/archive.h"

namespace orbitane {

void CxWStringArray::RemoveAll() {
  // Each string is deleted before the array drops its pointer.
  for (int32_t i = 0; i < strings_.GetCount(); ++i) delete strings_[i];
  strings_.SetSize(-1, 0);
}

bool CxWStringArray::Append(CxWString* s) { return strings_.Add(s); }

bool CxWStringArray::Add(std::u16string_view s) {
  auto copy = std::make_unique<CxWString>();
  if (!copy->Assign(s) || !Append(copy.get())) return false;
  // Released only once the array holds the pointer; on any failure the unique_ptr deletes the
  // copy.
  copy.release();
  return true;
}

bool CxWStringArray::Serialize(CxArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(strings_.GetCount());
    // Stops at the first archive error.
    for (int32_t i = 0; i < strings_.GetCount() && ar.Ok(); ++i) strings_[i]->Serialize(ar);
    return ar.Ok();
  }
  RemoveAll();
  int32_t count = 0;
  if (!ar.ReadInt32(count)) return false;
  // A negative count is a format error; strings read before any error stay in the array.
  if (count < 0) return ar.SetError(ArchiveError::kBadFormat);
  for (int32_t i = 0; i < count; ++i) {
    auto s = std::make_unique<CxWString>();
    if (!s->Serialize(ar)) return false;
    if (!Append(s.get())) return ar.SetError(ArchiveError::kBadFormat);
    s.release();
  }
  return true;
}

}  // namespace orbitane
