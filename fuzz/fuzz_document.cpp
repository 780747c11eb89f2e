// Document files (.orbx): any bytes either open or are refused with the record untouched;
// an opened record goes through everything that shows it (page lines, table header, the
// engine request, the rendered page) and saves back to a file that opens to the same record.
#include <cstdint>
#include <string>

#include "calculation/calculation_run.h"
#include "calculation/doc_file.h"
#include "calculation/html_view.h"
#include "calculation/page_data.h"
#include "fuzz/fuzz_support.h"

using namespace orbitane;

namespace {

const std::string& PageTemplate() {
  static const std::string path = std::string(ORBITANE_SOURCE_DIR) + "data/page/orbitane1.htm";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("document.orbx", data, size);
  COrbitaneDocParam param;
  const COrbitaneDocParam before = param;
  int32_t version = 0;
  const DocFileStatus status = LoadDocumentFile(path, param, &version);
  if (status != DocFileStatus::Ok) {
    FUZZ_REQUIRE(param == before);
    FUZZ_REQUIRE(!DocFileMessage(status, path, version).empty());
    return 0;
  }
  if (size == 0) FUZZ_REQUIRE(param == before);

  PageData page;
  RebuildPageData(page, param, fuzz::ScratchFolder());
  // Every record shows the lines of a new document's summary, whatever its values.
  static const size_t kSummaryLines = [] {
    PageData fresh;
    RebuildPageData(fresh, COrbitaneDocParam(), fuzz::ScratchFolder());
    return fresh.parameterRows.size();
  }();
  FUZZ_REQUIRE(page.parameterRows.size() == kSummaryLines);
  BuildHeaderRow(page.results, param);
  PositionRequest request;
  FillRequest(param, 0.25, request);
  EpochJulianDay(param, 0);
  EpochJulianDay(param, param.iteration.count - 1);
  RenderPage(page, PageTemplate(), fuzz::ScratchFolder(), "page.htm");

  const std::string copy = fuzz::ScratchFolder() + "copy.orbx";
  FUZZ_REQUIRE(SaveDocumentFile(copy, param) == DocFileStatus::Ok);
  COrbitaneDocParam reread;
  FUZZ_REQUIRE(LoadDocumentFile(copy, reread) == DocFileStatus::Ok);
  reread.siderealTimeModel = param.siderealTimeModel;  // not stored in files
  FUZZ_REQUIRE(reread == param);
  return 0;
}
