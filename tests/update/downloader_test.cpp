// The downloader against real servers on 127.0.0.1 (HTTP, and HTTPS with a certificate the
// test makes), through the system's libcurl bound at run time.
#include "update/downloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/update/test_server.h"
#include "update/http_headers.h"
#include "update/internet_library.h"

namespace orbitane {
namespace {

namespace fs = std::filesystem;
using testing::TestServer;

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t CountOf(const std::string& text, const std::string& piece) {
  size_t n = 0;
  // The search resumes one byte after each hit, so overlapping hits count: "aa" occurs twice in
  // "aaa".
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

class Downloader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Requests to 127.0.0.1 go straight to the test server.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      unsetenv(name);
    // libcurl is bound once for the whole suite, and all tests share one server.
    ASSERT_TRUE(BindInternetLibrary());
    server_ = new TestServer;
    ASSERT_TRUE(server_->Start());
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    // The server is deleted first, then the library is unbound.
    UnbindInternetLibrary();
  }
  void SetUp() override {
    // The process id and test name keep the folder apart from other runs and other tests.
    dir_ = fs::temp_directory_path() /
           ("orbitane_dl_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Url(const std::string& path) const { return server_->Url(path); }
  // An existing, empty log file: the downloader only writes to one the user created.
  std::string MakeLog() {
    const auto path = (dir_ / "download.log").string();
    // Creates the empty file, since the downloader writes only to a log that already exists.
    std::ofstream(path).close();
    return path;
  }
  // A body fetched with a fresh downloader (server state queries).
  std::string Fetch(const std::string& path) {
    // A separate downloader, so the state of the one under test is left untouched; used to read
    // the server's hit counters and stored reports.
    CxDownloaderWithInternetExplorer d;
    d.keepInMemory = true;
    EXPECT_TRUE(d.Download(Url(path), "GET", nullptr)) << path;
    return d.GetResponseText();
  }

  static TestServer* server_;
  fs::path dir_;
};

TestServer* Downloader::server_ = nullptr;

TEST_F(Downloader, InMemoryAndFileWithCounters) {
  // Body kept in memory and written to a file in the same request; "hello world" is 11 bytes, seen
  // by bytesReceived, the progress counter and the length output alike.
  CxDownloaderWithInternetExplorer d;
  volatile uint32_t progress = 0;
  uint32_t contentLength = 0;
  d.keepInMemory = true;
  d.progressCounter = &progress;
  d.contentLengthOut = &contentLength;
  d.destinationFile = (dir_ / "hello.txt").string();
  ASSERT_TRUE(d.Download(Url("/hello"), "GET", nullptr));
  EXPECT_EQ(d.GetResponseText(), "hello world");
  EXPECT_EQ(d.statusCode, 200u);
  EXPECT_EQ(d.bytesReceived, 11u);
  EXPECT_EQ(progress, 11u);
  EXPECT_EQ(contentLength, 11u);
  EXPECT_EQ(ReadFile(d.destinationFile), "hello world");
  // The in-memory answer starts with the raw header block.
  EXPECT_EQ(d.bodyOffset, d.responseHeaders.size());
  EXPECT_EQ(d.responseHeaders.rfind("HTTP/1.0 200", 0), 0u);
  EXPECT_EQ(d.responseHeaders.substr(d.responseHeaders.size() - 4), "\r\n\r\n");
  EXPECT_EQ(std::string(d.data.begin(), d.data.begin() + d.bodyOffset), d.responseHeaders);
  EXPECT_NE(d.requestHeaders.find("GET /hello HTTP/1.1\r\n"), std::string::npos);
}

TEST_F(Downloader, SendsAgentPathQueryAndHeaderList) {
  CxDownloaderWithInternetExplorer d;
  d.keepInMemory = true;
  CxHttpHeaders headers;
  headers.Add("x-test", "one");
  ASSERT_TRUE(d.Download(Url("/echo?a=1&b=c"), "GET", &headers));
  const std::string echoed = d.GetResponseText();
  EXPECT_EQ(echoed.rfind("GET /echo?a=1&b=c HTTP/1.1\r\n", 0), 0u) << echoed;
  EXPECT_NE(echoed.find("x-test: one"), std::string::npos) << echoed;
  EXPECT_NE(echoed.find("User-Agent: " + UserAgent() + "\n"), std::string::npos) << echoed;
  // The agent string ends with "; Tarvelle)", and the echoed request must carry it as its
  // User-Agent.
  EXPECT_NE(UserAgent().find("; Tarvelle)"), std::string::npos);
  EXPECT_NE(echoed.find("Pragma: no-cache"), std::string::npos) << echoed;
}

TEST_F(Downloader, RedirectsFollowedUnlessAskedNotTo) {
  CxDownloaderWithInternetExplorer d;
  d.keepInMemory = true;
  ASSERT_TRUE(d.Download(Url("/redirect"), "GET", nullptr));
  EXPECT_EQ(d.GetResponseText(), "hello world");
  EXPECT_EQ(d.statusCode, 200u);
  // The headers of the redirect answer are not kept; only those of the final answer are.
  EXPECT_EQ(d.responseHeaders.rfind("HTTP/1.0 200", 0), 0u);  // the final answer's headers only

  // The same downloader is reused with redirects turned off, so the 302 answer and its body are
  // returned as they are.
  d.extraRequestFlags = CxDownloaderWithInternetExplorer::kFlagNoAutoRedirect;
  ASSERT_TRUE(d.Download(Url("/redirect"), "GET", nullptr));
  EXPECT_EQ(d.statusCode, 302u);
  EXPECT_EQ(d.GetResponseText(), "moved");
}

// Limits hold against servers that never answer, drip, or send more than asked for; a
// redirect status that was not followed is no answer, unless redirects were not wanted.
TEST_F(Downloader, LimitsAndFinalStatusDecideTheOutcome) {
  struct Case {
    const char* what;
    std::string path;
    uint32_t deadlineMs;
    uint64_t maxBodyBytes;
    uint32_t flags;
    bool ok;
  };
  // 1 << 20 is a 1 MiB cap. "/hello" sends 11 bytes, so a cap of 11 passes and a cap of 10 fails.
  const Case cases[] = {
      {"never answers", "/hang", 1000, 1 << 20, 0, false},
      {"drips", "/drip", 1500, 1 << 20, 0, false},
      {"300 MB over a 1 MiB cap", "/huge", 60000, 1 << 20, 0, false},
      {"302 without Location", "/nolocation?status=302", 10000, 1 << 20, 0, false},
      {"302 without Location, redirects not wanted", "/nolocation?status=302", 10000, 1 << 20,
       CxDownloaderWithInternetExplorer::kFlagNoAutoRedirect, true},
      {"answer within the limits", "/hello", 10000, 11, 0, true},
      {"answer one byte over the cap", "/hello", 10000, 10, 0, false},
  };
  for (const Case& c : cases) {
    CxDownloaderWithInternetExplorer d;
    d.keepInMemory = true;
    d.deadlineMs = c.deadlineMs;
    d.maxBodyBytes = c.maxBodyBytes;
    d.extraRequestFlags = c.flags;
    // Timed so that a failure is known to come from the deadline, not from the server finishing.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(d.Download(Url(c.path), "GET", nullptr), c.ok) << c.what;
    // Well before the servers would end (minutes): the deadline ended the request.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(50)) << c.what;
    // Even a failed request never counts more bytes than the cap.
    EXPECT_LE(d.bytesReceived, c.maxBodyBytes) << c.what;
  }
}

TEST_F(Downloader, PostSendsItsBody) {
  CxDownloaderWithInternetExplorer d;
  d.keepInMemory = true;
  // Non-ASCII bytes, which must arrive unchanged after the request line the server echoes.
  const std::string body = "a=1&b=\xC3\xA9";
  d.postData = reinterpret_cast<const uint8_t*>(body.data());
  d.postDataLength = static_cast<uint32_t>(body.size());
  ASSERT_TRUE(d.Download(Url("/echo-post"), "POST", nullptr));
  EXPECT_EQ(d.GetResponseText(), "POST /echo-post HTTP/1.1\r\n" + body);
}

TEST_F(Downloader, BadUrlIsLogged) {
  CxDownloaderWithInternetExplorer d;
  d.logFile = MakeLog();
  EXPECT_FALSE(d.Download("no-scheme/path", "GET", nullptr));
  const std::string log = ReadFile(d.logFile);
  // Each log entry opens with a line of 79 '=' signs, then a "New query" block naming the method
  // and URL.
  EXPECT_EQ(log.rfind(std::string(79, '=') + "\r\n", 0), 0u) << log;
  EXPECT_NE(log.find(" : New query:\r\nGET no-scheme/path\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nBad URL\r\n"), std::string::npos) << log;
}

// A log path whose file is absent is never created, whether the download fails or succeeds.
TEST_F(Downloader, NoLogUnlessTheFileExists) {
  CxDownloaderWithInternetExplorer d;
  d.logFile = (dir_ / "absent.log").string();
  d.keepInMemory = true;
  EXPECT_FALSE(d.Download("no-scheme", "GET", nullptr));
  EXPECT_TRUE(d.Download(Url("/hello"), "GET", nullptr));
  EXPECT_FALSE(fs::exists(d.logFile));
}

TEST_F(Downloader, WrongLengthDeletesTheDestination) {
  {
    // The server announces 100 bytes and sends 10.
    CxDownloaderWithInternetExplorer d;
    d.destinationFile = (dir_ / "short.bin").string();
    d.logFile = MakeLog();
    // The body ends short of the announced length: the read fails, is logged, and the partial file
    // is deleted.
    EXPECT_FALSE(d.Download(Url("/short"), "GET", nullptr));
    EXPECT_FALSE(fs::exists(d.destinationFile));
    EXPECT_NE(ReadFile(d.logFile).find("Failed in call to InternetReadFile, Error:"), std::string::npos);
  }
  {
    // A length header of the caller's choice that disagrees with the body.
    CxDownloaderWithInternetExplorer d;
    d.destinationFile = (dir_ / "x.bin").string();
    // The caller names X-Length as the length header; its value disagrees with the body, so the
    // download fails and the file is deleted.
    d.lengthHeaderName = "X-Length";
    EXPECT_FALSE(d.Download(Url("/xlength"), "GET", nullptr));
    EXPECT_FALSE(fs::exists(d.destinationFile));
    d.lengthHeaderName.clear();
    // Without that header name the 3-byte body "abc" is accepted; an expectedSize of 4 then makes
    // the same download fail.
    EXPECT_TRUE(d.Download(Url("/xlength"), "GET", nullptr));
    EXPECT_EQ(ReadFile(d.destinationFile), "abc");
    d.expectedSize = 4;
    EXPECT_FALSE(d.Download(Url("/xlength"), "GET", nullptr));
  }
}

TEST_F(Downloader, UnwritableDestinationIsLogged) {
  CxDownloaderWithInternetExplorer d;
  d.logFile = MakeLog();
  // The folder does not exist, so the file cannot be opened, and the failure is logged with its
  // path.
  d.destinationFile = (dir_ / "no-such-dir" / "f.bin").string();
  EXPECT_FALSE(d.Download(Url("/hello"), "GET", nullptr));
  EXPECT_NE(ReadFile(d.logFile).find("Can't write to file " + d.destinationFile + "\r\n"), std::string::npos);
}

TEST_F(Downloader, ThreeAttemptsThreeEntries) {
  CxDownloaderWithInternetExplorer d;
  d.logFile = MakeLog();
  d.keepInMemory = true;
  // A 404 is tried three times: the server counts three hits, and the log holds one "New query"
  // block and three attempt entries numbered 1/3 to 3/3.
  d.maxAttempts = 3;
  d.title = "Three";
  EXPECT_FALSE(d.Download(Url("/notfound/three"), "GET", nullptr));
  EXPECT_EQ(d.attempt, 3u);
  EXPECT_EQ(d.statusCode, 404u);
  EXPECT_EQ(Fetch("/hits?path=/notfound/three"), "3");
  const std::string log = ReadFile(d.logFile);
  for (const char* a : {"1/3", "2/3", "3/3"})
    EXPECT_EQ(CountOf(log, "\r\n-- Sending no " + std::string(a) + "\r\n[Request]\r\n"), 1u) << a << log;
  EXPECT_EQ(CountOf(log, std::string(79, '-') + "\r\n-- Three\r\n-- Download starting from " + ComputerName() + " on "),
            3u);
  EXPECT_EQ(CountOf(log, "\r\n\r\n[Response]\r\nHTTP/1.0 404"), 3u);
  EXPECT_EQ(CountOf(log, "missing\r\n\r\nDownload failed in "), 3u);
  EXPECT_EQ(CountOf(log, " : New query:\r\n"), 1u);
}

TEST_F(Downloader, SuccessfulEntryAndTruncatedBody) {
  CxDownloaderWithInternetExplorer d;
  d.logFile = MakeLog();
  d.keepInMemory = true;
  // Only the first 5 of the 11 body bytes are logged, followed by a note; with the default attempt
  // count no "Sending no" line is written.
  d.maxLoggedBody = 5;
  ASSERT_TRUE(d.Download(Url("/hello"), "GET", nullptr));
  const std::string log = ReadFile(d.logFile);
  EXPECT_NE(log.find("\r\n\r\nhello\r\n[answer body truncated to 5 of 11 bytes]\r\n\r\nDownload successfull in "),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Sending no"), std::string::npos);
}

TEST_F(Downloader, RetriesAfter500WithinTheBudget) {
  CxDownloaderWithInternetExplorer d;
  d.keepInMemory = true;
  // Two resends after a 500. "once" fails a single time and succeeds on the second request (2
  // hits); "always" gets 1 + 2 = 3 requests and then fails with status 500.
  d.retriesOn500 = 2;
  ASSERT_TRUE(d.Download(Url("/flaky500/once?n=1"), "GET", nullptr));
  EXPECT_EQ(d.GetResponseText(), "recovered");
  EXPECT_EQ(Fetch("/hits?path=/flaky500/once"), "2");

  // The budget runs out: one request and two resends, then the 500 answer fails.
  EXPECT_FALSE(d.Download(Url("/flaky500/always?n=100"), "GET", nullptr));
  EXPECT_EQ(d.statusCode, 500u);
  EXPECT_EQ(Fetch("/hits?path=/flaky500/always"), "3");
}

TEST_F(Downloader, CrcChecks) {
  constexpr uint32_t kCrc = 0xDFBFB454;  // of the server's /crc body, computed independently
  CxDownloaderWithInternetExplorer d;
  // The X-Crc header must equal expectedCrc; when it differs, the download fails and the file is
  // deleted.
  d.crcHeaderName = "X-Crc";
  d.expectedCrc = kCrc;
  d.destinationFile = (dir_ / "crc.bin").string();
  EXPECT_TRUE(d.Download(Url("/crc"), "GET", nullptr));
  EXPECT_EQ(fs::file_size(d.destinationFile), 1000u);
  // The header disagrees with the expected value.
  EXPECT_FALSE(d.Download(Url("/crc?wrong=1"), "GET", nullptr));
  EXPECT_FALSE(fs::exists(d.destinationFile));
  // The body disagrees with the expected value.
  d.crcHeaderName.clear();
  d.expectedCrc = kCrc ^ 0x10;
  EXPECT_FALSE(d.Download(Url("/crc"), "GET", nullptr));
}

TEST_F(Downloader, CompletionCheckHasTheLastWord) {
  CxDownloaderWithInternetExplorer d;
  d.keepInMemory = true;
  d.completionCheckData = 7;
  // Runs after the transfer with the downloader and completionCheckData; a false result fails a
  // download that otherwise succeeded.
  d.completionCheck = [](CxDownloaderWithInternetExplorer* self, uint32_t value) {
    return value == 7 && self->GetResponseText() == "hello world";
  };
  EXPECT_TRUE(d.Download(Url("/hello"), "GET", nullptr));
  d.completionCheckData = 8;
  EXPECT_FALSE(d.Download(Url("/hello"), "GET", nullptr));
}

// Receives notifications; optionally sets the stop flag at the first data chunk, or answers
// a login request.
class Receiver : public DownloadNotifyTarget {
 public:
  // The message numbers are the ones each test assigns to the downloader; each notification
  // arrives as its own object, handed over by unique_ptr.
  void PostDownloadMessage(uint32_t message, CxDownloaderWithInternetExplorer*,
                           std::unique_ptr<DownloadNotification> record) override {
    messages.push_back(message);
    if (message == 3) {
      dataBytes += record->count;
      // Raising the stop flag at the first chunk lets a test stop the transfer while the body is
      // arriving.
      if (stopAtFirstData != nullptr) *stopAtFirstData = 1;
    }
    if (message == 4) finishedUserValue = record->userValue;
    if (message == 2) responseHeaders.assign(record->data.begin(), record->data.end());
  }
  bool AskLogin(CxDownloaderWithInternetExplorer*, long status, std::string& user, std::string& password) override {
    ++loginRequests;
    lastLoginStatus = status;
    if (!giveLogin) return false;
    user = "user";
    // A wrong password first, then the right one, so the downloader must ask a second time.
    password = loginRequests == 1 ? "wrong" : "pass";
    return true;
  }

  std::vector<uint32_t> messages;
  uint32_t dataBytes = 0;
  uint32_t finishedUserValue = 0;
  std::string responseHeaders;
  volatile char* stopAtFirstData = nullptr;
  bool giveLogin = false;
  int loginRequests = 0;
  long lastLoginStatus = 0;
};

TEST_F(Downloader, NotificationsCarryCopies) {
  Receiver r;
  CxDownloaderWithInternetExplorer d;
  d.notifyWindow = &r;
  d.requestHeadersMessage = 1;
  d.responseHeadersMessage = 2;
  d.dataMessage = 3;
  d.finishedMessage = 4;
  d.userValue = 42;
  ASSERT_TRUE(d.Download(Url("/hello"), "GET", nullptr));
  // Request headers come first and response headers second, finished comes last, and data chunks
  // come in between, adding up to the 11 body bytes.
  ASSERT_GE(r.messages.size(), 4u);
  EXPECT_EQ(r.messages.front(), 1u);
  EXPECT_EQ(r.messages[1], 2u);
  EXPECT_EQ(r.messages.back(), 4u);
  EXPECT_EQ(r.dataBytes, 11u);
  EXPECT_EQ(r.finishedUserValue, 42u);
  EXPECT_EQ(r.responseHeaders, d.responseHeaders);
}

TEST_F(Downloader, StopFlag) {
  // A flag already raised fails the download before anything arrives, and the log records the
  // stop.
  volatile char stop = 1;
  {
    CxDownloaderWithInternetExplorer d;
    d.stopFlag = &stop;
    d.logFile = MakeLog();
    EXPECT_FALSE(d.Download(Url("/hello"), "GET", nullptr));
    EXPECT_NE(ReadFile(d.logFile).find("\r\n>> Stopped <<\r\n"), std::string::npos);
  }
  {
    // Raised while the body arrives: the attempt ends early and the file goes.
    stop = 0;
    Receiver r;
    r.stopAtFirstData = &stop;
    CxDownloaderWithInternetExplorer d;
    d.stopFlag = &stop;
    d.notifyWindow = &r;
    d.dataMessage = 3;
    // Three attempts are allowed, yet the stop ends the download without a retry: fewer than 25
    // chunks of 16 KiB arrive, and the partial file is removed.
    d.maxAttempts = 3;
    d.destinationFile = (dir_ / "big.bin").string();
    EXPECT_FALSE(d.Download(Url("/big"), "GET", nullptr));
    EXPECT_LT(d.bytesReceived, 25u * 16384u);
    EXPECT_FALSE(fs::exists(d.destinationFile));
  }
}

TEST_F(Downloader, LoginIsAskedAndRetried) {
  {
    // Without a window nobody is asked: no retry.
    CxDownloaderWithInternetExplorer d;
    d.keepInMemory = true;
    EXPECT_FALSE(d.Download(Url("/auth"), "GET", nullptr));
    // The 401 answer stays the final status.
    EXPECT_EQ(d.statusCode, 401u);
  }
  Receiver r;
  r.giveLogin = true;
  CxDownloaderWithInternetExplorer d;
  d.keepInMemory = true;
  d.notifyWindow = &r;
  d.logFile = MakeLog();
  ASSERT_TRUE(d.Download(Url("/auth"), "GET", nullptr));
  EXPECT_EQ(d.GetResponseText(), "secret");
  EXPECT_EQ(r.loginRequests, 2);  // a wrong password first, asked again
  EXPECT_EQ(r.lastLoginStatus, 401);
  // The login sent is not written in the log.
  const std::string log = ReadFile(d.logFile);
  // The Authorization header is masked in the log, and the encoded login string never appears.
  EXPECT_NE(log.find("Authorization: ***"), std::string::npos) << log;
  EXPECT_EQ(log.find("dXNlcjpwYXNz"), std::string::npos) << log;
}

TEST_F(Downloader, ErrorReportIsPosted) {
  CxDownloaderWithInternetExplorer d;
  // A failed download posts its log entry to this URL. The server's /reports answer starts with
  // the report count, and the caller's Authorization value must not appear in it.
  d.errorReportUrl = Url("/report");
  d.title = "Report me";
  CxHttpHeaders headers;
  headers.Add("Authorization", "Basic c2VjcmV0");
  EXPECT_FALSE(d.Download(Url("/notfound/report"), "GET", &headers));
  const std::string reports = Fetch("/reports");
  EXPECT_EQ(reports.rfind("1\n" + std::string(79, '-') + "\r\n-- Report me\r\n", 0), 0u) << reports;
  EXPECT_NE(reports.find("GET /notfound/report HTTP/1.1\r\n"), std::string::npos) << reports;
  EXPECT_NE(reports.find("Download failed in "), std::string::npos) << reports;
  EXPECT_EQ(reports.find("c2VjcmV0"), std::string::npos) << reports;
}

TEST_F(Downloader, Https) {
  const std::string dir = dir_.string() + "/";
  ASSERT_TRUE(testing::MakeSelfSignedCertificate(dir));
  TestServer secure;
  ASSERT_TRUE(secure.Start(dir + "cert.pem", dir + "key.pem"));
  {
    // The test's own authority is trusted: the certificate and its address are checked.
    CxDownloaderWithInternetExplorer d;
    d.keepInMemory = true;
    // The test's self-signed certificate is given as the trusted authority, so the connection is
    // accepted.
    d.trustedCertificates = dir + "cert.pem";
    ASSERT_TRUE(d.Download(secure.Url("/hello"), "GET", nullptr));
    EXPECT_EQ(d.GetResponseText(), "hello world");
  }
  {
    // A certificate the system does not trust is refused.
    CxDownloaderWithInternetExplorer d;
    d.keepInMemory = true;
    d.logFile = MakeLog();
    EXPECT_FALSE(d.Download(secure.Url("/hello"), "GET", nullptr));
    // Without it, sending the request fails, and the libcurl error code is logged.
    EXPECT_NE(ReadFile(d.logFile).find("Failed in call to HttpSendRequest, Error:60"), std::string::npos);
  }
  {
    // Plain HTTP to the TLS port fails too (no silent downgrade to anything).
    CxDownloaderWithInternetExplorer d;
    // A plain HTTP request to the TLS port fails as well.
    EXPECT_FALSE(d.Download("http://127.0.0.1:" + std::to_string(secure.port()) + "/hello", "GET", nullptr));
  }
}

TEST_F(Downloader, ConcurrentRequestsKeepLogEntriesWhole) {
  const std::string log = MakeLog();
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  std::atomic<int> succeeded{0};
  for (int i = 0; i < kThreads; ++i) {
    // Four threads, each with its own downloader, write to the same log file at the same time.
    threads.emplace_back([&, i] {
      CxDownloaderWithInternetExplorer d;
      d.keepInMemory = true;
      d.logFile = log;
      d.title = "T" + std::to_string(i);
      if (d.Download(Url("/hello"), "GET", nullptr)) ++succeeded;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(succeeded, kThreads);
  // Every entry runs from its title to its closing line with no other entry inside it.
  const std::string text = ReadFile(log);
  for (int i = 0; i < kThreads; ++i) {
    const size_t begin = text.find("-- T" + std::to_string(i) + "\r\n");
    ASSERT_NE(begin, std::string::npos) << text;
    // Each entry is cut from its title to its closing line; a whole entry holds exactly one
    // request and one body.
    const size_t end = text.find("Download successfull in ", begin);
    ASSERT_NE(end, std::string::npos);
    const std::string entry = text.substr(begin, end - begin);
    EXPECT_EQ(CountOf(entry, "[Request]"), 1u) << entry;
    EXPECT_EQ(CountOf(entry, "hello world"), 1u) << entry;
  }
}

TEST_F(Downloader, MissingLibraryFailsEveryRequest) {
  // A failed bind leaves no library bound, so even a good request fails; binding the default again
  // is needed both for the next request and for the later tests of the suite.
  EXPECT_FALSE(BindInternetLibrary("libno-such-library.so.9"));
  CxDownloaderWithInternetExplorer d;
  d.keepInMemory = true;
  EXPECT_FALSE(d.Download(Url("/hello"), "GET", nullptr));
  ASSERT_TRUE(BindInternetLibrary());
  EXPECT_TRUE(d.Download(Url("/hello"), "GET", nullptr));
}

}  // namespace
}  // namespace orbitane
