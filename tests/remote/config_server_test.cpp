/*
 * Checks the text functions behind the remote configuration without any network: turning a launch
 * value into the address to ask, cutting a received body into lines, and encoding text for store
 * links. Most tests walk a table of inputs, so a new rule usually means a new row. The address
 * tests also pin which source wins, since a launch value takes the place of the server fixed at
 * build time.
 */
#include "remote/config_server.h"

#include <gtest/gtest.h>

#include "build_settings.h"
#include "remote/config_lines.h"
#include "remote/store_links.h"

namespace {

TEST(ConfigServer, AcceptsOnlySchemeHostAndAnOptionalPort) {
  struct Case {
    const char* given;
    // The fixed path is appended to whatever origin was accepted, so a given value may carry no
    // path, query or user part of its own.
    const char* url;  // nullptr: refused
  } cases[] = {
      {"http://127.0.0.1", "http://127.0.0.1/Android/TumboVivuriz8/config.php"},
      {"https://config.example.org:8443",
       "https://config.example.org:8443/Android/TumboVivuriz8/config.php"},
      {"HTTP://127.0.0.1:8080", "http://127.0.0.1:8080/Android/TumboVivuriz8/config.php"},
      {"http://[::1]:8080", "http://[::1]:8080/Android/TumboVivuriz8/config.php"},
      {"http://[::1]", "http://[::1]/Android/TumboVivuriz8/config.php"},
      {"ftp://127.0.0.1", nullptr},
      {"file:///etc", nullptr},
      {"127.0.0.1:8080", nullptr},
      {"http://", nullptr},
      {"http://:8080", nullptr},
      {"http://host:", nullptr},
      {"http://host:0", nullptr},
      {"http://host:65536", nullptr},
      {"http://host:80a", nullptr},
      {"http://host:+80", nullptr},
      {"http://host/path", nullptr},
      {"http://user@host", nullptr},
      {"http://host?x", nullptr},
      {"http://ho st", nullptr},
      {"http://[::1", nullptr},
      {"http://[]", nullptr},
      {"http://[::1]x", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    std::string error;
    auto server = remote::ParseConfigServer(c.given, error);
    if (c.url) {
      ASSERT_TRUE(server) << error;
      EXPECT_EQ(server->Url(), c.url);
    } else {
      EXPECT_FALSE(server);
      // The refusal has to quote the value exactly as given; for the empty input that means a bare
      // pair of quotes.
      EXPECT_NE(error.find(std::string("\"") + c.given + "\""), std::string::npos) << error;
    }
  }
}

// An empty value means none was given, although ParseConfigServer refuses the same empty text.
TEST(ConfigServer, WithoutALaunchValueTheBuildsOwnServerIsAsked) {
  std::string error;
  auto url = remote::ConfigEndpoint("", error);
  ASSERT_TRUE(url);
  EXPECT_EQ(*url,
            remote::BuildEndpoint(build_settings::kConfigScheme, build_settings::kConfigHost));
}

TEST(ConfigServer, ABuildWithoutAHostAsksTheServerThatServedThePage) {
  struct Case {
    const char* scheme;
    const char* host;
    const char* url;
  } cases[] = {
      {"http", "127.0.0.1", "http://127.0.0.1/Android/TumboVivuriz8/config.php"},
      {"https", "cfg.example.org:8443",
       "https://cfg.example.org:8443/Android/TumboVivuriz8/config.php"},
      // Relative to the page: the same path on whichever host served it.
      {"http", "", "/Android/TumboVivuriz8/config.php"},
      {"https", "", "/Android/TumboVivuriz8/config.php"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(remote::BuildEndpoint(c.scheme, c.host), c.url) << c.scheme << " " << c.host;
}

TEST(ConfigServer, ALaunchValueReplacesSchemeHostAndPort) {
  std::string error;
  EXPECT_EQ(remote::ConfigEndpoint("https://Config.example_1.org:8443", error),
            "https://Config.example_1.org:8443/Android/TumboVivuriz8/config.php");
  // A refused launch value yields no address at all; it does not fall back to the build's own
  // server.
  EXPECT_EQ(remote::ConfigEndpoint("gopher://x", error), std::nullopt);
  EXPECT_EQ(error, "config server \"gopher://x\": the scheme must be http or https");
}

// A comment mark counts only as the first character of a piece: "#c" is dropped, while " #not
// either" and "x#y" survive whole. Pieces made of blanks are kept too, because only zero-length
// ones are dropped.
TEST(ConfigLines, CutsAtEveryLineEndDropsEmptyPiecesAndCommentsAndTrimsNothing) {
  using V = std::vector<std::string>;
  struct Case {
    const char* body;
    V lines;
  } cases[] = {
      {"", {}},
      {"\r\n\r\n\n\r", {}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\r\n\rb", {"a", "b"}},
      {" a \n  \n\t", {" a ", "  ", "\t"}},
      {"#c\n//c\n/ not a comment\n #not either\nx#y", {"/ not a comment", " #not either", "x#y"}},
      {"#\n//", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(remote::CutConfigLines(c.body), c.lines);
  }
}

TEST(StoreLinks, LettersDigitsDotsAndUnderscoresStandEverythingElseIsEncoded) {
  EXPECT_EQ(remote::PercentEncode("com.Example_2.app"), "com.Example_2.app");
  EXPECT_EQ(remote::PercentEncode("a b&c=d/e?f#g%h"), "a%20b%26c%3Dd%2Fe%3Ff%23g%25h");
  // Dash and tilde are encoded as well, stricter than the usual unreserved set for URLs.
  EXPECT_EQ(remote::PercentEncode("-~\"\n"), "%2D%7E%22%0A");
  // Encoding goes byte by byte, so one two-byte UTF-8 letter becomes two escapes.
  EXPECT_EQ(remote::PercentEncode("\xC3\xA9"), "%C3%A9");
  EXPECT_EQ(remote::AndroidStoreLink("x&y"), "market://details?id=x%26y");
  EXPECT_EQ(remote::AndroidStoreLink(""), "market://details?id=");
}

}  // namespace
