/*
 * Tests the desktop versions of links, sharing, rumble and adverts without starting a browser, a
 * mail program or a motor. Address mapping and mail encoding are tried first as plain functions,
 * then through DesktopSystem, whose opener and clipboard are lambdas that record what they get or
 * report failure. The other result read back is platform::Log: refusals, failures and advert
 * requests are expected there as lines in the order of the calls. Each test that logs makes its
 * own Log, so the line counts start from zero.
 */
#include <gtest/gtest.h>

#include "engine/services/desktop_links.h"
#include "engine/services/desktop_services.h"
#include "platform/log.h"

namespace {

using engine::services::DesktopAddress;
using engine::services::DesktopSystem;
using engine::services::MailDraft;
using engine::services::StoreWebPages;

const StoreWebPages kPages{"https://store.example/apps/details?id=", "https://apps.example/app/id"};

TEST(DesktopLinks, WebMailAndStoreAddressesAreOpenedAndNothingElse) {
  struct Case {
    const char* url;
    const char* opened;  // nullptr: refused
  };
  // Accepted web addresses must come back byte for byte, capitals included, while store links keep
  // nothing but the identifier: "&referrer=x" and "?mt=8" are dropped. The identifier of an
  // itms-apps link may stand in the path or in the query.
  const Case cases[] = {
      // Web and mail addresses go out as they are.
      {"https://example.org/page?a=1", "https://example.org/page?a=1"},
      {"http://example.org/", "http://example.org/"},
      {"HTTPS://Example.org/", "HTTPS://Example.org/"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
      // Store deep links become the store's web page for the same identifier.
      {"market://details?id=com.example.game",
       "https://store.example/apps/details?id=com.example.game"},
      {"market://details?id=com.example.game&referrer=x",
       "https://store.example/apps/details?id=com.example.game"},
      {"itms-apps://apps.apple.com/app/id123456789", "https://apps.example/app/id123456789"},
      {"itms-apps://itunes.apple.com/us/app/some-game/id42?mt=8", "https://apps.example/app/id42"},
      {"itms-apps://itunes.apple.com/app?id=77", "https://apps.example/app/id77"},
      // A store link with no identifier, or one that would change what the page address says.
      {"market://details?id=", nullptr},
      {"market://details", nullptr},
      {"market://search?q=game", nullptr},
      {"market://details?id=com.x/../../evil", nullptr},
      {"market://details?id=a%2Fb", nullptr},
      {"itms-apps://apps.apple.com/app/", nullptr},
      // Anything that runs or reads something on this machine, and malformed addresses.
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"ftp://example.org/", nullptr},
      {"steam://run/1", nullptr},
      {"/usr/bin/xterm", nullptr},
      {"", nullptr},
      {"https:", nullptr},
      {"https://", nullptr},
      {"https://example.org/a b", nullptr},
      {"https://example.org/\n--flag", nullptr},
  };
  for (const Case& c : cases) {
    auto got = DesktopAddress(c.url, kPages);
    if (c.opened) {
      // Has to be an ASSERT, since the next line dereferences the optional.
      ASSERT_TRUE(got.has_value()) << c.url;
      EXPECT_EQ(*got, c.opened) << c.url;
    } else {
      EXPECT_FALSE(got.has_value()) << c.url << " -> " << got.value_or("");
    }
  }
}

TEST(DesktopLinks, AShareIsAMailDraftWithItsTextPercentEncoded) {
  // The "&" between subject and body stays bare, while one inside the text becomes %26, so shared
  // text cannot begin a new mail field. A space turns into %20 rather than "+", which a mailto
  // address would take literally.
  EXPECT_EQ(MailDraft("Carnival Escape", "Can you escape? https://x.example/a?b=c&d=e #1\nok"),
            "mailto:?subject=Carnival%20Escape&body=Can%20you%20escape%3F%20https%3A%2F%2F"
            "x.example%2Fa%3Fb%3Dc%26d%3De%20%231%0Aok");
  // Bytes beyond ASCII (accents in a translated text) are encoded byte by byte.
  EXPECT_EQ(engine::services::PercentEncode("é+~"), "%C3%A9%2B~");
}

TEST(DesktopSystem, OpensTheMappedAddressAndLogsARefusal) {
  platform::Log log;
  std::vector<std::string> opened, clipboard;
  // The first lambda stands for opening an address and the second for filling the clipboard; true
  // means it worked. Both capture vectors declared before the system, which therefore outlive it.
  DesktopSystem system(
      log, kPages,
      [&](const std::string& a) {
        opened.push_back(a);
        return true;
      },
      [&](const std::string& t) {
        clipboard.push_back(t);
        return true;
      });
  system.OpenURL("market://details?id=com.example.game");
  system.OpenURL("file:///etc/passwd");
  // One address opened and one line logged after two calls: the refused address never reaches the
  // opener, and a successful open logs nothing.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://store.example/apps/details?id=com.example.game");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("refused to open \"file:///etc/passwd\""), std::string::npos);

  // Sharing does two things: it opens a mail draft with subject and text, and it copies the text
  // alone to the clipboard.
  system.Share("Subject", "Play this");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "mailto:?subject=Subject&body=Play%20this");
  EXPECT_EQ(clipboard, std::vector<std::string>{"Play this"});
}

TEST(DesktopSystem, AFailedOpenIsLoggedNotHidden) {
  platform::Log log;
  DesktopSystem system(
      log, kPages, [](const std::string&) { return false; },
      [](const std::string&) { return false; });
  system.OpenURL("https://example.org/");
  system.Share("s", "t");
  // One line comes from OpenURL and two from Share, the clipboard's before the draft's. A failed
  // copy therefore does not keep the draft from being tried.
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].rfind("services: could not open https://example.org/", 0), 0u);
  EXPECT_EQ(log.Lines()[1].rfind("services: clipboard", 0), 0u);
  EXPECT_EQ(log.Lines()[2].rfind("services: could not open a mail draft", 0), 0u);
}

TEST(DesktopHaptics, ASelectionIsShortAndLightAWarningLongAndStrong) {
  // RumbleFor only looks up strengths and a duration, so no controller is needed. The checks
  // compare the two patterns and bound their lengths, which leaves room to tune the exact values.
  auto selection = engine::services::RumbleFor(platform::HapticType::Selection);
  auto warning = engine::services::RumbleFor(platform::HapticType::Warning);
  EXPECT_LT(selection.milliseconds, 100u);
  EXPECT_GE(warning.milliseconds, 300u);
  EXPECT_LT(selection.highFrequency, warning.highFrequency);
  EXPECT_LT(selection.lowFrequency, warning.lowFrequency);
}

TEST(DesktopAdverts, EveryRequestIsLoggedAndNothingIsShown) {
  platform::Log log;
  engine::services::DesktopAdverts adverts(log);
  adverts.Initialize("1234567", false);
  adverts.ShowInterstitial();
  adverts.ShowInterstitial();
  // Three calls, three lines: the second request is logged again rather than swallowed as a
  // repeat.
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_NE(log.Lines()[0].find("game 1234567"), std::string::npos);
  EXPECT_NE(log.Lines()[1].find("interstitial not shown"), std::string::npos);
}

}  // namespace
