#include "update/startup_window_content.h"

#include "common/string_table.h"
#include "update/update_check.h"

namespace orbitane {

StartupWindowContent MakeStartupWindowContent(int status, const std::string& startPageUrl,
                                              const std::string& updatePageUrl, const std::string& installId) {
  StartupWindowContent c;
  switch (status) {
    case kUpdateUndetermined: c.statusText = LoadString(kTextStatusUndetermined); break;
    case kUpToDate:
      c.statusText = LoadString(kTextStatusUpToDate);
      c.showUpdateLink = false;  // nothing newer to fetch
      break;
    case kNewerVersion: c.statusText = LoadString(kTextStatusNewerVersion); break;
    default: c.statusText = LoadString(kTextStartupVersion); break;
  }
  c.updatePageUrl = updatePageUrl;
  // The start page learns the installation identifier through its query parameter "li".
  c.startPageAddress = startPageUrl + "?li=" + installId;
  return c;
}

}  // namespace orbitane
