/*
 * Runs GET requests on one curl multi handle that moves only when Poll is called. Start pairs a
 * caller's WebTransfer with a Transfer that owns the curl handle and the buffers, and Poll later
 * drives all transfers and collects the finished ones. While curl works it calls OnHeader and
 * OnBody, which fill the Transfer or break it off with a reason of their own. Finish then turns
 * curl's code, or that reason, into the result the caller sees. The caller holds the only lasting
 * strong reference to a request, so letting go of it is how a transfer is cancelled.
 */
#include "engine/web/curl_web.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/web/picture.h"

namespace engine::web {

using platform::WebResult;
using platform::WebTransfer;

// Curl keeps raw pointers to this object and to its error buffer, so it must stay at one address
// while the easy handle lives. That is why transfers_ holds unique_ptrs: growing or reordering the
// vector moves the pointers, not the object.
struct CurlWebRequests::Transfer {
  CURL* easy = nullptr;
  // Weak on purpose: an expired pointer is the sign that the caller dropped the request.
  std::weak_ptr<WebTransfer> request;
  WebTransfer::Kind kind = WebTransfer::Kind::Text;
  size_t maxBytes = 0;
  std::string body;
  std::string statusLine;  // of the last answer (redirects send several)
  // Set when we broke the transfer off ourselves; says why.
  WebResult abortResult = WebResult::InProgress;
  std::string abortError;
  // Stays an empty string when curl has no detailed message; Finish then falls back to curl's
  // general text for the code.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// A header line arrives with its line ending: "HTTP/1.1 404 Not Found\r\n" must lose it before it
// can serve as an error text.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Gives 0 while no answer has arrived, for instance when the connection failed.
long ResponseCode(CURL* easy) {
  long code = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

// Only records the reason. The callback must also return 0, a count curl did not offer, to make
// curl stop the transfer.
void Abort(CurlWebRequests::Transfer& t, WebResult result, std::string error) {
  t.abortResult = result;
  t.abortError = std::move(error);
}

// The size is either the announced length or the bytes counted so far, depending on which callback
// asks.
std::string TooLarge(const CurlWebRequests::Transfer& t, long long size) {
  const char* what = t.kind == WebTransfer::Kind::Texture ? "picture" : "document";
  return std::string(what) + " too large: " + std::to_string(size) + " bytes, at most " +
         std::to_string(t.maxBytes);
}

// The end of an answer's headers is the first point where its status and announced size are
// known: an error status or an oversized body is refused before a byte of it is read.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<CurlWebRequests::Transfer*>(user);
  const size_t n = size * count;
  // Curl hands over one header line per call without a terminating zero, so the length has to be
  // given.
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    t.statusLine = Trimmed(line);
    return n;
  }
  // Only the blank line that ends the headers goes on to the checks below.
  if (line != "\r\n" && line != "\n") return n;
  const long code = ResponseCode(t.easy);
  if (code < 200 || (code >= 300 && code < 400)) return n;  // interim answer or a redirect
  if (code >= 400) {
    Abort(t, WebResult::ProtocolError,
          t.statusLine.empty() ? "HTTP " + std::to_string(code) : t.statusLine);
    return 0;
  }
  // The length is -1 when the server announces none; such an answer passes here and is left to the
  // count in OnBody. With the default text limit of 1048576 bytes, an announced 2000000 is refused
  // at this point.
  curl_off_t length = -1;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length > 0 && static_cast<unsigned long long>(length) > t.maxBytes) {
    Abort(t, WebResult::DataProcessingError, TooLarge(t, length));
    return 0;
  }
  return n;
}

// An answer that announces no size (or lies about it) is cut off as soon as it crosses the
// limit.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<CurlWebRequests::Transfer*>(user);
  const size_t n = size * count;
  // Checked before appending, so the body never grows past the limit, while a body of exactly
  // maxBytes still passes. With 1040000 bytes held and a limit of 1048576, a piece of 16384 would
  // make 1056384 and ends the transfer.
  if (t.body.size() + n > t.maxBytes) {
    Abort(t, WebResult::DataProcessingError,
          TooLarge(t, static_cast<long long>(t.body.size() + n)) + " (cut off)");
    return 0;
  }
  t.body.append(data, n);
  return n;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlWebRequests::CurlWebRequests(Limits limits) : limits_(limits) {
  GlobalInit();
  multi_ = curl_multi_init();
}

// Each easy handle has to leave the multi handle before it is cleaned up, and the multi handle
// goes last.
CurlWebRequests::~CurlWebRequests() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (auto& t : transfers_) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
    // A request that outlives the service must not wait for ever.
    if (auto r = t->request.lock()) {
      r->result = WebResult::ConnectionError;
      r->error = "the web service shut down";
    }
  }
  transfers_.clear();
  curl_multi_cleanup(multi);
}

platform::WebRequest CurlWebRequests::Get(const std::string& url) {
  return Start(url, WebTransfer::Kind::Text);
}

