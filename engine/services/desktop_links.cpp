/*
 * Decides from the text of an address alone whether the desktop may open it, and in what form.
 * DesktopAddress turns away blanks and control characters, splits off the scheme and then either
 * passes the address through or, for a store link, extracts the identifier and appends it to the
 * matching web prefix. PercentEncode and MailDraft build the mail address for sharing. Nothing
 * here keeps state.
 */
#include "engine/services/desktop_links.h"

#include <algorithm>
#include <cctype>

namespace engine::services {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Package names ("com.example.game") and app ids ("123456789"): nothing that could change what
// the web address means once it is glued to the prefix.
bool PlainIdentifier(const std::string& id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  });
}

// The value of `id=` in a query, up to the next parameter.
std::string QueryId(const std::string& rest) {
  size_t q = rest.find('?');
  if (q == std::string::npos) return {};
  std::string query = rest.substr(q + 1);
  size_t at = 0;
  // After a trailing '&', at equals the size; substr then yields an empty part and the loop ends.
  while (at <= query.size()) {
    size_t end = query.find('&', at);
    std::string part = query.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Matched only at the start of a parameter, so "appid=5" does not count. The first match wins,
    // and an empty value is left for PlainIdentifier to refuse.
    if (part.rfind("id=", 0) == 0) return part.substr(3);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

// itms-apps://apps.apple.com/app/id123456789 (a name may sit before the id segment, and a
// query after it), or ...?id=123456789.
std::string IosId(const std::string& rest) {
  // The query is cut off first so that a "/id" inside it is not picked up:
  // "//apps.apple.com/app/name/id123?x=1" gives "123". Anything after another slash stays in the
  // result and fails PlainIdentifier.
  std::string path = rest.substr(0, rest.find('?'));
  size_t slash = path.rfind("/id");
  if (slash != std::string::npos) return path.substr(slash + 3);
  return QueryId(rest);
}

}  // namespace

std::optional<std::string> DesktopAddress(const std::string& url, const StoreWebPages& pages) {
  if (std::any_of(url.begin(), url.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        // Compared as unsigned, because bytes from 0x80 up could be negative as char and would
        // then count as control characters.
        return u <= 0x20 || u == 0x7f;
      }))
    return std::nullopt;
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  // Only the copy used for comparing is lowered; a web or mail address is returned exactly as it
  // came.
  const std::string scheme = Lower(url.substr(0, colon));
  const std::string rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.rfind("//", 0) != 0 || rest.size() <= 2) return std::nullopt;
    return url;
  }
  if (scheme == "mailto") return url;
  if (scheme == "market") {
    if (rest.rfind("//details?", 0) != 0) return std::nullopt;
    std::string id = QueryId(rest);
    if (!PlainIdentifier(id)) return std::nullopt;
    return pages.android + id;
  }
  if (scheme == "itms-apps") {
    std::string id = IosId(rest);
    if (!PlainIdentifier(id)) return std::nullopt;
    return pages.ios + id;
  }
  return std::nullopt;
}

std::string PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || u == '-' || u == '.' || u == '_' || u == '~') {
      out += c;
    } else {
      out += '%';
      // High half first: a space (0x20) becomes %20. Text in UTF-8 is encoded byte by byte, so "é"
      // becomes %C3%A9.
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    }
  }
  return out;
}

std::string MailDraft(const std::string& subject, const std::string& text) {
  return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(text);
}

}  // namespace engine::services
