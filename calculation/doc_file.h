// Document files (.orbx): the parameter record in its fixed little-endian layout of
// 154 bytes (version 3). Files of versions 1 and 2 open too and are saved back as version 3.
#pragma once

#include <string>

#include "calculation/doc_param.h"

namespace orbitane {

enum class DocFileStatus {
  Ok,
  OpenFailed,   // the file cannot be read
  Truncated,    // the file ends before its version's layout does
  BadVersion,   // the version number is not a version of the format
  WriteFailed,  // the file cannot be written
  BadEpoch,     // the first epoch is not a real date of the accepted range
};

// Size of a file of each version.
constexpr size_t kDocFileSizeV1 = 141;
constexpr size_t kDocFileSizeV2 = 146;
constexpr size_t kDocFileSizeV3 = 154;
constexpr size_t kDocFileSizeV4 = 182;  // version 3, then the lunar theory and six observer fields
// Larger files are refused unread: no document comes near this.
constexpr size_t kDocFileMaxBytes = 64 * 1024;

// Reads a document file into param. An empty file is accepted and changes nothing; on any
// failure param is left exactly as it was.
// versionRead, when given, receives the version number found in the file.
DocFileStatus LoadDocumentFile(const std::string& path, COrbitaneDocParam& param,
                               int32_t* versionRead = nullptr);
// Writes the record as a file of the current version. The file is replaced only once the new one is
// complete, so a failed save never destroys the previous document.
DocFileStatus SaveDocumentFile(const std::string& path, const COrbitaneDocParam& param);
// French sentence saying why the file could not be read or written (empty for Ok).
std::string DocFileMessage(DocFileStatus status, const std::string& path, int versionRead = 0);

}  // namespace orbitane
