#pragma once
// The web service of the browser build, on emscripten's fetch API (the page's XMLHttpRequest),
// driven by Poll() once per frame like the desktop's libcurl one: the browser carries the
// transfers between frames, the callbacks only note what happened, and Poll completes the
// requests on the main thread, so no completion ever lands inside a frame.
//
// Supports: GET over http and https, the same limits as the desktop (engine/web/limits.h): a
// connect time limit (no answer's headers by then), a total time limit, the document and picture
// size limits (refused from the announced size, or cut off once the bytes cross the limit), PNG
// pictures decoded by the same code as on the desktop; an error status refused from its headers.
// Does not: bound redirects (the browser follows up to 20 of its own), reach a server on
// another origin that does not allow it (no Access-Control-Allow-Origin header: the browser
// refuses the answer and the request fails as a connection error), send cookies, retry or cache.
#include <memory>
#include <string>
#include <vector>

#include "engine/web/limits.h"
#include "platform/web.h"

namespace engine::browser {

class FetchWebRequests : public platform::WebRequests {
 public:
  explicit FetchWebRequests(web::Limits limits = {});
  FetchWebRequests(const FetchWebRequests&) = delete;
  FetchWebRequests& operator=(const FetchWebRequests&) = delete;
  ~FetchWebRequests() override;

  platform::WebRequest Get(const std::string& url) override;
  platform::WebRequest GetTexture(const std::string& url) override;
  void Poll() override;

  size_t inFlight() const override { return transfers_.size(); }

  struct Transfer;  // one fetch with what its callbacks noted (fetch_web.cpp)

 private:
  platform::WebRequest Start(const std::string& url, platform::WebTransfer::Kind kind);

  web::Limits limits_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<std::weak_ptr<platform::WebTransfer>> refused_;
};

}  // namespace engine::browser
