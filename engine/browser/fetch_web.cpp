#include "engine/browser/fetch_web.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstdlib>
#include <cstring>

#include "engine/web/picture.h"

// emscripten's fetch (3.1.6) has no way to stop a transfer: closing one in flight frees its
// record while the browser's request goes on writing into it. So a transfer is stopped here on
// the request itself first, and its record closed once nothing can call back any more.
// clang-format off
EM_JS(void, carnival_fetch_abort, (unsigned id), {
  const xhr = Fetch.xhrs[id - 1];
  if (xhr) xhr.abort();
});
EM_JS(char*, carnival_fetch_status_text, (unsigned id), {
  const xhr = Fetch.xhrs[id - 1];
  const text = xhr ? String(xhr.statusText || "") : "";
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  if (ptr) stringToUTF8(text, ptr, size);
  return ptr;
});
// The page's own origin ("https://host:port"), which an address given as a path is on; empty
// with no page (node runs the same code in the tests).
EM_JS(char*, carnival_page_origin, (), {
  const text = typeof location !== "undefined" ? String(location.origin || "") : "";
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  if (ptr) stringToUTF8(text, ptr, size);
  return ptr;
});
// clang-format on

namespace engine::browser {

namespace {

// "/path" is on the server that served the page ("//host/..." names another host, and is
// left to be refused).
std::string OnThePage(const std::string& url) {
  if (url.size() < 2 || url[0] != '/' || url[1] == '/') return url;
  char* origin = carnival_page_origin();
  std::string resolved = origin && *origin ? std::string(origin) + url : url;
  std::free(origin);
  return resolved;
}

}  // namespace

using platform::WebResult;
using platform::WebTransfer;

struct FetchWebRequests::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  std::weak_ptr<WebTransfer> request;
  WebTransfer::Kind kind = WebTransfer::Kind::Text;
  size_t maxBytes = 0;
  long connectTimeoutMs = 0;
  long totalTimeoutMs = 0;
  double startedMs = 0;
  bool headers = false;  // the answer's status line and headers have come

  // What the callbacks saw; Poll hands it on to the request.
  enum class State { Running, Succeeded, Failed };
  State state = State::Running;
  long status = 0;
  WebResult failure = WebResult::InProgress;
  std::string error;
  std::string body;

  void Fail(WebResult result, std::string why) {
    if (state != State::Running) return;
    state = State::Failed;
    failure = result;
    error = std::move(why);
  }
  // Stops the browser's request; no callback comes after this.
  void Stop() {
    if (fetch) carnival_fetch_abort(fetch->id);
  }
  double Elapsed() const { return emscripten_get_now() - startedMs; }
};

namespace {

using Transfer = FetchWebRequests::Transfer;

Transfer& Of(emscripten_fetch_t* f) {
  return *static_cast<Transfer*>(f->userData);
}

std::string TooLarge(const Transfer& t, unsigned long long size) {
  const char* what = t.kind == WebTransfer::Kind::Texture ? "picture" : "document";
  return std::string(what) + " too large: " + std::to_string(size) + " bytes, at most " +
         std::to_string(t.maxBytes);
}

std::string StatusLine(emscripten_fetch_t* f) {
  std::string text;
  if (char* p = carnival_fetch_status_text(f->id)) {
    text = p;
    std::free(p);
  }
  return "HTTP " + std::to_string(f->status) + (text.empty() ? "" : " " + text);
}

void OnSuccess(emscripten_fetch_t* f) {
  Transfer& t = Of(f);
  if (t.state != Transfer::State::Running) return;
  t.status = f->status;
  if (f->numBytes > t.maxBytes) {
    t.Fail(WebResult::DataProcessingError, TooLarge(t, f->numBytes));
    return;
  }
  t.body.assign(f->data ? f->data : "", static_cast<size_t>(f->numBytes));
  t.state = Transfer::State::Succeeded;
}

void OnError(emscripten_fetch_t* f) {
  Transfer& t = Of(f);
  // A record closed by us says so with status 0xffff; the transfer's end was noted before.
  if (t.state != Transfer::State::Running || f->status == 0xffff) return;
  t.status = f->status;
  if (t.Elapsed() + 50 >= static_cast<double>(t.totalTimeoutMs)) {
    t.Fail(WebResult::ConnectionError,
           "timed out after " + std::to_string(t.totalTimeoutMs) + " ms: " + f->url);
  } else if (f->status >= 400) {
    t.Fail(WebResult::ProtocolError, StatusLine(f));
  } else if (f->status == 0) {
    // The page learns nothing more: no connection, a refused one, or an answer from another
    // origin that did not allow this page to read it.
    t.Fail(WebResult::ConnectionError,
           std::string("could not fetch ") + f->url +
               ": no answer the page may read (offline, refused, or a server on another origin "
               "without Access-Control-Allow-Origin)");
  } else {
    t.Fail(WebResult::ConnectionError,
           std::string("the transfer of ") + f->url + " broke off (" + StatusLine(f) + ")");
  }
}

void OnProgress(emscripten_fetch_t* f) {
  Transfer& t = Of(f);
  if (t.state != Transfer::State::Running) return;
  t.headers = t.headers || f->readyState >= 2;
  // totalBytes is the announced size (0 when none was), dataOffset what has come so far.
  const unsigned long long size = std::max(f->totalBytes, f->dataOffset);
  if (size > t.maxBytes) {
    t.Fail(WebResult::DataProcessingError,
           TooLarge(t, size) + (f->totalBytes > t.maxBytes ? "" : " (cut off)"));
    t.Stop();
  }
}

void OnReadyState(emscripten_fetch_t* f) {
  Transfer& t = Of(f);
  if (t.state != Transfer::State::Running || f->readyState < 2) return;
  t.headers = true;
  // An error status is refused from its headers, before a byte of its body is read.
  if (f->status >= 400) {
    t.status = f->status;
    t.Fail(WebResult::ProtocolError, StatusLine(f));
    t.Stop();
  }
}

// Lets go of the fetch's record: nothing calls back after a stop or a finished transfer.
void Close(Transfer& t) {
  if (!t.fetch) return;
  if (t.state == Transfer::State::Running) {
    t.Fail(WebResult::ConnectionError, "abandoned");
    t.Stop();
  }
  emscripten_fetch_close(t.fetch);
  t.fetch = nullptr;
}

}  // namespace

