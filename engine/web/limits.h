#pragma once
// The bounds every web request of the game lives within. A request that crosses one fails with
// an error text, like any other failed request; nothing is retried.
#include <cstddef>

namespace engine::web {

struct Limits {
  long connectTimeoutMs = 10'000;            // reaching the server
  long totalTimeoutMs = 30'000;              // the whole request, redirects and body included
  size_t maxTextBytes = size_t{1} << 20;     // a document (the remote configuration)
  size_t maxPictureBytes = size_t{8} << 20;  // a picture's encoded bytes
  int maxPictureSide = 4096;                 // pixels, width and height each
  long maxRedirects = 5;
};

}  // namespace engine::web
