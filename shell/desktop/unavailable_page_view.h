// A web view that shows the program's local French page instead of the engine's own error
// page: where a load fails, where the server answers with an error status, or where a page
// of the data folder is missing.
#pragma once

#include <string>

#include "update/unavailable_page.h"

class wxWebView;

namespace orbitane {

struct ProgramSettings;

// Shows the unavailable page in `view`, titled with string `titleId`, with the reason.
void ShowUnavailablePage(wxWebView* view, const ProgramSettings& settings, int titleId, PageFailure failure,
                         int httpStatus = 0);

// From now on, a failed load of the view's page, or a page that the server answered with an
// error status, is replaced by the unavailable page titled `titleId`. The settings must
// outlive the view.
void ReplaceErrorPages(wxWebView* view, const ProgramSettings& settings, int titleId);

// The HTTP status of the page the view shows (0 when it has none, a local page).
int ShownPageHttpStatus(wxWebView* view);

}  // namespace orbitane
