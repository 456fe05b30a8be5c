#pragma once
// Where the menu fetches its configuration: the build's scheme and host (build settings), or a
// server given at launch (--config-server SCHEME://HOST[:PORT], or the environment variable
// CARNIVAL_CONFIG_SERVER) that replaces scheme, host and port. The path is always the same.
#include <optional>
#include <string>
#include <string_view>

namespace remote {

inline constexpr const char* kConfigPath = "/Android/TumboVivuriz8/config.php";
inline constexpr const char* kConfigServerVariable = "CARNIVAL_CONFIG_SERVER";

struct ConfigServer {
  std::string scheme;       // "http" or "https"
  std::string host;         // a name, an IPv4 address, or an IPv6 address in brackets
  int port = 0;             // 0: the scheme's own
  std::string Url() const;  // the endpoint on this server
};

// Reads "SCHEME://HOST[:PORT]": only http or https, a host, an optional port 1-65535, nothing
// after it. A bad value gives no server and says why in `error`.
std::optional<ConfigServer> ParseConfigServer(std::string_view text, std::string& error);

// The launch option, once the game's command line has read it; it wins over the environment.
void SetConfigServerOption(std::optional<std::string> value);

// The endpoint's address, or none with `error` saying why (a bad launch value).
std::optional<std::string> ConfigEndpoint(std::string& error);

}  // namespace remote
