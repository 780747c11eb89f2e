// Parameter fields as the command line takes them ("NAME=VALUE", --set): any text is either
// taken or refused with a short French message and the record untouched. A taken epoch is a
// real date of the accepted range, a taken site is within its ranges; both print back to a
// text that reads again to the same record, and the record saves to a document that opens
// to the same record. The first byte picks the field (or, for 0xFF, the rest is one
// assignment), the rest is the value.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/doc_file.h"
#include "calculation/epoch_range.h"
#include "calculation/formatters.h"
#include "calculation/param_fields.h"
#include "fuzz/fuzz_support.h"

using namespace orbitane;

namespace {

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = ParamFieldNames();
    // The internal fields and an unknown one, refused whatever the value.
    all.push_back("version");
    all.push_back("units.loadVersion");
    all.push_back("nothing");
    return all;
  }();
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view value(reinterpret_cast<const char*>(data) + 1, size - 1);
  COrbitaneDocParam param;
  const COrbitaneDocParam before = param;
  std::string error;
  std::string name;
  bool taken;
  if (data[0] == 0xFF) {
    taken = SetParamAssignment(param, value, &error);
    const size_t eq = value.find('=');
    if (eq != std::string_view::npos) name = std::string(value.substr(0, eq));
  } else {
    name = Names()[data[0] % Names().size()];
    taken = SetParamField(param, name, value, &error);
  }
  if (!taken) {
    FUZZ_REQUIRE(param == before);
    FUZZ_REQUIRE(!error.empty());
    FUZZ_REQUIRE(error.size() < 1024);  // the value is quoted cut, never whole
    return 0;
  }
  FUZZ_REQUIRE(name != "version" && name != "units.loadVersion");
  FUZZ_REQUIRE(param.iteration.step >= 1);
  FUZZ_REQUIRE(param.computedValues.coordinates == 1);
  FUZZ_REQUIRE(IsValidEpoch(param.epoch));
  const SiteRecord& s = param.site;
  FUZZ_REQUIRE(s.longitudeDegrees < 180 && s.latitudeDegrees <= 90 && s.longitudeMinutes < 60 &&
               s.longitudeSeconds < 60 && s.latitudeMinutes < 60 && s.latitudeSeconds < 60 &&
               s.longitudeHundredths < 100 && s.latitudeHundredths < 100);

  // The epoch and the site as the program prints them read back to the same record.
  COrbitaneDocParam reread = before;
  FUZZ_REQUIRE(SetParamField(reread, "epoch", FormatEpoch(param, true), &error));
  FUZZ_REQUIRE(reread.epoch == param.epoch);
  FUZZ_REQUIRE(SetParamField(reread, "site", FormatSite(param), &error));
  FUZZ_REQUIRE(reread.site == param.site);

  const std::string path = fuzz::ScratchFolder() + "fields.orbx";
  FUZZ_REQUIRE(SaveDocumentFile(path, param) == DocFileStatus::Ok);
  COrbitaneDocParam loaded;
  FUZZ_REQUIRE(LoadDocumentFile(path, loaded) == DocFileStatus::Ok);
  loaded.siderealTimeModel = param.siderealTimeModel;  // not stored in files
  FUZZ_REQUIRE(loaded == param);
  return 0;
}
