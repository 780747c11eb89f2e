// An owning array of objects over the common pointer array (growth step 20): emptying
// or destroying it destroys the elements. Stored as a DWORD count and the elements in
// their own forms, with no class tag.
#pragma once

#include <cstdint>

#include "common/archive.h"
#include "common/array.h"

namespace orbitane {

template <typename T>
class CxObjArray {
 public:
  CxObjArray() { items_.SetSize(kGrowBy, 0); }
  ~CxObjArray() { RemoveAll(); }
  CxObjArray(const CxObjArray& other) : CxObjArray() {
    for (int32_t i = 0; i < other.GetCount(); ++i) Add(new T(*other[i]));
  }
  CxObjArray& operator=(const CxObjArray& other) {
    if (this != &other) {
      RemoveAll();
      for (int32_t i = 0; i < other.GetCount(); ++i) Add(new T(*other[i]));
    }
    return *this;
  }

  // Takes ownership; false (and the element destroyed) when memory runs out.
  bool Add(T* element) {
    if (items_.Add(element)) return true;
    delete element;
    return false;
  }
  void RemoveAll() {
    for (int32_t i = 0; i < items_.GetCount(); ++i) delete items_[i];
    items_.SetSize(-1, 0);
  }
  int32_t GetCount() const { return items_.GetCount(); }
  T* operator[](int32_t i) const { return items_[i]; }

  // Loading first destroys the elements, then appends one per stored element; it stops
  // at the first archive error, keeping the elements read whole.
  bool Serialize(CxArchive& ar) {
    if (ar.IsStoring()) {
      ar.WriteDword(static_cast<uint32_t>(GetCount()));
      for (int32_t i = 0; i < GetCount() && ar.Ok(); ++i) items_[i]->Serialize(ar);
      return ar.Ok();
    }
    RemoveAll();
    uint32_t count = 0;
    if (!ar.ReadDword(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      T* element = new T();
      if (!element->Serialize(ar)) {  // a partly read element is not kept
        delete element;
        return false;
      }
      if (!Add(element)) return ar.SetError(ArchiveError::kBadFormat);
    }
    return ar.Ok();
  }

 private:
  static constexpr int32_t kGrowBy = 20;
  CxArray<T*> items_;
};

}  // namespace orbitane
