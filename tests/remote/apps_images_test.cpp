/*
 * Serves a configuration document and three pictures from a test server, boots the menu, and
 * checks what the app cards and the featured slot show, log and open when tapped. Answers are
 * registered before the menu boots, because booting starts the requests. Fetch then runs until the
 * downloads have settled, whereas tests about transfers under way use stalled answers and stop at
 * BootMenuAndFetch. A card's picture, name and store identifier arrive together when its download
 * succeeds, and the featured slot depends on download one.
 */
#include "remote/apps_images.h"

#include <gtest/gtest.h>

#include "platform/render.h"
#include "tests/remote/remote_fixture.h"

namespace {

using remote_testing::Join;
using remote_testing::kPlaceholderComment;
using remote_testing::kPlaceholderName;
using remote_testing::RemoteFixture;
using testing_support::MakePng;

struct Promotion : RemoteFixture {
  // The document for three apps whose pictures this server holds.
  std::string Document(const std::string& featuredSwitch = "1",
                       std::array<std::string, 3> ids = {"com.example.one", "com.example.two",
                                                         "com.example.three"},
                       std::array<std::string, 3> links = {}) {
    // An empty link is replaced by this server's own picture address, so a test overrides only the
    // links it cares about.
    for (int i = 0; i < 3; ++i)
      if (links[i].empty()) links[i] = Picture("app" + std::to_string(i + 1) + ".png");
    // The format is positional, one value per line: after the first line come name, link and
    // identifier for each app, then the featured switch and the comment. A line added or dropped
    // shifts all that follow.
    return Join({"1", "App One", links[0], ids[0], "App Two", links[1], ids[1], "App Three",
                 links[2], ids[2], featuredSwitch, "Our newest game"},
                "\n");
  }
  void ServePictures() {
    // Three different sizes, so a picture on the wrong card is recognised by its dimensions.
    server.Serve("/app1.png", MakePng(40, 30), "image/png");
    server.Serve("/app2.png", MakePng(20, 50), "image/png");
    server.Serve("/app3.png", MakePng(16, 16), "image/png");
  }
  void Fetch() {
    // Returns with the picture downloads still running; UntilQuiet then lets them finish.
    BootMenuAndFetch();
    UntilQuiet();
  }
  // The panel's taps, as a finger makes them.
  std::vector<std::string> TapAll() {
    // Cleared first, so the result holds only the links opened by these three taps.
    runner->system().opened.clear();
    for (const char* card : {"App1_Card", "App2_Card", "App3_Card"})
      EXPECT_TRUE(runner->Tap(card)) << card;
    return runner->system().opened;
  }
  bool Logged(const std::string& line) const { return runner->log().Contains(line); }
};

void ExpectWholePicture(const platform::Image* image, int w, int h) {
  // A failed ASSERT leaves only this helper, which is enough to keep the lines below from
  // dereferencing null; the calling test goes on.
  ASSERT_NE(image->sprite, nullptr);
  ASSERT_NE(image->sprite->texture, nullptr);
  EXPECT_EQ(image->sprite->texture->width, w);
  EXPECT_EQ(image->sprite->texture->height, h);
  // The sprite must span the full texture with its pivot in the centre, not show a cropped part.
  EXPECT_EQ(image->sprite->rect.x, 0);
  EXPECT_EQ(image->sprite->rect.y, 0);
  EXPECT_EQ(image->sprite->rect.width, w);
  EXPECT_EQ(image->sprite->rect.height, h);
  EXPECT_EQ(image->sprite->pivot.x, 0.5f);
  EXPECT_EQ(image->sprite->pivot.y, 0.5f);
}

TEST_F(Promotion, ThreePicturesArriveWithTheirNamesAndTheFeaturedSlot) {
  ServePictures();
  ServeConfig(Document());
  Fetch();
  const auto& cards = menu.cards;
  ExpectWholePicture(cards.apps[0].picture, 40, 30);
  ExpectWholePicture(cards.apps[1].picture, 20, 50);
  ExpectWholePicture(cards.apps[2].picture, 16, 16);
  // The featured slot repeats app 1, hence 40 by 30 again.
  ExpectWholePicture(cards.featured.picture, 40, 30);
  // Two sprites of the one downloaded picture.
  EXPECT_NE(cards.featured.picture->sprite, cards.apps[0].picture->sprite);
  // The texture is shared, so the featured slot costs no second download.
  EXPECT_EQ(cards.featured.picture->sprite->texture, cards.apps[0].picture->sprite->texture);
  EXPECT_EQ(cards.apps[0].name->text, "App One");
  EXPECT_EQ(cards.apps[1].name->text, "App Two");
  EXPECT_EQ(cards.apps[2].name->text, "App Three");
  EXPECT_EQ(cards.featured.name->text, "App One");
  EXPECT_EQ(cards.featuredComment->text, "Our newest game");
  EXPECT_TRUE(menu.FeaturedGame->activeSelf());
  EXPECT_EQ(TapAll(), (std::vector<std::string>{"market://details?id=com.example.one",
                                                "market://details?id=com.example.two",
                                                "market://details?id=com.example.three"}));
  // No tap gives click feedback.
  EXPECT_TRUE(runner->haptics().played.empty());
}

TEST_F(Promotion, ATapBeforeThePictureArrivedOpensTheLinkWithAnEmptyIdentifier) {
  testing_support::Answer slow;
  slow.body = MakePng(4, 4);
  // Long enough for the taps below to come before any picture has arrived.
  slow.stall = std::chrono::milliseconds(3000);
  for (const char* p : {"/app1.png", "/app2.png", "/app3.png"}) server.Serve(p, slow);
  ServeConfig(Document());
  BootMenuAndFetch();
  // The taps still open something, but the identifier is filled in only by a finished download.
  EXPECT_EQ(TapAll(), std::vector<std::string>(3, "market://details?id="));
}

TEST_F(Promotion, WithTheFeaturedSwitchOffTheCommentBecomesEmptyOnceDownloadOneSucceeds) {
  ServePictures();
  ServeConfig(Document("0"));
  Fetch();
  EXPECT_FALSE(menu.FeaturedGame->activeSelf());
  EXPECT_EQ(menu.cards.featuredComment->text, "");  // the scene's placeholder is gone
  // The slot is hidden, yet its name is still filled in.
  EXPECT_EQ(menu.cards.featured.name->text, "App One");
}

TEST_F(Promotion, OneFailedDownloadLeavesItsCardAsTheSceneShowsItAndTheOthersFill) {
  struct Case {
    const char* name;
    testing_support::Answer two;  // what the server answers for app 2's picture
    std::string logged;
  };
  testing_support::Answer missing;
  missing.status = 404;
  testing_support::Answer html;
  html.body = "<html>not a picture</html>";
  html.contentType = "text/html";
  testing_support::Answer wide;
  // One pixel over the limit of 4096 in width alone; the height of 2 keeps the picture small.
  wide.body = MakePng(4097, 2);
  testing_support::Answer broken;
  broken.status = 500;
  const Case cases[] = {
      {"404", missing, "HTTP/1.1 404 Not Found"},
      {"500", broken, "HTTP/1.1 500 Internal Server Error"},
      {"not a picture", html, "not a picture: unknown image type"},
      {"too wide", wide, "picture too large: 4097x2 pixels, at most 4096x4096"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServePictures();
    // Comes after ServePictures, so that this answer replaces the good picture for app 2.
    server.Serve("/app2.png", c.two);
    ServeConfig(Document());
    // A new runner for each case, so neither a log line nor a card filled by the previous case can
    // satisfy the checks.
    MakeRunner(RunnerOptions());
    Fetch();
    EXPECT_TRUE(Logged(c.logged)) << c.logged;
    EXPECT_EQ(menu.cards.apps[1].picture->sprite, nullptr);
    EXPECT_EQ(menu.cards.apps[1].name->text, kPlaceholderName);
    ExpectWholePicture(menu.cards.apps[0].picture, 40, 30);
    ExpectWholePicture(menu.cards.apps[2].picture, 16, 16);
    EXPECT_EQ(menu.cards.apps[0].name->text, "App One");
    EXPECT_EQ(menu.cards.apps[2].name->text, "App Three");
    // The failed card keeps its place among the taps but opens a link with no identifier.
    EXPECT_EQ(TapAll(), (std::vector<std::string>{
                            "market://details?id=com.example.one",
                            "market://details?id=", "market://details?id=com.example.three"}));
  }
}

TEST_F(Promotion, DownloadOneFailingLeavesTheFeaturedSlotAsItWas) {
  ServePictures();
  // Replaces a valid picture with text. The featured slot has no other source, so it keeps its
  // placeholders while app 2 fills as usual.
  server.Serve("/app1.png", "nope", "text/plain");
  ServeConfig(Document());
  Fetch();
  EXPECT_EQ(menu.cards.featured.picture->sprite, nullptr);
  EXPECT_EQ(menu.cards.featured.name->text, kPlaceholderName);
  EXPECT_EQ(menu.cards.featuredComment->text, kPlaceholderComment);
  EXPECT_EQ(menu.cards.apps[1].name->text, "App Two");
}

TEST_F(Promotion, PictureAddressesOtherThanHttpAreNeverFetched) {
  ServePictures();
  // The second link is a good address behind a leading space: it must be refused as it stands, not
  // trimmed and fetched.
  ServeConfig(Document("1", {"a", "b", "c"},
                       {"file:///etc/passwd", " " + Picture("app2.png"), "ftp://127.0.0.1/x"}));
  Fetch();
  EXPECT_TRUE(Logged("not an http or https address: \"file:///etc/passwd\""));
  // The quotes in the message make the leading space visible.
  EXPECT_TRUE(Logged("not an http or https address: \" " + Picture("app2.png") + "\""));
  EXPECT_TRUE(Logged("not an http or https address: \"ftp://127.0.0.1/x\""));
  // The picture is really being served, so a request for it would have been counted.
  EXPECT_EQ(server.Hits("/app2.png"), 0);
  for (const auto& card : menu.cards.apps) EXPECT_EQ(card.picture->sprite, nullptr);
}

TEST_F(Promotion, IdentifiersArePercentEncodedBeforeTheyJoinTheStoreLink) {
  ServePictures();
  // The first identifier has only letters, digits, dots and an underscore and passes unchanged. In
  // the second, & becomes %26, = becomes %3D and the space %20; left raw, the & would begin
  // another query parameter.
  ServeConfig(Document("1", {"com.example_one.App2", "a&b=c d", "x/../y?z#w%"}));
  Fetch();
  EXPECT_EQ(TapAll(), (std::vector<std::string>{"market://details?id=com.example_one.App2",
                                                "market://details?id=a%26b%3Dc%20d",
                                                "market://details?id=x%2F..%2Fy%3Fz%23w%25"}));
}

TEST_F(Promotion, TheMenuUnloadedWhileEveryPictureIsInFlightDropsThemQuietly) {
  testing_support::Answer slow;
  slow.body = MakePng(8, 8);
  slow.stall = std::chrono::milliseconds(2000);
  for (const char* p : {"/app1.png", "/app2.png", "/app3.png"}) server.Serve(p, slow);
  ServeConfig(Document());
  BootMenuAndFetch();
  // One sequence per picture, each still waiting for its download.
  ASSERT_EQ(runner->scene().runningSequences(), 3);
  // Until the server has them all, so the transfers are truly under way.
  ASSERT_TRUE(testing_support::FramesUntil(*runner, [&] {
    return server.Hits("/app1.png") + server.Hits("/app2.png") + server.Hits("/app3.png") == 3;
  }));
  EXPECT_EQ(runner->network()->inFlight(), 3u);
  runner->engine().scenes().LoadScene(remote_testing::kColourIndex);
  // The load takes effect within this frame, and the requests must be dropped with the scene that
  // made them.
  runner->Frames(1);
  EXPECT_EQ(runner->network()->inFlight(), 0u);
  // Counted after the unload, so the ten frames below show whether a dropped download still
  // reports an error.
  const size_t lines = runner->log().Lines().size();
  runner->Frames(10);
  EXPECT_EQ(runner->log().Lines().size(), lines);
}

TEST_F(Promotion, TheMenuUnloadedWhileTheDocumentIsInFlightChangesNothing) {
  testing_support::Answer slow;
  slow.body = Document();
  slow.stall = std::chrono::milliseconds(2000);
  // Here the document itself stalls, so no picture has been asked for yet.
  server.Serve(remote::kConfigPath, slow);
  runner->Boot(remote_testing::kMenuIndex);
  // Waits until the request has reached the server, so the unload interrupts a real transfer.
  ASSERT_TRUE(
      testing_support::FramesUntil(*runner, [&] { return server.Hits(remote::kConfigPath) == 1; }));
  runner->engine().scenes().LoadScene(remote_testing::kColourIndex);
  runner->Frames(1);
  EXPECT_EQ(runner->network()->inFlight(), 0u);
  runner->Frames(10);
  EXPECT_TRUE(ShowLog().empty());
  // Equal to a default-constructed Statics: nothing from the document was stored.
  EXPECT_EQ(remote_testing::Statics::Read(), remote_testing::Statics{});
}

TEST_F(Promotion, TheControllerDestroyedMidDownloadDropsTheDownloads) {
  testing_support::Answer slow;
  slow.body = MakePng(8, 8);
  slow.stall = std::chrono::milliseconds(1500);
  for (const char* p : {"/app1.png", "/app2.png", "/app3.png"}) server.Serve(p, slow);
  ServeConfig(Document());
  BootMenuAndFetch();
  // Only the controller's object goes and the scene stays loaded, so the downloads and their
  // sequences must end with their owner rather than with a scene change.
  runner->scene().Destroy(menu.apps->gameObject());
  runner->Frames(2);
  EXPECT_EQ(runner->network()->inFlight(), 0u);
  EXPECT_EQ(runner->scene().runningSequences(), 0);
}

}  // namespace
