#include "remote/config_server.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "build_settings.h"

namespace remote {

namespace {

// The cast matters: the cctype functions are undefined for negative values, which a plain char can
// hold for bytes above 127.
bool HostNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool Ipv6Char(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

}  // namespace

std::string ConfigServer::Url() const {
  std::string url = scheme + "://" + host;
  if (port != 0) {
    // Appended apart: GCC 12 at -O3 warns falsely about ":" + std::to_string(...).
    url += ':';
    url += std::to_string(port);
  }
  return url + kConfigPath;
}

std::optional<ConfigServer> ParseConfigServer(std::string_view text, std::string& error) {
  std::string quoted = "\"";  // by append, for GCC 12's sake as above
  quoted.append(text);
  quoted += '"';
  const size_t sep = text.find("://");
  if (sep == std::string_view::npos) {
    error = "config server " + quoted + " is not SCHEME://HOST[:PORT]";
    return std::nullopt;
  }
  ConfigServer server;
  // Lowercased before the comparison, so "HTTPS" is accepted and stored as "https". The host keeps
  // the case it was typed in.
  for (char c : text.substr(0, sep))
    server.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (server.scheme != "http" && server.scheme != "https") {
    error = "config server " + quoted + ": the scheme must be http or https";
    return std::nullopt;
  }
  std::string_view rest = text.substr(sep + 3);
  // Must run before the host is split off, because the bracket branch and the port check would
  // otherwise report these characters with a less fitting message.
  if (rest.find_first_of("/?#@") != std::string_view::npos) {
    error = "config server " + quoted +
            ": only a host and a port may follow the scheme (no "
            "path, no user)";
    return std::nullopt;
  }
  std::string_view host, port;
  bool hasPort = false;
  if (!rest.empty() && rest.front() == '[') {
    // For "[a:b]:80" the bracket closes at index 4, so the host becomes "[a:b]" with its brackets
    // and ":80" is left for the port. An index of 1 means empty brackets.
    const size_t close = rest.find(']');
    if (close == std::string_view::npos || close == 1) {
      error = "config server " + quoted + ": an IPv6 host needs its closing bracket";
      return std::nullopt;
    }
    for (char c : rest.substr(1, close - 1))
      if (!Ipv6Char(c)) {
        error = "config server " + quoted + ": not an IPv6 address in brackets";
        return std::nullopt;
      }
    host = rest.substr(0, close + 1);
    rest = rest.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') {
      error = "config server " + quoted + ": nothing may follow the host but :PORT";
      return std::nullopt;
    }
    hasPort = !rest.empty();
    if (hasPort) port = rest.substr(1);
  } else {
    const size_t colon = rest.find(':');
    // Without a colon the position is npos, and substr then takes the whole rest as the host.
    host = rest.substr(0, colon);
    hasPort = colon != std::string_view::npos;
    if (hasPort) port = rest.substr(colon + 1);
    for (char c : host)
      if (!HostNameChar(c)) {
        error = "config server " + quoted +
                ": the host may hold letters, digits, '-', '_' and '.' only";
        return std::nullopt;
      }
  }
  if (host.empty()) {
    error = "config server " + quoted + " names no host";
    return std::nullopt;
  }
  server.host = std::string(host);
  if (hasPort) {
    // Five digits at most keep atoi within int. "00080" reads as 80, "99999" fails the range
    // check, and a bare trailing colon gives an empty port, which becomes 0 and is refused.
    bool digits = !port.empty() && port.size() <= 5;
    for (char c : port) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    const int value = digits ? std::atoi(std::string(port).c_str()) : 0;
    if (value < 1 || value > 65535) {
      error = "config server " + quoted + ": the port must be a number from 1 to 65535";
      return std::nullopt;
    }
    server.port = value;
  }
  return server;
}

std::string BuildEndpoint(std::string_view scheme, std::string_view host) {
  if (host.empty()) return kConfigPath;
  std::string url(scheme);
  url += "://";
  url.append(host);
  return url + kConfigPath;
}

std::optional<std::string> ConfigEndpoint(std::string_view launched, std::string& error) {
  if (launched.empty())
    return BuildEndpoint(build_settings::kConfigScheme, build_settings::kConfigHost);
  std::optional<ConfigServer> server = ParseConfigServer(launched, error);
  if (!server) return std::nullopt;
  return server->Url();
}

}  // namespace remote
