/*
 * These tests cover the update check. They check how an answer body maps to a status, how the key
 * and the query address are built, and the results from live checks against the local Python
 * server. That server is started once for the fixture, after proxy variables are cleared and the
 * internet library is bound. Each live test gets its own temporary folder, and LastQuery asks the
 * server for the query string of the request it received just before.
 */
#include "update/update_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/update/test_server.h"
#include "update/downloader.h"
#include "update/internet_library.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;

const UpdateKeyTexts kTexts{"Qx7mK2pa", "482913507"};
// MD5 of "0.2.0.0Qx7mK2pa482913507", computed independently.
const char* const kKey = "bb974b3bbacba82c8bc84c89c9276837";

// Statuses are judged by the start of the body without regard to case: any "OK…" means up to date
// and any "UPDATE…" means a newer version. A leading blank, a truncated word or an empty body
// leaves the status undetermined.
TEST(UpdateCheck, StatusFromAnswer) {
  const struct {
    const char* body;
    int status;
  } cases[] = {
      {"OK", kUpToDate},          {"ok\r\n", kUpToDate},     {"OKAY", kUpToDate},      {"Ok", kUpToDate},
      {"UPDATE", kNewerVersion},  {"Update 0.3", kNewerVersion}, {"UPDAT", kUpdateUndetermined},
      {"O", kUpdateUndetermined}, {"", kUpdateUndetermined}, {" OK", kUpdateUndetermined},
  };
  for (const auto& c : cases) EXPECT_EQ(UpdateStatusFromAnswer(c.body), c.status) << c.body;
}

TEST(UpdateCheck, KeyAndAddress) {
  EXPECT_EQ(ComputeUpdateKey("0.2.0.0", kTexts), kKey);
  EXPECT_EQ(BuildUpdateQueryAddress("http://h/check.php", "0.2.0.0", kKey),
            std::string("http://h/check.php?version=0.2.0.0&key=") + kKey);
  // Without settings the address is only the query: the downloader refuses it.
  EXPECT_EQ(BuildUpdateQueryAddress("", "0.2.0.0", "k"), "?version=0.2.0.0&key=k");
}

