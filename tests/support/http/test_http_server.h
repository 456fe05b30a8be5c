#pragma once
// A real HTTP server for tests, on 127.0.0.1 and a port the system picks, answering from its
// own thread with whatever each test gives it. Nothing here ever reaches past the loopback
// address.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

struct Answer {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  // Sent without a length, in pieces, as a streaming server would.
  bool chunked = false;
  // Held back this long before the answer starts (the stop of the server cuts it short).
  std::chrono::milliseconds stall{0};
  std::string location;  // for a redirect
};

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const { return port_; }
  std::string Origin() const;                      // http://127.0.0.1:PORT
  std::string Url(const std::string& path) const;  // Origin() + path

  // Any other path answers 404.
  void Serve(const std::string& path, Answer answer);
  void Serve(const std::string& path, std::string body, std::string contentType = "text/plain");
  int Hits(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens: a request there is refused at once.
int ClosedLocalPort();

// Pictures made in the test: PNG or JPEG bytes of a w x h picture in a gradient.
std::string MakePng(int width, int height);
std::string MakeJpeg(int width, int height);

}  // namespace testing_support