FetchWebRequests::FetchWebRequests(web::Limits limits) : limits_(limits) {}

FetchWebRequests::~FetchWebRequests() {
  for (auto& t : transfers_) {
    Close(*t);
    // A request that outlives the service must not wait for ever.
    if (auto r = t->request.lock(); r && r->result == WebResult::InProgress) {
      r->result = WebResult::ConnectionError;
      r->error = "the web service shut down";
    }
  }
}

platform::WebRequest FetchWebRequests::Get(const std::string& url) {
  return Start(url, WebTransfer::Kind::Text);
}

platform::WebRequest FetchWebRequests::GetTexture(const std::string& url) {
  return Start(url, WebTransfer::Kind::Texture);
}

platform::WebRequest FetchWebRequests::Start(const std::string& given, WebTransfer::Kind kind) {
  const std::string url = OnThePage(given);
  auto request = std::make_shared<WebTransfer>();
  request->kind = kind;
  request->url = url;
  if (!platform::IsHttpUrl(url)) {
    refused_.push_back(request);
    return platform::WebRequest(std::move(request));
  }
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->kind = kind;
  t->maxBytes = kind == WebTransfer::Kind::Texture ? limits_.maxPictureBytes : limits_.maxTextBytes;
  t->connectTimeoutMs = limits_.connectTimeoutMs;
  t->totalTimeoutMs = limits_.totalTimeoutMs;
  t->startedMs = emscripten_get_now();

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
  attr.userData = t.get();
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.onprogress = OnProgress;
  attr.onreadystatechange = OnReadyState;
  t->fetch = emscripten_fetch(&attr, url.c_str());
  if (!t->fetch) {
    request->result = WebResult::ConnectionError;
    request->error = "the browser would not start a request for " + url;
    return platform::WebRequest(std::move(request));
  }
  transfers_.push_back(std::move(t));
  return platform::WebRequest(std::move(request));
}

void FetchWebRequests::Poll() {
  for (auto& weak : refused_)
    if (auto r = weak.lock()) {
      r->result = WebResult::ConnectionError;
      r->error = platform::NotHttpError(r->url);
    }
  refused_.clear();

  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& t = **it;
    std::shared_ptr<WebTransfer> r = t.request.lock();
    if (r && t.state == Transfer::State::Running) {
      // The browser's own timeout covers the whole request; the connect limit is ours.
      if (!t.headers && t.Elapsed() > static_cast<double>(t.connectTimeoutMs)) {
        t.Fail(WebResult::ConnectionError,
               "no answer within " + std::to_string(t.connectTimeoutMs) + " ms: " + r->url);
        t.Stop();
      } else {
        ++it;
        continue;
      }
    }
    if (r) {
      r->responseCode = t.status;
      if (t.state == Transfer::State::Succeeded && t.kind == WebTransfer::Kind::Texture) {
        std::string why;
        r->texture = web::DecodePicture(t.body, limits_, why);
        r->result = r->texture ? WebResult::Success : WebResult::DataProcessingError;
        r->error = why;
      } else if (t.state == Transfer::State::Succeeded) {
        r->text = std::move(t.body);
        r->result = WebResult::Success;
      } else {
        r->result = t.failure;
        r->error = t.error;
      }
    }
    // A dropped request's transfer is stopped unseen.
    Close(t);
    it = transfers_.erase(it);
  }
}

}  // namespace engine::browser
#endif
