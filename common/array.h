// A growable array of plain elements (bytes or pointers), with the framework's growth rule
// and its archive form: element size, count, growth step, then the raw elements.
// A pointer array does not own what its elements point to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "common/archive.h"
#include "common/object.h"

namespace orbitane {

template <typename T>
class CxArray : public CzObject {
  static_assert(std::is_trivially_copyable_v<T>, "CxArray holds plain elements");

 public:
  CxArray() = default;
  CxArray(const CxArray&) = delete;
  CxArray& operator=(const CxArray&) = delete;
  ~CxArray() override { FreeBlock(); }

  // growBy -1 keeps the stored step; any other value replaces it (0: automatic).
  // False, with the array unchanged, for a negative size or when memory runs out.
  bool SetSize(int32_t growBy, int32_t newSize);
  bool Add(T element) {
    if (count_ == INT32_MAX || !SetSize(-1, count_ + 1)) return false;
    data_[count_ - 1] = element;
    return true;
  }

  bool Serialize(CxArchive& ar) override;

  int32_t GetCount() const { return count_; }
  int32_t GetAllocated() const { return allocated_; }
  int32_t GetGrowBy() const { return growBy_; }
  T* GetData() { return data_; }
  const T* GetData() const { return data_; }
  T& operator[](int32_t i) { return data_[i]; }
  const T& operator[](int32_t i) const { return data_[i]; }

 private:
  void FreeBlock() {
    ::operator delete[](data_);
    data_ = nullptr;
    count_ = 0;
    allocated_ = 0;
  }
  static T* NewZeroedBlock(int32_t n) {
    void* block = ::operator new[](static_cast<size_t>(n) * sizeof(T), std::nothrow);
    if (block != nullptr) std::memset(block, 0, static_cast<size_t>(n) * sizeof(T));
    return static_cast<T*>(block);
  }

  T* data_ = nullptr;
  int32_t count_ = 0;
  int32_t allocated_ = 0;
  int32_t growBy_ = 0;
};

template <typename T>
bool CxArray<T>::SetSize(int32_t growBy, int32_t newSize) {
  if (newSize < 0 || growBy < -1) return false;
  if (growBy != -1) growBy_ = growBy;
  if (newSize == 0) {
    FreeBlock();
    return true;
  }
  if (data_ == nullptr) {
    T* block = NewZeroedBlock(newSize);
    if (block == nullptr) return false;
    data_ = block;
    allocated_ = newSize;
  } else if (newSize > allocated_) {
    int64_t increment = growBy_;
    if (increment == 0) increment = std::clamp<int64_t>(count_ / 8, 4, 1024);
    const int64_t capacity = std::max<int64_t>(allocated_ + increment, newSize);
    if (capacity > INT32_MAX) return false;
    T* block = NewZeroedBlock(static_cast<int32_t>(capacity));
    if (block == nullptr) return false;
    if (count_ > 0) std::memcpy(block, data_, static_cast<size_t>(count_) * sizeof(T));
    ::operator delete[](data_);
    data_ = block;
    allocated_ = static_cast<int32_t>(capacity);
  }
  count_ = newSize;
  return true;
}

template <typename T>
bool CxArray<T>::Serialize(CxArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteDword(sizeof(T));
    ar.WriteInt32(count_);
    ar.WriteInt32(growBy_);
    if (count_ > 0) ar.WriteBytes(data_, static_cast<size_t>(count_) * sizeof(T));
    return ar.Ok();
  }
  FreeBlock();
  // Pointers read back from outside the process would point nowhere: refuse them.
  if constexpr (std::is_pointer_v<T>) {
    return ar.SetError(ArchiveError::kBadFormat);
  } else {
    uint32_t elementSize = 0;
    int32_t count = 0, growBy = 0;
    if (!ar.ReadDword(elementSize) || !ar.ReadInt32(count) || !ar.ReadInt32(growBy)) return false;
    if (count < 0 || growBy < 0) return ar.SetError(ArchiveError::kBadFormat);
    if (!ar.CheckAvailable(static_cast<size_t>(count) * sizeof(T))) return false;
    if (!SetSize(growBy, count)) return ar.SetError(ArchiveError::kBadFormat);
    if (count > 0) ar.ReadBytes(data_, static_cast<size_t>(count) * sizeof(T));
    return ar.Ok();
  }
}

}  // namespace orbitane
