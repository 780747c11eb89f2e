#include "calculation/doc_file.h"

#include "calculation/epoch_range.h"
#include "calculation/text_fill.h"
#include "common/archive.h"
#include "common/whole_file.h"

namespace orbitane {

DocFileStatus LoadDocumentFile(const std::string& path, COrbitaneDocParam& param,
                               int32_t* versionRead) {
  CxArchive archive;
  // Only a regular file of sane size: a device, a FIFO or a folder would never end.
  if (!archive.OpenFileForLoading(path, kDocFileMaxBytes)) return DocFileStatus::OpenFailed;
  // An empty file is accepted: nothing is read and the record keeps its values.
  if (archive.Remaining() == 0) return DocFileStatus::Ok;
  COrbitaneDocParam loaded = param;
  switch (loaded.Load(archive, versionRead)) {
    case COrbitaneDocParam::LoadResult::Ok: break;
    case COrbitaneDocParam::LoadResult::BadVersion: return DocFileStatus::BadVersion;
    case COrbitaneDocParam::LoadResult::EndOfData: return DocFileStatus::Truncated;
  }
  // A date that does not exist, or one the calendar arithmetic cannot hold, is refused
  // here rather than shown as another date.
  if (loaded.epoch.isSet == 1 && !IsValidEpoch(loaded.epoch)) return DocFileStatus::BadEpoch;
  param = loaded;
  return DocFileStatus::Ok;
}

DocFileStatus SaveDocumentFile(const std::string& path, const COrbitaneDocParam& param) {
  CxArchive archive;  // in memory first
  if (!param.Store(archive)) return DocFileStatus::WriteFailed;
  const std::vector<uint8_t>& bytes = archive.GetBuffer();
  // Through a temporary file of its own beside the document, flushed and renamed over it: a
  // crash leaves the old document or the new one. A linked document is saved to the file
  // it names; a read-only one is refused, as its owner marked it.
  return ReplaceWholeFile(path, bytes.data(), bytes.size()) == 0 ? DocFileStatus::Ok
                                                                 : DocFileStatus::WriteFailed;
}

std::string DocFileMessage(DocFileStatus status, const std::string& path, int versionRead) {
  switch (status) {
    case DocFileStatus::Ok: return {};
    case DocFileStatus::OpenFailed: return FillString(2201, {path});
    case DocFileStatus::Truncated: return FillString(2202, {path});
    case DocFileStatus::BadVersion:
      return FillString(2203, {path, std::to_string(versionRead)});
    case DocFileStatus::WriteFailed: return FillString(2204, {path});
    case DocFileStatus::BadEpoch: return FillString(2211, {path});
  }
  return {};
}

}  // namespace orbitane
