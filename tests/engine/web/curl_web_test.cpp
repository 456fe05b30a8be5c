/*
 * Drives the libcurl-backed web service against servers on the local machine and pins down what a
 * caller sees for success, failure and limits. A request starts with Get or GetTexture, moves
 * forward only while someone polls the service, and then holds a result, a status, an error text
 * and either a text or a texture. The early tests poll by hand, so they control when work happens.
 * The last two go through the engine, where running frames does the polling and a waiting
 * coroutine picks up the answer.
 */
#include "engine/web/curl_web.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "app/runner/runner.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "tests/support/http/test_http_server.h"
#include "tests/support/http/test_https_server.h"
#include "tests/support/http/wait.h"

namespace {

using engine::web::CurlWebRequests;
using engine::web::Limits;
using platform::WebRequest;
using platform::WebResult;
using testing_support::Answer;
using testing_support::PollUntilDone;
using testing_support::TestHttpServer;

// Searching backwards from position 0 can match only at the very start, so the rest of a long
// string is not scanned. An empty prefix matches everything.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Members are destroyed in reverse order, so the client goes before the server and drops its
// connections while the server still exists. Keep this declaration order.
struct Web : ::testing::Test {
  TestHttpServer server;
  CurlWebRequests web;
  // Runs one request to its end on the calling thread. A request that does not finish in time is
  // recorded as a failure with its url, but the handle is still returned and the test goes on.
  WebRequest Fetch(const std::string& url, bool picture = false) {
    WebRequest r = picture ? web.GetTexture(url) : web.Get(url);
    EXPECT_TRUE(PollUntilDone(web, r)) << url;
    return r;
  }
};

TEST_F(Web, ATextRequestBringsTheBodyAndTheStatus) {
  server.Serve("/doc.txt", "line one\r\nline two\n");
  WebRequest r = Fetch(server.Url("/doc.txt"));
  EXPECT_EQ(r.result(), WebResult::Success);
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(r.responseCode(), 200);
  // The mixed line endings must come through untouched: the body is delivered as bytes, with no
  // newline conversion.
  EXPECT_EQ(r.text(), "line one\r\nline two\n");
  EXPECT_EQ(r.error(), "");
  EXPECT_EQ(server.Hits("/doc.txt"), 1);
}

TEST_F(Web, NothingHappensBeforeThePollAndARequestNeverCompletesOnTheSpot) {
  server.Serve("/doc.txt", "x");
  WebRequest r = web.Get(server.Url("/doc.txt"));
  EXPECT_FALSE(r.IsDone());
  // Long enough for a local answer to arrive if something were working in the background.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(r.IsDone());  // nobody polled: no thread of its own finished it behind our back
  EXPECT_TRUE(PollUntilDone(web, r));
}

TEST_F(Web, ErrorStatusesAreProtocolErrorsWithTheStatusLine) {
  struct Case {
    int status;
    const char* line;
  } cases[] = {{404, "HTTP/1.1 404 Not Found"},
               {500, "HTTP/1.1 500 Internal Server Error"},
               {403, "HTTP/1.1 403 Forbidden"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Answer a;
    a.status = c.status;
    a.body = "the server's own error page";
    // The same path is served again for each status, so each round relies on the new answer
    // replacing the last one.
    server.Serve("/e", a);
    // For a picture the status has to be judged before the body is decoded. Otherwise this plain
    // text would come back as a DataProcessingError instead of a ProtocolError.
    for (bool picture : {false, true}) {
      WebRequest r = Fetch(server.Url("/e"), picture);
      EXPECT_EQ(r.result(), WebResult::ProtocolError);
      EXPECT_TRUE(r.isHttpError());
      EXPECT_FALSE(r.isNetworkError());
      EXPECT_TRUE(r.failed());
      EXPECT_EQ(r.responseCode(), c.status);
      EXPECT_EQ(r.error(), c.line);
      EXPECT_EQ(r.text(), "");  // an error page is never taken for the document
      EXPECT_EQ(r.texture(), nullptr);
    }
  }
}

TEST_F(Web, AnUnknownPathIsA404) {
  WebRequest r = Fetch(server.Url("/missing"));
  EXPECT_TRUE(r.isHttpError());
  EXPECT_EQ(r.responseCode(), 404);
}

TEST_F(Web, AClosedPortIsANetworkErrorWithATextSayingSo) {
  const std::string url =
      "http://127.0.0.1:" + std::to_string(testing_support::ClosedLocalPort()) + "/x";
  WebRequest r = Fetch(url);
  EXPECT_EQ(r.result(), WebResult::ConnectionError);
  EXPECT_TRUE(r.isNetworkError());
  // No status line ever arrived, so the code stays 0. That tells a network error from an HTTP one.
  EXPECT_EQ(r.responseCode(), 0);
  EXPECT_NE(r.error().find("127.0.0.1"), std::string::npos) << r.error();
}

TEST_F(Web, OnlyHttpAndHttpsAddressesAreFetched) {
  for (const std::string url :
       {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "market://details?id=a", "http://",
        "127.0.0.1/x", "javascript:alert(1)"}) {
    SCOPED_TRACE(url);
    for (bool picture : {false, true}) {
      WebRequest r = Fetch(url, picture);
      EXPECT_TRUE(r.isNetworkError());
      EXPECT_TRUE(StartsWith(r.error(), "not an http or https address")) << r.error();
    }
  }
  // A refused address must leave no transfer behind in the service.
  EXPECT_EQ(web.inFlight(), 0u);
}

// The check happens in the TLS handshake, before any HTTP is spoken. That is why the server counts
// no hits and the body cannot reach the client.
TEST(WebHttps, ACertificateNoTrustedAuthoritySignedIsRefused) {
  testing_support::SelfSignedHttpsServer server("secret document");
  CurlWebRequests web;
  WebRequest r = web.Get(server.Url("/config"));
  ASSERT_TRUE(PollUntilDone(web, r));
  EXPECT_TRUE(r.isNetworkError());
  EXPECT_EQ(r.text(), "");
  EXPECT_EQ(r.error(), "SSL certificate problem: self-signed certificate");
  EXPECT_EQ(server.hits(), 0);  // the request itself was never sent
}

TEST_F(Web, RedirectsAreFollowedUpToFive) {
  server.Serve("/end", "arrived");
  // /r1 -> /r2 -> ... -> /rN -> /end
  auto chain = [&](int hops) {
    for (int i = 1; i <= hops; ++i) {
      Answer a;
      a.status = 302;
      // With 5 hops /r1 to /r4 point to the next one and /r5 points to /end, which makes exactly
      // five redirects.
      a.location = i == hops ? "/end" : "/r" + std::to_string(i + 1);
      server.Serve("/r" + std::to_string(i), a);
    }
    return server.Url("/r1");
  };
  WebRequest five = Fetch(chain(5));
  EXPECT_EQ(five.result(), WebResult::Success) << five.error();
  EXPECT_EQ(five.text(), "arrived");

  // Building the longer chain re-serves /r5 to point to /r6, and /r6 now leads to /end. The sixth
  // redirect is one over the limit, so the request fails although the target exists.
  WebRequest six = Fetch(chain(6));
  EXPECT_TRUE(six.isNetworkError());
  EXPECT_NE(six.error().find("redirect"), std::string::npos) << six.error();
}

TEST_F(Web, ARedirectToAnythingButHttpIsRefused) {
  Answer a;
  a.status = 302;
  // The scheme rule has to hold for redirect targets as well as for the address first asked for.
  // This file exists on a usual Linux system, so following the redirect could produce text.
  a.location = "file:///etc/passwd";
  server.Serve("/sneaky", a);
  WebRequest r = Fetch(server.Url("/sneaky"));
  EXPECT_TRUE(r.isNetworkError());
  EXPECT_EQ(r.text(), "");
}

// A listening socket whose queue of waiting connections is full: the kernel drops every further
// connection attempt, so a client never connects (as with a server that has vanished).
class FullListenQueue {
 public:
  // Sets up the listener on loopback and then uses up its queue. A setup failure aborts the whole
  // run, since the test would mean nothing without a full queue.
  FullListenQueue() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the kernel for a free one. getsockname then writes the chosen port back
    // into the same struct, which the connects below reuse.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      std::abort();
    port_ = ntohs(a.sin_port);
    // Never accepted: these fill the queue.
    for (int i = 0; i < 3; ++i) {
      // Non-blocking, because a connect to a full queue would otherwise hang the constructor
      // itself.
      int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      // The sockets stay open for the life of the object.
      fillers_.push_back(c);
    }
    // Gives the kernel time to settle the connections on loopback before a test relies on the
    // queue being full.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~FullListenQueue() {
    for (int c : fillers_) ::close(c);
    ::close(listener_);
  }
  int port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

TEST(WebLimits, AServerThatNeverAnswersTheConnectionRunsIntoTheConnectLimit) {
  FullListenQueue queue;
  Limits limits;
  // Only the connect limit is shortened. The error text below names 200 ms, which shows that this
  // limit ended the request and not the total one.
  limits.connectTimeoutMs = 200;
  CurlWebRequests web(limits);
  WebRequest r = web.Get("http://127.0.0.1:" + std::to_string(queue.port()) + "/x");
  ASSERT_TRUE(PollUntilDone(web, r, 4));
  EXPECT_TRUE(r.isNetworkError());
  EXPECT_EQ(r.error(), "timed out connecting after 200 ms");
}

TEST(WebLimits, AServerThatStallsRunsIntoTheTotalTimeLimit) {
  TestHttpServer server;
  Answer a;
  a.body = "too late";
  // The stall is far longer than the 300 ms limit, so the request can end early only if the client
  // gives up.
  a.stall = std::chrono::milliseconds(5000);
  server.Serve("/slow", a);
  Limits limits;
  limits.totalTimeoutMs = 300;
  CurlWebRequests web(limits);
  const auto begun = std::chrono::steady_clock::now();
  WebRequest r = web.Get(server.Url("/slow"));
  ASSERT_TRUE(PollUntilDone(web, r, 4));
  // Below the server's 5000 ms stall, with generous room for a slow machine: the client did not
  // simply wait for the answer.
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(4000));
  EXPECT_TRUE(r.isNetworkError());
  EXPECT_EQ(r.error(), "timed out after 300 ms without a complete answer");
}

// The limits are inclusive: 1 MiB is 1048576 bytes and passes, 1048577 fails. A chunked answer
// carries no length up front, so there the limit has to be enforced by counting bytes as they
// arrive.
TEST_F(Web, BodiesOverTheirLimitFailWhetherTheyAnnounceTheirLengthOrNot) {
  struct Case {
    const char* name;
    bool picture;
    size_t size;
    bool chunked;
    bool ok;
  } cases[] = {
      {"document of exactly 1 MiB", false, 1u << 20, false, true},
      {"document one byte over, with a length", false, (1u << 20) + 1, false, false},
      {"document one byte over, streamed", false, (1u << 20) + 1, true, false},
      {"picture body over 8 MiB, with a length", true, (8u << 20) + 1, false, false},
      {"picture body over 8 MiB, streamed", true, (8u << 20) + 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer a;
    // The filler is no picture either. The picture cases must therefore fail on size before
    // decoding, or the error would say "not a picture" instead of "too large".
    a.body.assign(c.size, 'a');
    a.chunked = c.chunked;
    server.Serve("/big", a);
    WebRequest r = Fetch(server.Url("/big"), c.picture);
    if (c.ok) {
      EXPECT_EQ(r.result(), WebResult::Success) << r.error();
      EXPECT_EQ(r.text().size(), c.size);
      continue;
    }
    EXPECT_EQ(r.result(), WebResult::DataProcessingError);
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error().find("too large"), std::string::npos) << r.error();
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.texture(), nullptr);
  }
}

