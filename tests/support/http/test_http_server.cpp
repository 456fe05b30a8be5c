/*
 * Answers GET requests from a table of answers keyed by path, and makes small inputs for tests: a
 * refused port and encoded pictures. The test thread fills the table and reads the hit counts
 * while httplib's threads look answers up, all under one mutex. The constructor binds the port
 * before it starts the listening thread, so URLs are valid once it returns. The destructor wakes
 * stalled answers first, then stops the server and joins the thread.
 */
#include "tests/support/http/test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <thread>

#include <httplib.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace testing_support {

// The mutex guards stopped, answers and hits; stopping is the condition variable that signals a
// change of stopped.
struct TestHttpServer::Impl {
  httplib::Server server;
  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;
  std::map<std::string, Answer> answers;
  std::map<std::string, int> hits;

  void Handle(const httplib::Request& request, httplib::Response& response) {
    // A copy taken under the lock, so the body is sent without holding it and a Serve during a
    // stall affects only later requests.
    Answer answer;
    {
      std::unique_lock lock(mutex);
      // Counted before the lookup, so a path that ends in 404 has its hits too, and a stalled
      // request counts from its arrival.
      ++hits[request.path];
      auto it = answers.find(request.path);
      if (it == answers.end()) {
        response.status = 404;
        response.set_content("no such page", "text/plain");
        return;
      }
      answer = it->second;
      if (answer.stall.count() > 0) {
        // Waiting releases the mutex, so other requests, Serve and Hits go on during a stall. The
        // predicate ignores spurious wakeups and returns at once if the stop came first.
        stopping.wait_for(lock, answer.stall, [this] { return stopped; });
        if (stopped) return;
      }
    }
    response.status = answer.status;
    if (!answer.location.empty()) response.set_header("Location", answer.location);
    if (!answer.chunked) {
      response.set_content(answer.body, answer.contentType.c_str());
      return;
    }
    // The provider runs after Handle has returned, so the lambda must share ownership of the body.
    auto body = std::make_shared<std::string>(std::move(answer.body));
    response.set_chunked_content_provider(
        answer.contentType, [body](size_t offset, httplib::DataSink& sink) {
          // The offset is the number of bytes already sent. A body of 150000 bytes goes out as
          // 65536, 65536 and 18928, and the call at offset 150000 ends the stream. An empty body
          // ends on the first call.
          if (offset >= body->size()) {
            sink.done();
            return true;
          }
          const size_t n = std::min<size_t>(64 * 1024, body->size() - offset);
          return sink.write(body->data() + offset, n);
        });
  }
};

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  impl->server.Get(".*", [impl](const httplib::Request& request, httplib::Response& response) {
    impl->Handle(request, response);
  });
  port_ = impl->server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) std::abort();
  // listen_after_bind blocks until the server stops, hence a thread of its own.
  impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
  // The socket already listens (connections queue up); wait for the accept loop all the same,
  // so that a stop right away is never lost.
  while (!impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
  {
    // Setting the flag under the mutex keeps a handler from testing it, missing the notification
    // and then sleeping through its whole stall.
    std::lock_guard lock(impl_->mutex);
    impl_->stopped = true;
  }
  impl_->stopping.notify_all();
  impl_->server.stop();
  // The thread uses the Impl, so it has to finish before impl_ is freed.
  impl_->thread.join();
}

std::string TestHttpServer::Origin() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string TestHttpServer::Url(const std::string& path) const {
  return Origin() + path;
}

void TestHttpServer::Serve(const std::string& path, Answer answer) {
  std::lock_guard lock(impl_->mutex);
  impl_->answers[path] = std::move(answer);
}

void TestHttpServer::Serve(const std::string& path, std::string body, std::string contentType) {
  Answer answer;
  answer.body = std::move(body);
  answer.contentType = std::move(contentType);
  Serve(path, std::move(answer));
}

int TestHttpServer::Hits(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  // Uses find because operator[] would insert an entry and cannot be called on a const object.
  auto it = impl_->hits.find(path);
  return it == impl_->hits.end() ? 0 : it->second;
}

int ClosedLocalPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then reads back which one it was.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    std::abort();
  ::close(fd);  // bound, never listened on, now free: nothing answers there
  return ntohs(address.sin_port);
}

namespace {

std::vector<unsigned char> Gradient(int width, int height) {
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      // Red runs from 0 at the left edge to 255 at the right, green likewise from top to bottom.
      // With width 5, x = 2 gives 2 * 255 / 4 = 127. A width or height of 1 divides by 1 instead
      // of 0 and gives 0.
      p[0] = static_cast<unsigned char>(x * 255 / (width > 1 ? width - 1 : 1));
      p[1] = static_cast<unsigned char>(y * 255 / (height > 1 ? height - 1 : 1));
      p[2] = 128;
    }
  return rgb;
}

// The stb writers may deliver a picture in several pieces, so each call appends to the string
// passed as context.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<size_t>(size));
}

}  // namespace

std::string MakePng(int width, int height) {
  std::string out;
  auto rgb = Gradient(width, height);
  // The last argument is the row stride in bytes: three per pixel, with no padding.
  stbi_write_png_to_func(Append, &out, width, height, 3, rgb.data(), width * 3);
  return out;
}

std::string MakeJpeg(int width, int height) {
  std::string out;
  auto rgb = Gradient(width, height);
  stbi_write_jpg_to_func(Append, &out, width, height, 3, rgb.data(), 90);
  return out;
}

}  // namespace testing_support
