// The local page shown in place of a page that cannot be shown (the start page without a
// network, a missing credits file): a French title and the reason, never the web engine's
// own error page, whose text is English. Plain logic: the windows only classify the
// engine's failure and show the page made here.
#pragma once

#include <string>

namespace orbitane {

enum UnavailablePageText : int {
  kTextStartPageUnavailable = 31920,
  kTextUnavailableReason = 31921,  // "Raison : %s."
  kTextReasonNoNetwork = 31922,
  kTextReasonNameNotFound = 31923,
  kTextReasonTimedOut = 31924,
  kTextReasonCertificate = 31925,
  kTextReasonHttpStatus = 31926,  // "erreur HTTP %s"
  kTextReasonRefused = 31927,
  kTextReasonNoAddress = 31928,
  kTextReasonUnknown = 31929,
  kTextCreditsUnavailable = 31930,
  kTextReasonFileMissing = 31931,
  kTextUnavailableHint = 31932,
};

enum class PageFailure {
  kNoNetwork,     // no route, network down, the connection failed otherwise
  kNameNotFound,  // the host name does not resolve
  kTimedOut,
  kCertificate,   // the server's certificate was refused
  kHttpStatus,    // the server answered with an error status
  kRefused,       // nothing listens at the address
  kNoAddress,     // the settings give no address
  kFileMissing,   // a page of the data folder is missing
  kUnknown,
};

// How the toolkit sorts a failed load (the order of its navigation errors).
enum class LoadErrorKind { kConnection, kCertificate, kAuth, kSecurity, kNotFound, kRequest, kUserCancelled, kOther };

// The failure from the toolkit's kind and the engine's message (English, never shown: only
// searched for the causes it names).
PageFailure ClassifyLoadFailure(LoadErrorKind kind, const std::string& engineMessage);

// The French reason, e.g. "délai dépassé", "erreur HTTP 404".
std::string PageFailureReason(PageFailure failure, int httpStatus = 0);

// The page: `pageTemplate` (the data folder's orbitane-unavailable.htm, possibly empty when
// that file is missing too) with "{titre}", "{raison}" and "{conseil}" replaced by the
// escaped texts; a plain built-in page when the template lacks them.
std::string UnavailablePageHtml(const std::string& pageTemplate, const std::string& title, const std::string& reason);

// The name of the template in the data folder.
inline constexpr char kUnavailablePageName[] = "orbitane-unavailable.htm";

// True for an HTTP status that is an error page rather than the page asked for.
inline bool IsHttpErrorStatus(int status) { return status >= 400 && status <= 599; }

}  // namespace orbitane
