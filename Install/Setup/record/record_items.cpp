/*
 * Writes and reads each record item field by field; a read chain stops at the first failed read,
 * and the archive's state gives the result.
 */
#include "Install/Setup/record/record_items.h"

namespace orbitane {

bool CFileInfo::Serialize(CxArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(path);
    ar.WriteDword(size);
    ar.WriteWord(reservedA);
    ar.WriteWord(reservedB);
  } else {
    ar.ReadString(path) && ar.ReadDword(size) && ar.ReadWord(reservedA) && ar.ReadWord(reservedB);
  }
  return ar.Ok();
}

bool CKeyString::Serialize(CxArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(path);
    ar.WriteDword(root);
  } else {
    ar.ReadString(path) && ar.ReadDword(root);
  }
  return ar.Ok();
}

bool CKeyValue::Serialize(CxArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(keyPath);
    ar.WriteString(valueName);
    ar.WriteDword(root);
  } else {
    // The key path is read before the value name, even though the class declares the name first.
    ar.ReadString(keyPath) && ar.ReadString(valueName) && ar.ReadDword(root);
  }
  return ar.Ok();
}

}  // namespace orbitane
