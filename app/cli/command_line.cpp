/*
 * Turns the program's arguments into a CommandLine, or into text to print and an exit code.
 * Declare binds flags straight to the CommandLine and valued options to raw strings, so CLI11
 * settles which options were given and Convert then checks their values through a Converter. The
 * order is fixed: declare, parse, answer help or version, convert. The first fault ends with exit
 * code 2, one message and the usage line, which comes from the same declaration.
 */
#include "app/cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace app {
namespace {

constexpr const char* kProgram = "carnival";

// Both ends are allowed values: with kScene, 0 and 99 pass and 100 is refused. Bounds used with
// Int or Ints must fit an int, because those narrow the result without checking again.
struct Limits {
  long long lo, hi;
};
constexpr Limits kScene{0, 99};
constexpr Limits kFrames{1, 10'000'000};
constexpr Limits kFps{1, 1000};
constexpr Limits kPixels{1, 16384};
constexpr Limits kInset{0, 16384};
constexpr Limits kPort{1, 65535};
constexpr double kLookMin = 0.01, kLookMax = 100;
constexpr double kRenderScaleMin = 0.35, kRenderScaleMax = 1;

// What each valued option received, as written; converted (strictly) once CLI11 is done.
struct Raw {
  std::map<std::string, std::string> values;
  // CLI11 is handed references to these strings. A std::map never moves its entries when others
  // are added, so earlier references hold; a growing vector would break them.
  std::string& operator[](const std::string& name) { return values[name]; }
};

// The app keeps references into raw, line and version once Declare has run, so a Declared must
// stay where it is until parsing ends, neither copied nor moved.
struct Declared {
  CLI::App app{"Carnival Escape: locked in a carnival at night, find the way out.", kProgram};
  Raw raw;
  CommandLine line;
  bool version = false;
};

std::string Usage(const CLI::App& app);

// The help's usage line is the same one line a refused command line prints.
class OneLineUsage : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string) const override {
    return "usage: " + Usage(*app) + "\n";
  }
};

void Declare(Declared& d) {
  CLI::App& app = d.app;
  app.formatter(std::make_shared<OneLineUsage>());
  CommandLine& l = d.line;
  app.set_help_flag("--help,-h", "Print this help and exit");
  app.add_flag("--version", d.version, "Print the version and exit");
  app.add_flag("--headless", l.headless, "Run with no window and no sound (servers, tests)");
  // Binds a string whatever the type label says, so CLI11 converts no numbers itself; the label
  // only shows in the help and usage. An option added here also needs its step in Convert, or its
  // value is dropped.
  auto valued = [&](const char* name, const char* type, const char* help) {
    app.add_option(name, d.raw[name], help)->type_name(type);
  };
  valued("--scene", "N", "Boot build index N (default: 0, else the first in the build)");
  valued("--frames", "N", "Quit after N frames");
  valued("--size", "WxH", "Window (or headless screen) size in pixels (default 1280x720)");
  app.add_flag("--fullscreen", l.fullscreen, "Open the window full screen");
  valued("--fps", "N", "Frame cap (windowed, default 60); pacing of a headless run");
  valued("--safe-area", "L,T,R,B", "Screen insets in pixels that controls keep clear of");
  valued("--screenshot", "FILE", "Write a PNG of the last frame before quitting (needs a window)");
  valued("--script", "FILE", "Play the commands of FILE (see README: Scripted play)");
  valued("--prefs", "FILE", "Preference store file (default: $CARNIVAL_PREFS, then XDG data)");
  app.add_flag("--mute", l.mute, "Start with the sound off");
  valued("--look-sensitivity", "X", "Multiplier of the mouse and right-stick look (default 1.0)");
  valued("--render-scale", "X",
         "Share of the screen's resolution the 3D view draws at, 0.35 to 1 (default: chosen)");
  valued("--config-server", "SCHEME://HOST[:PORT]",
         "Remote configuration server (default: $CARNIVAL_CONFIG_SERVER, then the build's)");
}

class Converter {
 public:
  explicit Converter(std::string* error) : error_(*error) {}

