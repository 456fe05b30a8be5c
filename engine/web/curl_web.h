#pragma once
// The web service on libcurl's multi interface, driven by Poll() once per frame on the main
// thread: no thread of its own, no blocking call, so a frame never waits on the network.
//
// Supports: GET over http and https (certificates checked against the system's CA store, host
// names verified), up to Limits::maxRedirects redirects (to http and https only), connect and
// total time limits, size limits on bodies and pictures, PNG and JPEG pictures.
// Does not: retry, cache, send cookies or bodies, accept compressed answers, or fetch any
// address that is not http or https.
#include <memory>
#include <string>
#include <vector>

#include "engine/web/limits.h"
#include "platform/web.h"

namespace engine::web {

class CurlWebRequests : public platform::WebRequests {
 public:
  explicit CurlWebRequests(Limits limits = {});
  CurlWebRequests(const CurlWebRequests&) = delete;
  CurlWebRequests& operator=(const CurlWebRequests&) = delete;
  ~CurlWebRequests() override;

  platform::WebRequest Get(const std::string& url) override;
  platform::WebRequest GetTexture(const std::string& url) override;
  void Poll() override;

  // Dropped ones count until the next poll lets them go.
  size_t inFlight() const override { return transfers_.size(); }
  const Limits& limits() const { return limits_; }

  struct Transfer;  // one easy handle with its buffers (curl_web.cpp)

 private:
  platform::WebRequest Start(const std::string& url, platform::WebTransfer::Kind kind);
  void Finish(Transfer& transfer, int curlCode);

  Limits limits_;
  void* multi_ = nullptr;  // CURLM*, kept out of this header
  std::vector<std::unique_ptr<Transfer>> transfers_;
  // Requests refused before any transfer began (a bad address); they fail at the next poll.
  std::vector<std::weak_ptr<platform::WebTransfer>> refused_;
};

}  // namespace engine::web