TEST_F(Web, PicturesDecodeToRgbaTopRowFirst) {
  server.Serve("/pic", testing_support::MakePng(64, 32), "image/png");
  WebRequest r = Fetch(server.Url("/pic"), true);
  ASSERT_EQ(r.result(), WebResult::Success) << r.error();
  ASSERT_NE(r.texture(), nullptr);
  const platform::Texture& t = *r.texture();
  EXPECT_EQ(t.width, 64);
  EXPECT_EQ(t.height, 32);
  ASSERT_EQ(t.rgba.size(), 64u * 32u * 4u);
  // The gradient runs red to the right, green downwards; alpha is opaque.
  EXPECT_EQ(t.rgba[0], 0);
  EXPECT_EQ(t.rgba[1], 0);
  // Row 31, column 63 is pixel 31 * 64 + 63 = 2047, which starts at byte 8188 of 8192. Both red
  // and green peak there only if rows are stored from the top down.
  const size_t lastRowLastPixel = (31u * 64u + 63u) * 4u;
  EXPECT_EQ(t.rgba[lastRowLastPixel], 255);
  EXPECT_EQ(t.rgba[lastRowLastPixel + 1], 255);
  EXPECT_EQ(t.rgba[3], 255);
}

TEST_F(Web, ABodyThatIsNoPictureIsAFailedDownload) {
  const std::string png = testing_support::MakePng(8, 8);
  // A PNG chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum, so
  // the chunk starts 4 bytes before its type. The cases below splice in a whole 12-byte chunk of
  // length 0, or overwrite the length with 80 00 00 00, which is 2147483648. Their strings are
  // built with explicit sizes because they contain zero bytes.
  const size_t idat = png.find("IDAT") - 4;  // where the first image data chunk starts
  struct Case {
    const char* name;
    std::string body;
    const char* error;  // how the error text begins
  } cases[] = {
      {"an html page", "<html><body>hello</body></html>", "not a picture: unknown image type"},
      {"an empty body", "", "not a picture: the body is empty"},
      {"a cut-off png", png.substr(0, png.size() / 2), "not a picture: "},
      {"a gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a picture: unknown image type"},
      // An empty image data chunk first: the system's decoder copied it to a null buffer.
      {"a png whose image data begins empty",
       png.substr(0, idat) + std::string("\0\0\0\0IDAT\0\0\0\0", 12) + png.substr(idat),
       "not a picture: a PNG whose image data begins with an empty chunk"},
      // An image data chunk that claims 2 GiB: the decoder allocated it all before it looked.
      {"a png whose image data claims more than the file holds",
       png.substr(0, idat) + std::string("\x80\0\0\0", 4) + png.substr(idat + 4),
       "not a picture: a PNG image data chunk of 2147483648 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each body is announced as image/png, so the verdict has to come from the bytes and not from
    // the content type.
    server.Serve("/notpic", c.body, "image/png");
    WebRequest r = Fetch(server.Url("/notpic"), true);
    EXPECT_EQ(r.result(), WebResult::DataProcessingError);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.texture(), nullptr);
    // Only the beginning is compared, since the cut-off file's case fixes no particular reason
    // after "not a picture: ".
    EXPECT_TRUE(StartsWith(r.error(), c.error)) << r.error();
  }
}

