/*
 * Builds the start-up update query, sends it and sorts the answer into an UpdateStatus.
 * CheckForUpdate reads the key texts from the settings file; RunUpdateCheck hashes them with the
 * version text into the key, puts both into the query address and fetches it once into memory;
 * UpdateStatusFromAnswer reads the answer's leading word. Any failure along the way gives
 * kUpdateUndetermined.
 */
#include "update/update_check.h"

#include "common/hash.h"
#include "common/ini_file.h"
#include "update/downloader.h"
#include "update/http_headers.h"
#include "update/version_info.h"

namespace orbitane {

bool LoadUpdateKeyTexts(const std::string& settingsPath, UpdateKeyTexts& texts) {
  CxtIniFile ini;
  if (!ini.Load(settingsPath)) return false;
  // Filled in a local copy so that `texts` is left untouched when either key is missing or empty.
  UpdateKeyTexts t;
  if (!ini.GetValue("UpdateKeyPrefix", "Info", &t.prefix) || !ini.GetValue("UpdateKeySuffix", "Info", &t.suffix) ||
      t.prefix.empty() || t.suffix.empty())
    return false;
  texts = std::move(t);
  return true;
}

std::string ComputeUpdateKey(const std::string& versionText, const UpdateKeyTexts& texts) {
  HashRequest r;
  r.algorithm = kHashMd5;
  r.source = kHashFromText;
  r.outputForm = kHashLower;
  // The server gets the same order: version text, prefix, suffix, with no separators.
  r.input = versionText + texts.prefix + texts.suffix;
  std::string key;
  ComputeHash(r, key);
  return key;
}

std::string BuildUpdateQueryAddress(const std::string& queryUrl, const std::string& versionText,
                                    const std::string& key) {
  return queryUrl + "?version=" + versionText + "&key=" + key;
}

int UpdateStatusFromAnswer(const std::string& body) {
  // Compares only the first n characters, so "ok\n" or "UPDATE 2" match; a body shorter than the
  // word matches nothing.
  auto startsWith = [&](const char* word, size_t n) {
    return body.size() >= n && EqualsIgnoringCase(std::string_view(body).substr(0, n), word);
  };
  // OK is tested first, so an answer such as "OKUPDATE" counts as up to date.
  if (startsWith("OK", 2)) return kUpToDate;
  if (startsWith("UPDATE", 6)) return kNewerVersion;
  return kUpdateUndetermined;
}

int RunUpdateCheck(const std::string& queryUrl, const std::string& versionText, const UpdateKeyTexts& texts,
                   const std::string& trustedCertificates) {
  CxDownloaderWithInternetExplorer downloader;
  CxHttpHeaders headers;
  const std::string address = BuildUpdateQueryAddress(queryUrl, versionText, ComputeUpdateKey(versionText, texts));
  downloader.keepInMemory = true;
  downloader.maxAttempts = 1;
  downloader.trustedCertificates = trustedCertificates;
  // The check runs before the first window: it must end quickly whatever the server does.
  downloader.connectTimeoutMs = kUpdateCheckConnectTimeoutMs;
  downloader.deadlineMs = kUpdateCheckDeadlineMs;
  downloader.maxBodyBytes = kUpdateCheckMaxAnswerBytes;
  // A failed download gives undetermined without any body being read.
  if (!downloader.Download(address, "GET", &headers)) return kUpdateUndetermined;
  return UpdateStatusFromAnswer(downloader.GetResponseText());
}

int CheckForUpdate(const std::string& queryUrl, const std::string& settingsPath) {
  UpdateKeyTexts texts;
  if (!LoadUpdateKeyTexts(settingsPath, texts)) return kUpdateUndetermined;
  return RunUpdateCheck(queryUrl, CVersionInfo().GetFileVersion(), texts);
}

}  // namespace orbitane
