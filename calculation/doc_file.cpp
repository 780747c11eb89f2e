#include "calculation/doc_file.h"

#include <cstdio>

#include "calculation/text_fill.h"
#include "common/archive.h"
#include "common/file_io.h"

namespace orbitane {

DocFileStatus LoadDocumentFile(const std::string& path, COrbitaneDocParam& param,
                               int32_t* versionRead) {
  CxArchive archive;
  if (!archive.OpenFileForLoading(path)) return DocFileStatus::OpenFailed;
  // An empty file is accepted: nothing is read and the record keeps its values.
  if (archive.Remaining() == 0) return DocFileStatus::Ok;
  switch (param.Load(archive, versionRead)) {
    case COrbitaneDocParam::LoadResult::Ok: return DocFileStatus::Ok;
    case COrbitaneDocParam::LoadResult::BadVersion: return DocFileStatus::BadVersion;
    case COrbitaneDocParam::LoadResult::EndOfData: break;
  }
  return DocFileStatus::Truncated;
}

DocFileStatus SaveDocumentFile(const std::string& path, const COrbitaneDocParam& param) {
  CxArchive archive;  // in memory first
  if (!param.Store(archive)) return DocFileStatus::WriteFailed;
  const std::vector<uint8_t>& bytes = archive.GetBuffer();

  // Written beside the target, then renamed over it.
  const std::string temporary = path + ".~tmp";
  CxtFileIO file;
  if (!file.Open(temporary, OpenWrite | OpenAlways)) return DocFileStatus::WriteFailed;
  const bool written = file.Write(bytes.data(), bytes.size()) == bytes.size();
  const bool closed = file.Close();
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return DocFileStatus::WriteFailed;
  }
  return DocFileStatus::Ok;
}

std::string DocFileMessage(DocFileStatus status, const std::string& path, int versionRead) {
  switch (status) {
    case DocFileStatus::Ok: return {};
    case DocFileStatus::OpenFailed: return FillString(2201, {path});
    case DocFileStatus::Truncated: return FillString(2202, {path});
    case DocFileStatus::BadVersion:
      return FillString(2203, {path, std::to_string(versionRead)});
    case DocFileStatus::WriteFailed: return FillString(2204, {path});
  }
  return {};
}

}  // namespace orbitane
