// The items an install record lists: a written file, a registry key, a registry value.
// Their stored forms are part of the record file shared by setup and Uncoil.
#pragma once

#include <cstdint>
#include <string>

#include "common/archive.h"
#include "common/object.h"

namespace orbitane {

// Root key handle that setup records for every key and value (the local machine).
inline constexpr uint32_t kRecordRootLocalMachine = 0x80000002u;
// Size recorded for a file that was not found.
inline constexpr uint32_t kRecordSizeNotFound = 0xFFFFFFFFu;

// One recorded file: path STRING, size DWORD, two reserved WORDs.
class CFileInfo : public CzObject {
 public:
  CFileInfo() = default;
  CFileInfo(std::string p, uint32_t s) : path(std::move(p)), size(s) {}
  bool Serialize(CxArchive& ar) override;

  std::string path;
  uint32_t size = 0;
  uint16_t reservedA = 0;
  uint16_t reservedB = 0;
};

// One recorded registry key: path STRING (below the root), root DWORD.
class CKeyString : public CzObject {
 public:
  CKeyString() = default;
  CKeyString(std::string p, uint32_t r) : path(std::move(p)), root(r) {}
  bool Serialize(CxArchive& ar) override;

  std::string path;
  uint32_t root = kRecordRootLocalMachine;
};

// One recorded registry value, stored as keyPath STRING, valueName STRING, root DWORD
// (the key path first).
class CKeyValue : public CzObject {
 public:
  CKeyValue() = default;
  CKeyValue(std::string name, std::string key, uint32_t r)
      : valueName(std::move(name)), keyPath(std::move(key)), root(r) {}
  bool Serialize(CxArchive& ar) override;

  std::string valueName;
  std::string keyPath;  // as setup records it: ends with a backslash
  uint32_t root = kRecordRootLocalMachine;
};

}  // namespace orbitane