platform::WebRequest CurlWebRequests::GetTexture(const std::string& url) {
  return Start(url, WebTransfer::Kind::Texture);
}

platform::WebRequest CurlWebRequests::Start(const std::string& url, WebTransfer::Kind kind) {
  auto request = std::make_shared<WebTransfer>();
  request->kind = kind;
  request->url = url;
  // The address is checked before a curl handle exists, so a refused one never reaches curl.
  CURL* easy = platform::IsHttpUrl(url) ? curl_easy_init() : nullptr;
  if (!easy) {
    refused_.push_back(request);
    return platform::WebRequest(std::move(request));
  }
  auto t = std::make_unique<Transfer>();
  t->easy = easy;
  // Must be set while this function still holds the request; the strong reference is moved to the
  // caller at the end.
  t->request = request;
  t->kind = kind;
  t->maxBytes = kind == WebTransfer::Kind::Texture ? limits_.maxPictureBytes : limits_.maxTextBytes;

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // The protocols of redirects are a separate setting from those of the first address, so both
  // need the list.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  // curl_easy_setopt is variadic and reads a long for numeric options, hence the long fields in
  // Limits and the L suffixes here.
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  // The system's CA store is libcurl's default; say it anyway, so no build turns it off.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate names the host being asked.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its timeouts, which would act on the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "CarnivalEscape/1");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  // Lets Poll find the Transfer again from the bare easy handle in a completion message.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  transfers_.push_back(std::move(t));
  return platform::WebRequest(std::move(request));
}

void CurlWebRequests::Poll() {
  auto* multi = static_cast<CURLM*>(multi_);

  // The list is emptied before the loop, so each refused request is told once.
  for (auto& weak : std::exchange(refused_, {}))
    if (auto r = weak.lock()) {
      r->result = WebResult::ConnectionError;
      r->error = platform::NotHttpError(r->url);
    }

  // A dropped request's transfer goes before another byte of it is read.
  auto dropped = std::stable_partition(transfers_.begin(), transfers_.end(),
                                       [](const auto& t) { return !t->request.expired(); });
  // The partition has gathered the dropped transfers at the end and kept the others in order.
  // Their curl handles are released first, because erasing a Transfer does not free its handle.
  for (auto it = dropped; it != transfers_.end(); ++it) {
    curl_multi_remove_handle(multi, (*it)->easy);
    curl_easy_cleanup((*it)->easy);
  }
  transfers_.erase(dropped, transfers_.end());
  if (transfers_.empty()) return;

  int running = 0;
  // Does whatever can be done now and returns without waiting; the callbacks run inside this call.
  curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* raw = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
    // Copied out now because curl_multi_remove_handle below makes the message invalid.
    const int code = msg->data.result;
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [raw](const auto& t) { return t.get() == raw; });
    if (it == transfers_.end()) continue;
    // Taken out of the list but kept alive by this local pointer. Finish still asks the easy
    // handle for the status and connect time, so the handle is cleaned up only after it.
    std::unique_ptr<Transfer> t = std::move(*it);
    transfers_.erase(it);
    curl_multi_remove_handle(multi, t->easy);
    Finish(*t, code);
    curl_easy_cleanup(t->easy);
  }
}

void CurlWebRequests::Finish(Transfer& t, int curlCode) {
  auto r = t.request.lock();
  if (!r) return;  // dropped while it finished: nobody is told
  r->responseCode = ResponseCode(t.easy);
  const auto code = static_cast<CURLcode>(curlCode);

  // Comes before the tests of curl's code, because curl reports a callback's refusal only as a
  // general write error.
  if (t.abortResult != WebResult::InProgress) {
    r->result = t.abortResult;
    r->error = t.abortError;
    return;
  }
  if (code == CURLE_OPERATION_TIMEDOUT) {
    // A transfer that never connected ran into the connect limit, any other into the total one.
    curl_off_t connected = 0;
    curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
    r->result = WebResult::ConnectionError;
    r->error = connected == 0 ? "timed out connecting after " +
                                    std::to_string(limits_.connectTimeoutMs) + " ms"
                              : "timed out after " + std::to_string(limits_.totalTimeoutMs) +
                                    " ms without a complete answer";
    return;
  }
  if (code != CURLE_OK) {
    r->result = WebResult::ConnectionError;
    r->error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    return;
  }
  if (r->responseCode >= 400) {  // the header check refuses these; kept for a quirky server
    r->result = WebResult::ProtocolError;
    r->error = t.statusLine.empty() ? "HTTP " + std::to_string(r->responseCode) : t.statusLine;
    return;
  }
  if (t.kind == WebTransfer::Kind::Text) {
    r->text = std::move(t.body);
    r->result = WebResult::Success;
    return;
  }
  std::string error;
  // Decoding happens inside Poll, on its caller's thread. A null texture comes with the reason in
  // error, which stays empty on success.
  r->texture = DecodePicture(t.body, limits_, error);
  r->result = r->texture ? WebResult::Success : WebResult::DataProcessingError;
  r->error = std::move(error);
}

}  // namespace engine::web