  bool Fail(const std::string& option, const std::string& value, const std::string& why) {
    // Keeps the first message and ignores later ones. The constant false lets callers report and
    // leave in one return statement.
    if (error_.empty()) error_ = option + " \"" + value + "\": " + why;
    return false;
  }
  bool Integer(const std::string& option, const std::string& text, Limits lim, long long* out) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it can't use, so p != end refuses "12x", and it
    // takes no leading space or plus sign. A number too big for long long also ends here, not at
    // the range check.
    if (text.empty() || ec != std::errc() || p != end)
      return Fail(option, text, "not a whole number");
    if (v < lim.lo || v > lim.hi)
      return Fail(option, text,
                  "out of range " + std::to_string(lim.lo) + " to " + std::to_string(lim.hi));
    *out = v;
    return true;
  }
  bool Int(const std::string& option, const std::string& text, Limits lim, int* out) {
    long long v = 0;
    if (!Integer(option, text, lim, &v)) return false;
    *out = static_cast<int>(v);
    return true;
  }
  // Splits at `sep` into exactly `n` whole numbers within `lim`.
  bool Ints(const std::string& option, const std::string& text, char sep, std::size_t n, Limits lim,
            int* out, const char* shape) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
      // "0,40,0,20" gives four parts. A trailing separator adds an empty one, so "1280x" has the
      // right count of two and is refused below for its empty height.
      const std::size_t at = text.find(sep, from);
      parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 1;
    }
    if (parts.size() != n) return Fail(option, text, std::string("expected ") + shape);
    for (std::size_t i = 0; i < n; ++i) {
      long long v = 0;
      const char* end = parts[i].data() + parts[i].size();
      auto [p, ec] = std::from_chars(parts[i].data(), end, v);
      if (parts[i].empty() || ec != std::errc() || p != end)
        return Fail(option, text, std::string("expected ") + shape);
      if (v < lim.lo || v > lim.hi)
        return Fail(option, text,
                    "\"" + parts[i] + "\" out of range " + std::to_string(lim.lo) + " to " +
                        std::to_string(lim.hi));
      // Parts are stored as they pass, so a failure may leave out half filled; ParseCommandLine
      // doesn't hand out the line after a failure.
      out[i] = static_cast<int>(v);
    }
    return true;
  }
  bool Decimal(const std::string& option, const std::string& text, double lo, double hi,
               double* out) {
    double v = 0;
    const char* end = text.data() + text.size();
    // The fixed format leaves out exponents: "1e2" stops at the e and is refused. from_chars does
    // accept "inf" and "nan", hence the isfinite test; a NaN would slip through both range
    // comparisons.
    auto [p, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || p != end || !std::isfinite(v))
      return Fail(option, text, "not a number");
    if (v < lo || v > hi) {
      char range[64];
      std::snprintf(range, sizeof range, "out of range %g to %g", lo, hi);
      return Fail(option, text, range);
    }
    *out = v;
    return true;
  }
  bool File(const std::string& option, const std::string& text, std::string* out) {
    if (text.empty()) return Fail(option, text, "empty; give a file name");
    *out = text;
    return true;
  }
  // scheme://host[:port] and nothing else: the path is the game's own.
  bool Server(const std::string& option, const std::string& text, std::string* out) {
    const std::string shape = "expected SCHEME://HOST[:PORT]";
    const std::size_t sep = text.find("://");
    if (sep == std::string::npos || sep == 0) return Fail(option, text, shape);
    const std::string scheme = text.substr(0, sep);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return Fail(option, text, shape);
    for (char c : scheme)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
        return Fail(option, text, shape);
    // The game fetches its configuration over the web only.
    std::string lower;
    for (char c : scheme) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "http" && lower != "https")
      return Fail(option, text, "the scheme must be http or https");
    std::string host = text.substr(sep + 3);
    // The last colon starts the port: "localhost:8080" gives port 8080 and leaves "localhost" to
    // check. A path is refused too, since its slash fails either the port or the host test.
    if (const std::size_t colon = host.rfind(':'); colon != std::string::npos) {
      long long port = 0;
      if (!Integer(option, host.substr(colon + 1), kPort, &port)) {
        // Integer has already recorded a message that quotes the port alone, and Fail would keep
        // it; clearing lets the message with the whole address take its place.
        error_.clear();
        return Fail(option, text, "the port must be a whole number from 1 to 65535");
      }
      host.resize(colon);
    }
    if (host.empty()) return Fail(option, text, shape);
    for (char c : host)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
        return Fail(option, text, shape + " (a host has letters, digits, dots and dashes)");
    *out = text;
    return true;
  }

 private:
  std::string& error_;
};

