#pragma once
// Where the menu fetches its configuration: the build's scheme and host (build settings), or a
// server given at launch (--config-server SCHEME://HOST[:PORT], or the environment variable
// CARNIVAL_CONFIG_SERVER; the engine's launch settings carry it) that replaces scheme, host and
// port. The path is always the same.
#include <optional>
#include <string>
#include <string_view>

namespace remote {

inline constexpr const char* kConfigPath = "/Android/TumboVivuriz8/config.php";

struct ConfigServer {
  std::string scheme;       // "http" or "https"
  std::string host;         // a name, an IPv4 address, or an IPv6 address in brackets
  int port = 0;             // 0: the scheme's own
  std::string Url() const;  // the endpoint on this server
};

// Reads "SCHEME://HOST[:PORT]": only http or https, a host, an optional port 1-65535, nothing
// after it. A bad value gives no server and says why in `error`.
std::optional<ConfigServer> ParseConfigServer(std::string_view text, std::string& error);

// The endpoint on a build's scheme and host. An empty host means the server that served the
// game, so the address is the path alone (a browser build asks the page's own host: a phone
// must never ask itself); a program with no page refuses it as it refuses any non-web address.
std::string BuildEndpoint(std::string_view scheme, std::string_view host);

// The endpoint's address on the server given at launch (empty: the build's own), or none with
// `error` saying why the given one is bad.
std::optional<std::string> ConfigEndpoint(std::string_view launched, std::string& error);

}  // namespace remote
