#pragma once
// Web requests: a GET whose answer is text, and a picture download whose answer is a texture.
//
//   platform::WebRequest request = engine().web().Get(url);
//   co_await request;                 // completes over later frames, resumes on the main thread
//   if (request.failed()) { engine().log().Write(request.error()); co_return; }
//
// A request is carried out by the engine's web service, which the engine polls once per frame;
// nothing ever blocks a frame. Dropping the request (its sequence ended because its component,
// object or scene went away) cancels the transfer, and its answer is thrown away unseen: no
// completion ever reaches a destroyed object. Nothing is retried.
//
// Only http and https addresses are fetched; any other address fails like a network error.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Texture;

enum class WebResult {
  InProgress,
  Success,
  ConnectionError,      // no answer: no connection, timed out, the transfer broke off
  ProtocolError,        // the server answered with an error status (400 and above)
  DataProcessingError,  // an answer came but is unusable: too large, or not a picture
};

// The state a request shares with the service carrying it out. The service holds it weakly:
// once the request is dropped, the service sees that and abandons the transfer.
struct WebTransfer {
  enum class Kind { Text, Texture };
  Kind kind = Kind::Text;
  std::string url;
  WebResult result = WebResult::InProgress;
  long responseCode = 0;  // the last HTTP status seen; 0 when no answer came
  std::string error;      // empty on success
  std::string text;       // the body of a text request
  // The picture of a texture request: RGBA, 8 bits a channel, top row first.
  std::shared_ptr<const Texture> texture;
};

class WebRequest {
 public:
  WebRequest() = default;
  explicit WebRequest(std::shared_ptr<WebTransfer> transfer) : t_(std::move(transfer)) {}
  WebRequest(WebRequest&&) noexcept = default;
  WebRequest& operator=(WebRequest&&) noexcept = default;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // What co_await polls once per frame.
  bool IsDone() const { return result() != WebResult::InProgress; }
  WebResult result() const { return t_ ? t_->result : WebResult::ConnectionError; }
  bool isNetworkError() const { return result() == WebResult::ConnectionError; }
  bool isHttpError() const { return result() == WebResult::ProtocolError; }
  // Anything but a usable answer: a network error, an error status or an unusable body.
  bool failed() const { return IsDone() && result() != WebResult::Success; }
  long responseCode() const { return t_ ? t_->responseCode : 0; }
  const std::string& error() const;
  const std::string& text() const;
  std::shared_ptr<const Texture> texture() const { return t_ ? t_->texture : nullptr; }
  const std::string& url() const;

 private:
  std::shared_ptr<WebTransfer> t_;
};

class WebRequests {
 public:
  virtual ~WebRequests() = default;
  // A GET whose body is kept as text.
  virtual WebRequest Get(const std::string& url) = 0;
  // A GET whose body is decoded as a picture (PNG or JPEG).
  virtual WebRequest GetTexture(const std::string& url) = 0;
  // The engine calls this once per frame on the main thread, before waiting sequences resume:
  // finished transfers complete their requests, dropped requests lose their transfers.
  virtual void Poll() = 0;
  // Transfers still under way (dropped ones may count until the next poll lets them go).
  virtual size_t inFlight() const = 0;
};

// True for an address that starts "http://" or "https://" (any letter case) and has more.
bool IsHttpUrl(std::string_view url);
std::string NotHttpError(const std::string& url);

// No network at all: every request fails as a network error at the next poll. The engine's
// default when no web service is given (headless runs, tests that do not serve anything); it
// remembers what it was asked.
class OfflineWebRequests : public WebRequests {
 public:
  WebRequest Get(const std::string& url) override;
  WebRequest GetTexture(const std::string& url) override;
  void Poll() override;
  // Requests waiting for the next poll to fail them.
  size_t inFlight() const override;
  std::vector<std::string> requested;

 private:
  WebRequest Start(const std::string& url, WebTransfer::Kind kind);
  std::vector<std::weak_ptr<WebTransfer>> pending_;
};

}  // namespace platform
