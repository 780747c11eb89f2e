// Header list, address splitting, user agent rule and body CRC: no server needed.
#include <gtest/gtest.h>

#include "update/body_crc.h"
#include "update/download_address.h"
#include "update/http_headers.h"
#include "update/internet_library.h"

namespace orbitane {
namespace {

// Parse canonicalizes header names whatever their case in the input: "content-length" is stored as
// "Content-Length", and GetNumber finds it with any capitalization.
TEST(HttpHeaders, ParseStatusLineAndHeaders) {
  CxHttpHeaders h;
  h.Parse("HTTP/1.1 200 OK\r\ncontent-length: 12\r\n\r\n");
  EXPECT_EQ(h.FirstLine(), "HTTP/1.1 200 OK");
  ASSERT_EQ(h.Headers().size(), 1u);
  EXPECT_EQ(h.Headers()[0].name, "Content-Length");
  EXPECT_EQ(h.Headers()[0].value, "12");
  uint64_t n = 0;
  EXPECT_TRUE(h.GetNumber("CONTENT-LENGTH", n, 10));
  EXPECT_EQ(n, 12u);

  // A request line is taken as the first line just like a status line. Blanks around names and
  // values are trimmed, only the first colon splits name from value, a line with no colon becomes
  // a name with an empty value, an empty name is dropped, and a last line without CRLF still
  // counts.
  h.Parse("GET / HTTP/1.1\r\n  X-Custom :  a: b  \r\nNoColon\r\n: empty name\r\nwww-authenticate: x");
  ASSERT_EQ(h.Headers().size(), 3u);
  EXPECT_EQ(h.Headers()[0].name, "X-Custom");
  EXPECT_EQ(h.Headers()[0].value, "a: b");
  EXPECT_EQ(h.Headers()[1].name, "NoColon");
  EXPECT_EQ(h.Headers()[1].value, "");
  EXPECT_EQ(h.Headers()[2].name, "WWW-Authenticate");  // standard spelling

  // Each Parse replaces what the previous one stored, so empty input leaves no first line and no
  // headers.
  h.Parse("");
  EXPECT_TRUE(h.Headers().empty());
  EXPECT_TRUE(h.FirstLine().empty());
}

// Names are matched without regard to case, and with duplicates the first added wins: "x-A" finds
// "0x1F", not "second".
TEST(HttpHeaders, ValuesAndNumbers) {
  CxHttpHeaders h;
  h.Add("X-A", "0x1F");
  h.Add("X-B", "017");
  h.Add("X-C", "12abc");
  h.Add("x-a", "second");
  std::string v = "stale";
  EXPECT_TRUE(h.GetValue("x-A", v));
  EXPECT_EQ(v, "0x1F");
  EXPECT_FALSE(h.GetValue("X-Missing", v));
  // A failed lookup also empties the output string, so the caller never sees "stale".
  EXPECT_TRUE(v.empty());
  uint64_t n = 0;
  // Base 0 takes the prefix from the text, as strtoul does: "0x1F" is 31 and "017" is octal 15.
  // Base 16 also accepts the "0x" prefix. Trailing characters such as "12abc" make the whole value
  // fail.
  EXPECT_TRUE(h.GetNumber("X-A", n, 0));
  EXPECT_EQ(n, 31u);
  EXPECT_TRUE(h.GetNumber("X-B", n, 0));
  EXPECT_EQ(n, 15u);
  EXPECT_TRUE(h.GetNumber("X-A", n, 16));
  EXPECT_EQ(n, 31u);
  EXPECT_FALSE(h.GetNumber("X-C", n, 10));
  EXPECT_FALSE(h.GetNumber("X-Missing", n, 10));
}

TEST(HttpHeaders, ToString) {
  CxHttpHeaders h;
  h.Add("host", "a");
  h.Add("Accept", "b");
  // Headers are joined by CRLF with no trailing CRLF, and names are canonicalized on Add as well.
  EXPECT_EQ(h.ToString(), "Host: a\r\nAccept: b");
  h.SetFirstLine("GET / HTTP/1.1");
  EXPECT_EQ(h.ToString(), "GET / HTTP/1.1\r\nHost: a\r\nAccept: b");
  h.Clear();
  EXPECT_EQ(h.ToString(), "");
}

TEST(DownloadAddress, Splitting) {
  const struct {
    const char* address;
    bool ok;
    const char* host;
    int port;
    const char* path;
    bool secure;
  } cases[] = {
      {"http://host", true, "host", 80, "/", false},
      {"https://host:8443/a?b=c", true, "host", 8443, "/a?b=c", true},
      {"HTTPS://Host/x", true, "Host", 443, "/x", true},
      {"http://127.0.0.1:8080", true, "127.0.0.1", 8080, "/", false},
      {"http://[::1]:81/p", true, "[::1]", 81, "/p", false},
      {"ftp://host/file", true, "host", 80, "/file", false},
      {"host/path", false, "", 0, "", false},
      {"?version=0.2.0.0&key=abc", false, "", 0, "", false},
      {"http://", false, "", 0, "", false},
      {"http://host:/", false, "", 0, "", false},
      {"http://host:99999/", false, "", 0, "", false},
      {"http://host:8x/", false, "", 0, "", false},
      {"http://user:pw@host/", false, "", 0, "", false},
  };
  // The scheme is matched without regard to case, and only https is secure with default port 443.
  // Any other scheme, even ftp, gets port 80. The host keeps its case and its IPv6 brackets, and a
  // missing path becomes "/". An absent scheme, empty host, empty or non-digit port, a port above
  // 65535, or user information makes the split fail, and for those cases only the return value is
  // checked.
  for (const auto& c : cases) {
    DownloadAddress a;
    ASSERT_EQ(SplitDownloadAddress(c.address, a), c.ok) << c.address;
    if (!c.ok) continue;
    EXPECT_EQ(a.host, c.host) << c.address;
    EXPECT_EQ(a.port, c.port) << c.address;
    EXPECT_EQ(a.path, c.path) << c.address;
    EXPECT_EQ(a.secure, c.secure) << c.address;
  }
}

// The product text goes just before the last ')': in "A (b) c (d) e" it lands inside "(d)". With
// no usable ')', as in "Agent", ")Agent" or an empty string, "; " and the product are appended at
// the end.
TEST(UserAgent, ProductInsertedBeforeTheLastParenthesis) {
  const struct {
    const char* system;
    const char* expected;
  } cases[] = {
      {"Mozilla/4.0 (compatible; MSIE 8.0)", "Mozilla/4.0 (compatible; MSIE 8.0; Tarvelle)"},
      {"A (b) c (d) e", "A (b) c (d; Tarvelle) e"},
      {"Agent", "Agent; Tarvelle"},
      {")Agent", ")Agent; Tarvelle"},
      {"", "; Tarvelle"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddProductToUserAgent(c.system), c.expected);
}

// Without initial or final inversion, a CRC that was never fed anything reads 0.
TEST(BodyCrc, MostSignificantBitFirstWithoutInversion) {
  BodyCrc crc;
  crc.Update("123456789", 9);
  EXPECT_EQ(crc.Value(), 0x89A1897Fu);
  BodyCrc empty;
  EXPECT_EQ(empty.Value(), 0u);
}

}  // namespace
}  // namespace orbitane