// The system decoder's JPEG reader mishandles damaged files (found by fuzzing), so no JPEG is
// taken, however well formed.
TEST_F(Web, AJpegIsAFailedDownloadHoweverWellFormed) {
  server.Serve("/good.jpg", testing_support::MakeJpeg(16, 16), "image/jpeg");
  WebRequest r = Fetch(server.Url("/good.jpg"), true);
  EXPECT_EQ(r.result(), WebResult::DataProcessingError);
  EXPECT_EQ(r.error(), "not a picture: a JPEG (the game takes PNG pictures only)");
}

// The limit applies to each side separately and includes 4096. A 4097x1 picture is only 16388
// bytes once decoded, so neither the body limit nor the pixel total can be what refuses it.
TEST_F(Web, APictureOfMoreThan4096PixelsASideFailsBeforeItIsDecoded) {
  struct Case {
    int w, h;
    bool ok;
  } cases[] = {{4096, 1, true}, {4097, 1, false}, {1, 4097, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    server.Serve("/wide", testing_support::MakePng(c.w, c.h), "image/png");
    WebRequest r = Fetch(server.Url("/wide"), true);
    if (c.ok) {
      EXPECT_EQ(r.result(), WebResult::Success) << r.error();
      continue;
    }
    EXPECT_EQ(r.result(), WebResult::DataProcessingError);
    EXPECT_EQ(r.error(), "picture too large: " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                             " pixels, at most 4096x4096");
  }
}

TEST_F(Web, ADroppedRequestLosesItsTransferAtTheNextPoll) {
  Answer a;
  a.body = "never read";
  a.stall = std::chrono::milliseconds(3000);
  server.Serve("/slow", a);
  {
    WebRequest r = web.Get(server.Url("/slow"));
    // This poll gets the transfer under way, so that there is something in flight to lose when the
    // handle goes out of scope.
    web.Poll();
    EXPECT_EQ(web.inFlight(), 1u);
  }
  // Dropping the handle does not end the transfer by itself; the service notices on its next poll
  // and lets go of it then.
  web.Poll();
  EXPECT_EQ(web.inFlight(), 0u);
}

TEST_F(Web, AShutDownServiceFailsTheRequestsItStillCarried) {
  Answer a;
  a.stall = std::chrono::milliseconds(3000);
  server.Serve("/slow", a);
  // Held by pointer so that the service can be destroyed while the request handle lives on. The
  // handle must stay usable after that.
  auto own = std::make_unique<CurlWebRequests>();
  WebRequest r = own->Get(server.Url("/slow"));
  own->Poll();
  own.reset();
  // No poll can come any more, so the shutdown itself has to complete the request. Otherwise
  // whoever waits on it would wait forever.
  EXPECT_TRUE(r.IsDone());
  EXPECT_TRUE(r.isNetworkError());
}

// Through the engine: the frame polls the service, and the sequence that waits resumes on the
// main thread in the frame's sequence phase.
class Fetcher : public platform::Behaviour<Fetcher> {
 public:
  std::string url;
  std::string body;
  // A default id stands for no thread, so it equals the main thread's id only if the coroutine
  // really resumed there.
  std::thread::id resumedOn;
  int frameSeen = -1;
  void Start() override { StartCoroutine(Run()); }
  // The request is a local of the coroutine, so it stays alive across the co_await. If nothing
  // held it, the service would drop the transfer.
  platform::Sequence Run() {
    platform::WebRequest r = engine().web().Get(url);
    co_await r;
    body = r.text();
    resumedOn = std::this_thread::get_id();
    frameSeen = engine().time().frameCount();
  }
};

TEST(WebInTheEngine, AWaitingSequenceResumesOnTheMainThreadOnceTheAnswerIsIn) {
  TestHttpServer server;
  server.Serve("/doc", "hello");
  auto options = app::Runner::FixtureOptions();
  // Fixture runs have no network unless asked, as the last test shows.
  options.network = true;
  options.physics = options.navigation = false;
  app::Runner runner(options);
  Fetcher* f = nullptr;
  runner.engine().scenes().Register(1, "fetch", [&](platform::Scene& s) {
    f = s.CreateGameObject("fetcher")->AddComponent<Fetcher>();
    // The url must be in place before Start runs, because Run reads it at once.
    f->url = server.Url("/doc");
  });
  runner.Boot(1);
  // A non-empty body is the sign that the coroutine got past its wait. A failed request leaves the
  // text empty and would show up here as running out of frames.
  ASSERT_TRUE(testing_support::FramesUntil(runner, [&] { return !f->body.empty(); }));
  EXPECT_EQ(f->body, "hello");
  EXPECT_EQ(f->resumedOn, std::this_thread::get_id());
}

TEST(WebInTheEngine, WithoutANetworkEveryRequestFailsAtTheNextFrame) {
  app::Runner runner(app::Runner::FixtureOptions());
  platform::WebRequest r = runner.engine().web().Get("http://127.0.0.1:9/x");
  // Even a request that is bound to fail stays pending until a frame has run, so callers meet the
  // same order of events with and without a network.
  EXPECT_FALSE(r.IsDone());
  runner.Frames(1);
  EXPECT_TRUE(r.isNetworkError());
  EXPECT_EQ(r.error(), "no network: this run makes no web requests");
}

}  // namespace
