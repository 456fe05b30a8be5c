#include "platform/web.h"

#include <cctype>

namespace platform {

namespace {
// The accessors return references, so a request without a transfer needs a string that outlives
// the call.
const std::string kEmpty;

// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

const std::string& WebRequest::error() const {
  if (!t_) {
    static const std::string kNoRequest = "no request was made";
    return kNoRequest;
  }
  return t_->error;
}

const std::string& WebRequest::text() const {
  return t_ ? t_->text : kEmpty;
}

const std::string& WebRequest::url() const {
  return t_ ? t_->url : kEmpty;
}

bool IsHttpUrl(std::string_view url) {
  if (StartsWithNoCase(url, "http://")) return url.size() > 7;
  if (StartsWithNoCase(url, "https://")) return url.size() > 8;
  return false;
}

std::string NotHttpError(const std::string& url) {
  return "not an http or https address: \"" + url + "\"";
}

WebRequest OfflineWebRequests::Get(const std::string& url) {
  return Start(url, WebTransfer::Kind::Text);
}

WebRequest OfflineWebRequests::GetTexture(const std::string& url) {
  return Start(url, WebTransfer::Kind::Texture);
}

WebRequest OfflineWebRequests::Start(const std::string& url, WebTransfer::Kind kind) {
  requested.push_back(url);
  auto t = std::make_shared<WebTransfer>();
  t->kind = kind;
  t->url = url;
  pending_.push_back(t);
  return WebRequest(std::move(t));
}

size_t OfflineWebRequests::inFlight() const {
  size_t n = 0;
  for (const auto& weak : pending_) n += !weak.expired();
  return n;
}

void OfflineWebRequests::Poll() {
  // Taking the whole list settles each request once and leaves pending_ free for new ones.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& weak : pending) {
    auto t = weak.lock();
    if (!t) continue;
    t->result = WebResult::ConnectionError;
    t->error =
        IsHttpUrl(t->url) ? "no network: this run makes no web requests" : NotHttpError(t->url);
  }
}

}  // namespace platform