class UpdateCheckLive : public ::testing::Test {
 protected:
  // Clearing both spellings of every proxy variable keeps a proxy set in the environment from
  // being used for requests to 127.0.0.1.
  static void SetUpTestSuite() {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      unsetenv(name);
    ASSERT_TRUE(BindInternetLibrary());
    server_ = new testing::TestServer;
    ASSERT_TRUE(server_->Start());
  }
  // Deleting the server runs Stop, which closes its input and waits for the process before the
  // library is unbound.
  static void TearDownTestSuite() {
    delete server_;
    UnbindInternetLibrary();
  }
  void SetUp() override {
    // The process id in the name keeps two runs of the test program from sharing or deleting each
    // other's folder.
    dir_ = fs::temp_directory_path() / ("orbitane_update_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A separate downloader kept in memory returns the body, which is the query the server last
  // received.
  std::string LastQuery() {
    CxDownloaderWithInternetExplorer d;
    d.keepInMemory = true;
    EXPECT_TRUE(d.Download(server_->Url("/lastquery"), "GET", nullptr));
    return d.GetResponseText();
  }

  static testing::TestServer* server_;
  fs::path dir_;
};

testing::TestServer* UpdateCheckLive::server_ = nullptr;

TEST_F(UpdateCheckLive, AnswersFromTheServer) {
  const struct {
    const char* answer;
    int status;
  } cases[] = {{"ok", kUpToDate},         {"okcrlf", kUpToDate},         {"okay", kUpToDate},
               {"Ok", kUpToDate},         {"update", kNewerVersion},     {"update03", kNewerVersion},
               {"updat", kUpdateUndetermined}, {"other", kUpdateUndetermined}, {"empty", kUpdateUndetermined}};
  for (const auto& c : cases) {
    EXPECT_EQ(RunUpdateCheck(server_->Url("/answer/") + c.answer, "0.2.0.0", kTexts), c.status) << c.answer;
    // Only the query part is recorded: the path, such as "/answer/ok", is not part of what is
    // compared.
    EXPECT_EQ(LastQuery(), std::string("version=0.2.0.0&key=") + kKey);
  }
  // Failures of every kind end in 0.
  EXPECT_EQ(RunUpdateCheck(server_->Url("/notfound"), "0.2.0.0", kTexts), kUpdateUndetermined);
  EXPECT_EQ(RunUpdateCheck("", "0.2.0.0", kTexts), kUpdateUndetermined);
  // A connection failure also ends in undetermined.
  EXPECT_EQ(RunUpdateCheck("http://127.0.0.1:1/check", "0.2.0.0", kTexts), kUpdateUndetermined);
}

TEST_F(UpdateCheckLive, SettingsFileAndRunningProgramVersion) {
  const auto ini = (dir_ / "Orbitane.ini").string();
  // No settings file: nothing is asked.
  EXPECT_EQ(CheckForUpdate(server_->Url("/answer/ok"), ini), kUpdateUndetermined);

  // This file has an address but no key texts, so no check is made even though the server would
  // answer.
  std::ofstream(ini) << "[Info]\nData=data/\nUrlCheckVersion1=" << server_->Url("/answer/update") << "\n";
  UpdateKeyTexts texts;
  EXPECT_FALSE(LoadUpdateKeyTexts(ini, texts));  // key texts missing
  EXPECT_EQ(CheckForUpdate(server_->Url("/answer/ok"), ini), kUpdateUndetermined);

  // The stream truncates the file, so this version holds only the two key texts.
  std::ofstream(ini) << "[Info]\nUpdateKeyPrefix=" << kTexts.prefix << "\nUpdateKeySuffix=" << kTexts.suffix << "\n";
  ASSERT_TRUE(LoadUpdateKeyTexts(ini, texts));
  EXPECT_EQ(texts.prefix, kTexts.prefix);
  EXPECT_EQ(texts.suffix, kTexts.suffix);
  // This test program carries the project's version resource, 0.2.0.0.
  EXPECT_EQ(CheckForUpdate(server_->Url("/answer/update"), ini), kNewerVersion);
  EXPECT_EQ(LastQuery(), std::string("version=0.2.0.0&key=") + kKey);
  // An empty address stays undetermined even when the key texts load.
  EXPECT_EQ(CheckForUpdate("", ini), kUpdateUndetermined);
}

// Servers that hang, drip, flood or redirect badly: the check always ends with status 0,
// within its deadline (the servers would go on for minutes).
TEST_F(UpdateCheckLive, HostileServersEndQuicklyWithStatusZero) {
  // The trailing slash is needed because MakeSelfSignedCertificate appends "key.pem" and
  // "cert.pem" to dir directly.
  const std::string dir = dir_.string() + "/";
  ASSERT_TRUE(testing::MakeSelfSignedCertificate(dir));
  testing::TestServer secure;
  ASSERT_TRUE(secure.Start(dir + "cert.pem", dir + "key.pem"));
  const struct {
    const char* what;
    std::string address;
  } cases[] = {
      {"accepts and never answers", server_->Url("/hang")},
      {"drips a byte every half second", server_->Url("/drip")},
      {"300 MB answer starting with OK", server_->Url("/huge")},
      {"302 without Location, body OK", server_->Url("/nolocation?status=302")},
      {"307 without Location, body OK", server_->Url("/nolocation?status=307")},
      {"https redirected to http", secure.Url("/tohttp?to=") + server_->Url("/answer/ok")},
  };
  // The deadline and a wide margin for a loaded machine; the servers would take minutes.
  const auto limit = std::chrono::milliseconds(kUpdateCheckDeadlineMs) + std::chrono::seconds(20);
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    // The certificate file is passed so the HTTPS server's self-signed certificate can be
    // verified. Each case is timed with the steady clock, so the limit is not affected by
    // wall-clock changes.
    EXPECT_EQ(RunUpdateCheck(c.address, "0.2.0.0", kTexts, dir + "cert.pem"), kUpdateUndetermined) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, limit) << c.what;
  }
  // The same https server's own answer is taken (the refusal above is the downgrade's).
  EXPECT_EQ(RunUpdateCheck(secure.Url("/answer/ok"), "0.2.0.0", kTexts, dir + "cert.pem"), kUpToDate);
}

}  // namespace
}  // namespace orbitane
