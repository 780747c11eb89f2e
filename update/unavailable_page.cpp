/*
 * Turns a page-load failure into the text and HTML of an error page. ClassifyLoadFailure maps the
 * toolkit's error kind and message to a PageFailure. PageFailureReason picks the matching
 * string-table text, filling in the HTTP status where needed. UnavailablePageHtml escapes the
 * texts and puts them into a page template, falling back to a built-in page. The helpers are plain
 * string functions with no shared state.
 */
#include "update/unavailable_page.h"

#include <algorithm>
#include <cctype>

#include "common/string_table.h"

namespace orbitane {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The first "%s" of a text replaced.
std::string Fill(std::string text, const std::string& value) {
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

std::string EscapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

bool ReplaceAll(std::string* text, const std::string& place, const std::string& value) {
  bool found = false;
  // The search resumes after the inserted value, so a value that itself contains the placeholder
  // is not replaced again and the loop cannot run forever.
  for (size_t at = text->find(place); at != std::string::npos; at = text->find(place, at + value.size())) {
    text->replace(at, place.size(), value);
    found = true;
  }
  return found;
}

}  // namespace

PageFailure ClassifyLoadFailure(LoadErrorKind kind, const std::string& engineMessage) {
  // The message is lowered once so every pattern below can be written in lower case.
  const std::string m = Lower(engineMessage);
  // The message is searched first: the toolkit files most network failures under one kind.
  if (Has(m, "resolv") || Has(m, "name or service not known") || Has(m, "host not found") ||
      Has(m, "unknown host") || Has(m, "no address associated"))
    return PageFailure::kNameNotFound;
  if (Has(m, "timed out") || Has(m, "timeout")) return PageFailure::kTimedOut;
  // These checks come after the name and time-out ones, so a message mentioning both a failed
  // lookup and TLS counts as a name failure. "ssl" and "tls" match anywhere in the text.
  if (Has(m, "certificate") || Has(m, "tls") || Has(m, "ssl")) return PageFailure::kCertificate;
  if (Has(m, "refused")) return PageFailure::kRefused;
  if (Has(m, "unreachable") || Has(m, "network is down") || Has(m, "no route")) return PageFailure::kNoNetwork;
  // The toolkit's kind decides only when no message pattern matched. Kinds not listed give
  // kUnknown.
  switch (kind) {
    case LoadErrorKind::kCertificate:
    case LoadErrorKind::kSecurity: return PageFailure::kCertificate;
    case LoadErrorKind::kConnection: return PageFailure::kNoNetwork;
    case LoadErrorKind::kNotFound: return PageFailure::kNameNotFound;
    default: return PageFailure::kUnknown;
  }
}

std::string PageFailureReason(PageFailure failure, int httpStatus) {
  switch (failure) {
    case PageFailure::kNoNetwork: return LoadStdString(kTextReasonNoNetwork);
    case PageFailure::kNameNotFound: return LoadStdString(kTextReasonNameNotFound);
    case PageFailure::kTimedOut: return LoadStdString(kTextReasonTimedOut);
    case PageFailure::kCertificate: return LoadStdString(kTextReasonCertificate);
    // The status goes into the text's first "%s". With status 404, "%s" becomes "404", and a text
    // without "%s" is returned unchanged.
    case PageFailure::kHttpStatus: return Fill(LoadStdString(kTextReasonHttpStatus), std::to_string(httpStatus));
    case PageFailure::kRefused: return LoadStdString(kTextReasonRefused);
    case PageFailure::kNoAddress: return LoadStdString(kTextReasonNoAddress);
    case PageFailure::kFileMissing: return LoadStdString(kTextReasonFileMissing);
    case PageFailure::kUnknown: break;
  }
  return LoadStdString(kTextReasonUnknown);
}

std::string UnavailablePageHtml(const std::string& pageTemplate, const std::string& title, const std::string& reason) {
  const std::string t = EscapeHtml(title);
  // The reason is put into its sentence before escaping, so markup in either the table text or the
  // reason comes out as literal text.
  const std::string r = EscapeHtml(Fill(LoadStdString(kTextUnavailableReason), reason));
  const std::string h = EscapeHtml(LoadStdString(kTextUnavailableHint));
  std::string page = pageTemplate;
  const bool filled = ReplaceAll(&page, "{titre}", t);
  const bool reasonFilled = ReplaceAll(&page, "{raison}", r);
  ReplaceAll(&page, "{conseil}", h);
  // Only the title and reason placeholders decide. A template lacking "{conseil}" is still used as
  // it stands.
  if (filled && reasonFilled) return page;
  // The template is missing (or damaged) as well: the same texts on a plain page.
  return "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>" + t + "</title></head>\n<body><h1>" + t +
         "</h1><p>" + r + "</p><p>" + h + "</p></body></html>\n";
}

}  // namespace orbitane