// Converts what CLI11 collected; the first fault wins.
bool Convert(Declared& d, const engine::prefs::EnvLookup& env, std::string* error) {
  Converter c(error);
  CommandLine& l = d.line;
  // Tells an option that was left out, which keeps its CommandLine default, from one that was
  // given.
  auto given = [&](const char* name) { return d.app.count(name) > 0; };
  auto raw = [&](const char* name) -> const std::string& { return d.raw[name]; };
  int n = 0;
  if (given("--scene")) {
    if (!c.Int("--scene", raw("--scene"), kScene, &n)) return false;
    l.scene = n;
  }
  if (given("--frames")) {
    if (!c.Int("--frames", raw("--frames"), kFrames, &n)) return false;
    l.frames = n;
  }
  if (given("--size")) {
    int wh[2];
    if (!c.Ints("--size", raw("--size"), 'x', 2, kPixels, wh, "WIDTHxHEIGHT, e.g. 1280x720"))
      return false;
    l.width = wh[0];
    l.height = wh[1];
  }
  if (given("--fps")) {
    if (!c.Int("--fps", raw("--fps"), kFps, &n)) return false;
    l.fps = n;
  }
  if (given("--safe-area") &&
      !c.Ints("--safe-area", raw("--safe-area"), ',', 4, kInset, l.safeArea.data(),
              "four whole numbers L,T,R,B, e.g. 0,40,0,20"))
    return false;
  if (given("--screenshot") && !c.File("--screenshot", raw("--screenshot"), &l.screenshot))
    return false;
  if (given("--script") && !c.File("--script", raw("--script"), &l.script)) return false;
  if (given("--prefs")) {
    std::string p;
    if (!c.File("--prefs", raw("--prefs"), &p)) return false;
    l.prefs = p;
  }
  if (given("--look-sensitivity")) {
    double v = 0;
    if (!c.Decimal("--look-sensitivity", raw("--look-sensitivity"), kLookMin, kLookMax, &v))
      return false;
    l.lookSensitivity = static_cast<float>(v);
  }
  if (given("--render-scale")) {
    double v = 0;
    // Checked as a double before narrowing: 0.35 as a float is slightly below the double 0.35 and
    // would fail the lower bound.
    if (!c.Decimal("--render-scale", raw("--render-scale"), kRenderScaleMin, kRenderScaleMax, &v))
      return false;
    l.renderScale = static_cast<float>(v);
  }
  if (given("--config-server")) {
    // The option wins outright: the variable isn't even read when it is given. A variable that is
    // read is checked just as strictly, and a bad one stops the game from starting.
    if (!c.Server("--config-server", raw("--config-server"), &l.configServer)) return false;
  } else if (env) {
    // An empty variable counts as unset, as with CARNIVAL_PREFS.
    if (auto v = env("CARNIVAL_CONFIG_SERVER"); v && !v->empty())
      if (!c.Server("CARNIVAL_CONFIG_SERVER", *v, &l.configServer)) return false;
  }
  return true;
}

std::string Usage(const CLI::App& app) {
  std::string s = kProgram;
  for (const CLI::Option* o : app.get_options()) {
    std::string name = o->get_name();
    // Long names read better in one line; --help stands for -h too.
    if (const auto& longs = o->get_lnames(); !longs.empty()) name = "--" + longs.front();
    s += " [" + name;
    // A valued option gives " [--scene N]"; a flag has no type name and gives " [--mute]".
    if (const std::string type = o->get_type_name(); !type.empty()) s += " " + type;
    s += "]";
  }
  return s;
}

}  // namespace

const char* Version() {
  return CARNIVAL_VERSION;
}

std::string UsageLine() {
  Declared d;
  Declare(d);
  return "usage: " + Usage(d.app);
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   const engine::prefs::EnvLookup& env) {
  ParsedCommandLine r;
  Declared d;
  Declare(d);
  const std::string usage = "usage: " + Usage(d.app) + "\n";
  // Drops the program name; the test keeps begin() + 1 from stepping past the end of an empty
  // list.
  std::vector<std::string> rest(args.empty() ? args.begin() : args.begin() + 1, args.end());
  // CLI11 takes the arguments last first.
  std::reverse(rest.begin(), rest.end());
  try {
    d.app.parse(rest);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it has to be caught first or --help would count as a
    // mistake. exitCode stays 0 and run stays false.
    r.out = d.app.help();
    return r;
  } catch (const CLI::ParseError& e) {
    r.exitCode = 2;
    r.err = std::string(kProgram) + ": " + e.what() + "\n" + usage;
    return r;
  }
  // Comes before Convert, so "--version --scene 500" prints the version and exits with 0; an
  // unknown option has already been refused by the parse.
  if (d.version) {
    r.out = std::string("Carnival Escape ") + Version() + "\n";
    return r;
  }
  std::string error;
  if (!Convert(d, env, &error)) {
    r.exitCode = 2;
    r.err = std::string(kProgram) + ": " + error + "\n" + usage;
    return r;
  }
  r.run = true;
  r.line = d.line;
  return r;
}

}  // namespace app
