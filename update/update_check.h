// The start-up question to the update server: is this version current?
#pragma once

#include <cstdint>
#include <string>

namespace orbitane {

enum UpdateStatus : int {
  kUpdateUndetermined = 0,  // no settings, request failed, or answer not recognised
  kUpToDate = 1,
  kNewerVersion = 2,
};

// The two fixed texts of the query key, shared with the server. They are kept in the
// settings file (section [Info], keys "UpdateKeyPrefix" and "UpdateKeySuffix"), never in
// the program.
struct UpdateKeyTexts {
  std::string prefix;  // 8 characters
  std::string suffix;  // 9 decimal digits
};

// Reads the key texts; false when the file or either key is missing or empty.
bool LoadUpdateKeyTexts(const std::string& settingsPath, UpdateKeyTexts& texts);

// MD5 (32 lowercase hexadecimal digits) of the version text followed by the two key texts.
std::string ComputeUpdateKey(const std::string& versionText, const UpdateKeyTexts& texts);

// queryUrl + "?version=<version>&key=<key>", inserted as they are.
std::string BuildUpdateQueryAddress(const std::string& queryUrl, const std::string& versionText,
                                    const std::string& key);

// "OK" first (letter case aside): up to date; else "UPDATE" first: newer version; else 0.
int UpdateStatusFromAnswer(const std::string& body);

// Limits of the query: it runs before the desktop program's first window, so a server
// that does not answer, drips or sends a huge answer costs at most the deadline, and the
// status is then 0. The answer needed is a word; a longer one is refused.
inline constexpr uint32_t kUpdateCheckConnectTimeoutMs = 3000;
inline constexpr uint32_t kUpdateCheckDeadlineMs = 5000;
inline constexpr uint64_t kUpdateCheckMaxAnswerBytes = 4096;

// Runs the query with a plain in-memory GET, one attempt, no log. The internet library
// must be bound (BindInternetLibrary). trustedCertificates: see the downloader.
int RunUpdateCheck(const std::string& queryUrl, const std::string& versionText, const UpdateKeyTexts& texts,
                   const std::string& trustedCertificates = std::string());

// What the desktop program calls at start-up: the version text of the running program,
// the key texts of its settings file, the query address of its settings (UrlCheckVersion1).
// Status 0 when the key texts are missing.
int CheckForUpdate(const std::string& queryUrl, const std::string& settingsPath);

}  // namespace orbitane
