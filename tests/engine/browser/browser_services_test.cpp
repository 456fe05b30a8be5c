/*
 * Checks how the browser build's services turn game requests into page actions. A BrowserSystem
 * gets a log, the store web addresses and a set of callbacks; the tests supply callbacks from a
 * fake page that records each call, then compare what reached the page with what reached the log.
 * An address is either passed on, possibly rewritten, or refused with one log line. Sharing goes
 * to the page's share sheet if there is one and otherwise becomes a mail draft sent through the
 * same open callback.
 */
#include "engine/browser/browser_services.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::browser::BrowserSystem;
using engine::browser::PageActions;

// The page as the services see it: what it was asked to open and to share.
struct FakePage {
  bool hasShareSheet = false;
  bool opens = true;
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, std::string>> shared;
  // The callbacks hold `this`, so the page must outlive the BrowserSystem and must not be moved.
  // They read the flags when called, which lets a test change them after this point.
  PageActions Actions() {
    PageActions a;
    a.open = [this](const std::string& address) {
      // Recorded before the result is returned, so an attempt shows up here even when `opens` is
      // false.
      opened.push_back(address);
      return opens;
    };
    a.canShare = [this] { return hasShareSheet; };
    a.share = [this](const std::string& s, const std::string& t) { shared.emplace_back(s, t); };
    return a;
  }
};

const engine::services::StoreWebPages kPages{"https://play.example/details?id=",
                                             "https://apps.example/app/id"};

struct OpenCase {
  std::string url;
  std::optional<std::string> opened;  // nothing: refused with a log line
};

TEST(BrowserSystem, OpensWebMailAndStoreAddressesAndRefusesTheRest) {
  // The refused cases cover schemes that would run or embed content, a quote inside a store id, a
  // space in a web address, and an empty string. The first three accepted addresses must arrive
  // unchanged; the two store ones must arrive as web pages.
  const std::vector<OpenCase> cases = {
      {"https://example.org/page?a=1", "https://example.org/page?a=1"},
      {"http://example.org/", "http://example.org/"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
      {"market://details?id=com.example.game", "https://play.example/details?id=com.example.game"},
      {"itms-apps://apps.apple.com/app/id123456", "https://apps.example/app/id123456"},
      {"javascript:alert(1)", std::nullopt},
      {"data:text/html,<b>hi</b>", std::nullopt},
      {"market://details?id=com.example\"onload=", std::nullopt},
      {"https://example.org/a b", std::nullopt},
      {"", std::nullopt},
  };
  // Page, log and system are new for each case, so the counts of one below belong to that address
  // alone.
  for (const OpenCase& c : cases) {
    FakePage page;
    platform::Log log;
    BrowserSystem system(log, kPages, page.Actions());
    system.OpenURL(c.url);
    if (c.opened) {
      ASSERT_EQ(page.opened.size(), 1u) << c.url;
      EXPECT_EQ(page.opened[0], *c.opened) << c.url;
      EXPECT_TRUE(log.Lines().empty()) << c.url;
    } else {
      EXPECT_TRUE(page.opened.empty()) << c.url << " reached the page";
      ASSERT_EQ(log.Lines().size(), 1u) << c.url;
      EXPECT_NE(log.Lines()[0].find("refused to open"), std::string::npos) << log.Lines()[0];
    }
  }
}

TEST(BrowserSystem, AnAddressThePageCouldNotOpenIsLogged) {
  FakePage page;
  page.opens = false;
  platform::Log log;
  BrowserSystem system(log, kPages, page.Actions());
  system.OpenURL("https://example.org/");
  EXPECT_TRUE(log.Contains("services: the browser did not open https://example.org/"));
}

TEST(BrowserSystem, SharesThroughTheShareSheetWhereThePageHasOne) {
  FakePage page;
  page.hasShareSheet = true;
  platform::Log log;
  BrowserSystem system(log, kPages, page.Actions());
  system.Share("Carnival Escape", "Can you get out? https://example.invalid/store");
  ASSERT_EQ(page.shared.size(), 1u);
  EXPECT_EQ(page.shared[0].first, "Carnival Escape");
  EXPECT_EQ(page.shared[0].second, "Can you get out? https://example.invalid/store");
  EXPECT_TRUE(page.opened.empty()) << "no mail draft besides the share sheet";
}

// The text travels inside a mailto query, so its special characters must be percent-encoded. A
// bare "&" would end the subject early, hence %26; spaces become %20 and the line break %0A.
TEST(BrowserSystem, WithoutAShareSheetASharedTextBecomesAMailDraft) {
  FakePage page;
  platform::Log log;
  BrowserSystem system(log, kPages, page.Actions());
  system.Share("Carnival & co", "line one\nline two");
  EXPECT_TRUE(page.shared.empty());
  ASSERT_EQ(page.opened.size(), 1u);
  EXPECT_EQ(page.opened[0], "mailto:?subject=Carnival%20%26%20co&body=line%20one%0Aline%20two");
}

TEST(BrowserServices, HapticsAndAdvertsOnlySayWhatWasAsked) {
  platform::Log log;
  engine::browser::BrowserHaptics haptics(log);
  engine::browser::BrowserAdverts adverts(log);
  haptics.Play(platform::HapticType::Selection);
  haptics.Play(platform::HapticType::Warning);
  adverts.Initialize("1234567", false);
  adverts.ShowInterstitial();
  // Both services write to the same log, so the indexes below follow call order: two haptics, then
  // Initialize, then ShowInterstitial.
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_NE(log.Lines()[0].find("Selection"), std::string::npos);
  EXPECT_NE(log.Lines()[1].find("Warning"), std::string::npos);
  EXPECT_NE(log.Lines()[2].find("1234567"), std::string::npos);
  EXPECT_NE(log.Lines()[3].find("interstitial not shown"), std::string::npos);
}

}  // namespace
