/*
 * Feeds the menu's Show component with configuration documents and with failing servers, then
 * checks what a fetch leaves behind: the static fields, the visible menu objects, the log and the
 * downloads started. Documents, complete or cut short, are rows of Cases and run as one
 * parameterised test; failures share the FetchError fixture. Both boot the fixture's menu and run
 * frames until Show has logged a result. Since the fields live as long as the process, each test
 * also settles what stood in them before the fetch.
 */
#include "remote/show.h"

#include <gtest/gtest.h>

#include "build_settings.h"
#include "remote/config_server.h"
#include "tests/remote/remote_fixture.h"

namespace {

using remote::Show;
using remote_testing::Join;
using remote_testing::RemoteFixture;
using remote_testing::Statics;

// Twelve lines, both switches on.
std::vector<std::string> Full() {
  return {"1",
          "App One",
          "http://127.0.0.1:1/one.png",
          "com.example.one",
          "App Two",
          "http://127.0.0.1:1/two.png",
          "com.example.two",
          "App Three",
          "http://127.0.0.1:1/three.png",
          "com.example.three",
          "1",
          "Try our new game!"};
}

Statics Applied(std::vector<std::string> lines, bool inReview, size_t appFields, bool comment,
                Statics before = {}) {
  Statics s = before;
  s.In_Review = inReview;
  for (size_t i = 0; i < appFields; ++i) s.fields[i] = lines[i + 1];
  if (comment) s.fields[9] = lines[11];
  return s;
}

struct Expect {
  Statics statics;
  bool MoreGame, RateUs, FeaturedGame, R2;
  std::vector<std::string> reviewLog;  // what follows "Found ..." in the log
  // True where the document is complete, so that LetsGo starts the picture downloads.
  bool letsGo;
};

struct Case {
  std::string name;
  std::string body;
  Statics before;  // the fields as an earlier fetch left them
  Expect expect;
};

// The scene starts in review: MoreGame, R2 and FeaturedGame hidden, RateUs shown.
constexpr bool kShown = true, kHidden = false;

std::vector<Case> Cases() {
  const auto full = Full();
  const Expect all{
      Applied(full, false, 9, true), kShown, kHidden, kShown, kShown, {"not in review"}, true};
  // The marker text differs from the launch values and from the document's, so a field left alone
  // can be told from one that was cleared or overwritten. The flag is likewise the opposite of its
  // launch value.
  Statics earlier;
  earlier.In_Review = false;
  for (auto& f : earlier.fields) f = "earlier";

  std::vector<Case> cases = {
      {"twelve lines, LF", Join(full, "\n"), {}, all},
      {"twelve lines, CR", Join(full, "\r"), {}, all},
      {"twelve lines, CRLF", Join(full, "\r\n"), {}, all},
      {"twelve lines, no final line end",
       Join(full, "\n").substr(0, Join(full, "\n").size() - 1),
       {},
       all},
      {"blanks and comments anywhere",
       "# head\n\n" + full[0] + "\r\n// one\r\n\r\n" + Join({full[1], full[2], full[3]}, "\n") +
           "#x\n\n\n" + Join({full[4], full[5], full[6], full[7], full[8], full[9]}, "\r") +
           "\n//\n#\n" + full[10] + "\n\r\n" + full[11] + "\n# tail\n",
       {},
       all},
      {"a line made of spaces is a value, and spaces are kept",
       Join({"1", "  ", " App One ", "x", "a", "b", "c", "d", "e", "f", "0"}, "\n"),
       {},
       {Applied({"1", "  ", " App One ", "x", "a", "b", "c", "d", "e", "f", "0"}, false, 9, false),
        kShown,
        kHidden,
        kHidden,
        kShown,
        {"not in review"},
        true}},
  };
  // Only the exact text "1" takes the menu out of review; padding or a leading zero is enough to
  // miss it. The rest of the document still applies, so the featured slot is shown and the
  // downloads start even in review.
  for (const char* review : {" 1", "01", "1 ", "0", "true", "  "}) {
    auto lines = full;
    lines[0] = review;
    cases.push_back(
        {std::string("review line \"") + review + "\" is in review",
         Join(lines, "\n"),
         {},
         {Applied(lines, true, 9, true), kHidden, kShown, kShown, kHidden, {"in review"}, true}});
  }
  {
    auto eleven = full;
    // Drops the comment, which leaves the featured switch at index 10 as the last line.
    eleven.pop_back();
    eleven[10] = "0";
    cases.push_back({"eleven lines, featured switch off: complete, comment untouched",
                     Join(eleven, "\n"),
                     {},
                     {Applied(eleven, false, 9, false),
                      kShown,
                      kHidden,
                      kHidden,
                      kShown,
                      {"not in review"},
                      true}});
    // The same document over older values: the comment from the earlier fetch has to survive.
    cases.push_back({"eleven lines, featured switch off, after an earlier fetch",
                     Join(eleven, "\n"),
                     earlier,
                     {Applied(eleven, false, 9, false, earlier),
                      kShown,
                      kHidden,
                      kHidden,
                      kShown,
                      {"not in review"},
                      true}});
    eleven[10] = " 1";
    cases.push_back({"eleven lines, featured switch \" 1\" is off",
                     Join(eleven, "\n"),
                     {},
                     {Applied(eleven, false, 9, false),
                      kShown,
                      kHidden,
                      kHidden,
                      kShown,
                      {"not in review"},
                      true}});
    // With the switch on, a comment is required. The slot has already been shown when reading
    // stops, and it stays shown, but LetsGo is not reached and no download starts.
    eleven[10] = "1";
    cases.push_back({"eleven lines, featured switch on: shown, then stops for want of line 11",
                     Join(eleven, "\n"),
                     {},
                     {Applied(eleven, false, 9, false),
                      kShown,
                      kHidden,
                      kShown,
                      kShown,
                      {"not in review"},
                      false}});
  }
  // The review switch takes effect as soon as it is read, even if nothing follows it.
  cases.push_back({"a single \"1\"",
                   "1",
                   earlier,
                   {Applied(full, false, 0, false, earlier),
                    kShown,
                    kHidden,
                    kHidden,
                    kShown,
                    {"not in review"},
                    false}});
  cases.push_back({"a single \"0\"",
                   "0\r\n",
                   earlier,
                   {Applied(full, true, 0, false, earlier),
                    kHidden,
                    kShown,
                    kHidden,
                    kHidden,
                    {"in review"},
                    false}});
  cases.push_back({"five lines: the fields read so far change, the later ones stay",
                   Join({full[0], full[1], full[2], full[3], full[4]}, "\n"),
                   earlier,
                   {Applied(full, false, 4, false, earlier),
                    kShown,
                    kHidden,
                    kHidden,
                    kShown,
                    {"not in review"},
                    false}});
  // No line is left after cutting, so nothing is applied and no review line is logged. The flag
  // stays false from the earlier fetch, while the menu still has the in-review look its scene
  // starts with.
  cases.push_back({"comments and blank lines only",
                   "# nothing\n\n// here\r\n\r\n#1\n",
                   earlier,
                   {earlier, kHidden, kShown, kHidden, kHidden, {}, false}});
  cases.push_back(
      {"an empty document", "", earlier, {earlier, kHidden, kShown, kHidden, kHidden, {}, false}});
  return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the name of a case instead of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ShowDocument : public RemoteFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(ShowDocument, AppliesTheDocumentLineByLine) {
  const Case& c = GetParam();
  // SetUp has just reset the fields, so the earlier state goes in here, before the menu boots.
  c.before.Write();
  // The pictures of the document point at a closed port; what matters here is whether they
  // were asked for at all.
  ServeConfig(c.body);
  BootMenuAndFetch();

  EXPECT_EQ(Statics::Read(), c.expect.statics);
  EXPECT_EQ(menu.MoreGame->activeSelf(), c.expect.MoreGame);
  EXPECT_EQ(menu.RateUs->activeSelf(), c.expect.RateUs);
  EXPECT_EQ(menu.FeaturedGame->activeSelf(), c.expect.FeaturedGame);
  EXPECT_EQ(menu.R2->activeSelf(), c.expect.R2);
  // The text is kept as received, with its comments and line ends.
  EXPECT_EQ(menu.show->LongStringFromFile(), c.body);

  // The whole document is one log entry between the markers, ahead of the review line.
  std::vector<std::string> log = {"Found ... ==>" + c.body + "<=="};
  log.insert(log.end(), c.expect.reviewLog.begin(), c.expect.reviewLog.end());
  EXPECT_EQ(ShowLog(), log);

  // LetsGo starts the three downloads in the frame the document is applied; they cannot end
  // before the next frame's poll.
  EXPECT_EQ(runner->scene().runningSequences(), c.expect.letsGo ? 3 : 0);
  // Lets the downloads fail against the closed port, after which no request may be left open.
  UntilQuiet();
  EXPECT_EQ(runner->network()->inFlight(), 0u);
  // Booting the menu initialises the adverts exactly once, whatever the document says.
  EXPECT_EQ(runner->adverts().initializations,
            (std::vector<std::pair<std::string, bool>>{{build_settings::kAdGameId, false}}));
}

INSTANTIATE_TEST_SUITE_P(Documents, ShowDocument, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           std::string n;
                           // GoogleTest takes only letters, digits and underscores here, so
                           // "twelve lines, LF" becomes "twelve_lines__LF". Names must still
                           // differ after this replacement. The cast is needed because isalnum is
                           // undefined for negative values.
                           for (char ch : param.param.name)
                             n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

// ---- fetch errors: logged, the review flag cleared, nothing else changes ----

struct FetchError : RemoteFixture {
  Statics earlier;
  void SetUp() override {
    RemoteFixture::SetUp();
    // Set to true so that its clearing can be seen. This has to follow the base SetUp, which
    // resets every field.
    earlier.In_Review = true;
    for (auto& f : earlier.fields) f = "earlier";
    earlier.Write();
  }
  // Boots against whatever server the test has set up and expects one error line, a cleared review
  // flag and nothing else changed. The menu objects keep their in-review look although the flag is
  // now false.
  void ExpectFailedWith(const std::string& error) {
    BootMenuAndFetch();
    EXPECT_EQ(ShowLog(), std::vector<std::string>{"Error .. " + error});
    Statics after = earlier;
    after.In_Review = false;
    EXPECT_EQ(Statics::Read(), after);
    EXPECT_FALSE(menu.MoreGame->activeSelf());
    EXPECT_TRUE(menu.RateUs->activeSelf());
    EXPECT_FALSE(menu.FeaturedGame->activeSelf());
    EXPECT_FALSE(menu.R2->activeSelf());
    EXPECT_EQ(menu.show->LongStringFromFile(), "");
    EXPECT_EQ(runner->scene().runningSequences(), 0);  // LetsGo never ran
  }
};

TEST_F(FetchError, ErrorStatusesAreLoggedWithTheirStatusLine) {
  for (auto [status, line] : {std::pair{404, "HTTP/1.1 404 Not Found"},
                              std::pair{500, "HTTP/1.1 500 Internal Server Error"}}) {
    SCOPED_TRACE(status);
    testing_support::Answer a;
    a.status = status;
    // The body starts like a valid document, so applying it in spite of the status would show.
    a.body = "1\nnot the document\n";
    server.Serve(remote::kConfigPath, a);
    // The previous round cleared the flag, so the fields are written again; the new runner brings
    // a fresh log and menu.
    earlier.Write();
    MakeRunner(RunnerOptions());
    ExpectFailedWith(line);
  }
}

TEST_F(FetchError, AnUnreachableServerIsAnErrorThatStillClearsTheReviewFlag) {
  const int closed = testing_support::ClosedLocalPort();
  configServer = "http://127.0.0.1:" + std::to_string(closed);
  // The address is copied into the options when a runner is made, so the runner from SetUp would
  // still ask the old server.
  MakeRunner(RunnerOptions());
  BootMenuAndFetch();
  ASSERT_EQ(ShowLog().size(), 1u);
  // With position 0, rfind tests for a prefix; the end of the message is left open.
  EXPECT_EQ(ShowLog()[0].rfind(
                "Error .. Failed to connect to 127.0.0.1 port " + std::to_string(closed), 0),
            0u)
      << ShowLog()[0];
  EXPECT_FALSE(Show::In_Review);
  EXPECT_TRUE(menu.RateUs->activeSelf());
}

TEST_F(FetchError, AServerThatStallsPastTheTimeLimitIsAnError) {
  testing_support::Answer a;
  a.body = "1";
  // The answer is held back for twenty times the 250 ms limit, so the limit has to end the
  // request.
  a.stall = std::chrono::milliseconds(5000);
  server.Serve(remote::kConfigPath, a);
  auto options = RunnerOptions();
  options.webLimits.totalTimeoutMs = 250;
  MakeRunner(options);
  ExpectFailedWith("timed out after 250 ms without a complete answer");
}

TEST_F(FetchError, ADocumentOverOneMebibyteIsAnError) {
  // Two bytes too many: 2 + 1048576 = 1048578. The content would otherwise read as a "1" and one
  // long comment, so the size alone causes the error.
  std::string huge = "1\n" + std::string((1u << 20), '#');
  ServeConfig(huge);
  ExpectFailedWith("document too large: " + std::to_string(huge.size()) + " bytes, at most " +
                   std::to_string(1u << 20));
}

TEST_F(FetchError, ABadConfigServerGivenAtLaunchIsAnError) {
  configServer = "ftp://127.0.0.1";
  MakeRunner(RunnerOptions());
  ExpectFailedWith("config server \"ftp://127.0.0.1\": the scheme must be http or https");
}

TEST_F(FetchError, AServerGivenWithAPathIsAnError) {
  configServer = server.Origin() + "/other/place";
  MakeRunner(RunnerOptions());
  ExpectFailedWith("config server \"" + configServer +
                   "\": only a host and a port may follow the scheme (no path, no user)");
}

// ---- the fields live for the process ----

TEST_F(RemoteFixture, TheFieldsSurviveASceneLoadAndTheNextFetchOverwritesThem) {
  auto first = Full();
  ServeConfig(Join(first, "\n"));
  BootMenuAndFetch();
  const Statics applied = Statics::Read();
  ASSERT_FALSE(applied.In_Review);
  ASSERT_EQ(applied.fields[0], "App One");

  // Loading another scene does away with the menu and its Show component, but not with the static
  // fields.
  runner->engine().scenes().LoadScene(remote_testing::kColourIndex);
  runner->Frames(3);
  EXPECT_EQ(Statics::Read(), applied);

  auto second = first;
  second[0] = "0";
  second[1] = "Another One";
  second[10] = "0";
  ServeConfig(Join(second, "\n"));
  // BootMenuAndFetch waits for any line from Show in the log, so lines left from the first fetch
  // would end the wait too early.
  runner->log().Clear();
  BootMenuAndFetch();
  Statics expected = applied;
  expected.In_Review = true;
  expected.fields[0] = "Another One";
  EXPECT_EQ(Statics::Read(), expected);  // the comment stays: line 10 is not "1"
  // A new menu initialises the adverts again and fetches again.
  EXPECT_EQ(runner->adverts().initializations.size(), 2u);
  EXPECT_EQ(server.Hits(remote::kConfigPath), 2);
}

TEST_F(RemoteFixture, TheEndpointPathIsTheGamesOwn) {
  ServeConfig("1");
  BootMenuAndFetch();
  // The path is spelled out instead of using kConfigPath, so a change to that constant makes this
  // test fail.
  EXPECT_EQ(server.Hits("/Android/TumboVivuriz8/config.php"), 1);
}

}  // namespace
