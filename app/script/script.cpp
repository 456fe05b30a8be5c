/*
 * Turns script text into commands and a sorted list of errors, without running anything. Parse
 * cuts the text into lines, Split cuts a line into words, and LineParser matches the words to one
 * Command. A faulty line adds an error and no command, and reading goes on, so one call reports
 * faults from the whole script. A last pass over the commands checks presses against releases.
 */
#include "app/script/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>

namespace app::script {
namespace {

// The offsets are kept beside the text so that Raw can cut out a stretch with its blanks as
// written; for a quoted word they take in the quotes.
struct Word {
  std::string text;   // unquoted
  std::size_t begin;  // in the line, where the raw word starts
  std::size_t end;    // just past it
};

struct Line {
  // A view into the script text, so a Line must not outlive it; Command gets its own copies.
  std::string_view raw;  // without its comment
  std::vector<Word> words;
  std::string error;
};

// Counting the carriage return as a blank lets files with Windows line ends parse like the others.
bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Words are split at blanks; "double quotes" keep a name with blanks in it together (unless
// `quotes` is off: log texts take quotes as they come). A `#` that starts a word starts a
// comment, which runs to the end of the line.
Line Split(std::string_view raw, bool quotes) {
  Line line;
  std::size_t i = 0;
  while (i < raw.size()) {
    while (i < raw.size() && Blank(raw[i])) ++i;
    if (i == raw.size()) break;
    if (raw[i] == '#') {
      // Cutting only the tail keeps the offsets of the words already stored valid. Inside a word a
      // # is plain text, as in door#2.
      raw = raw.substr(0, i);
      break;
    }
    Word w{{}, i, i};
    if (quotes && raw[i] == '"') {
      std::size_t close = raw.find('"', i + 1);
      if (close == std::string_view::npos) {
        line.error = "a quote is not closed";
        return line;
      }
      w.text = std::string(raw.substr(i + 1, close - i - 1));
      i = close + 1;
      // Without this, "a"b would silently become two words.
      if (i < raw.size() && !Blank(raw[i])) {
        line.error = "a closing quote must end its word";
        return line;
      }
      if (w.text.empty()) {
        line.error = "an empty name";
        return line;
      }
    } else {
      while (i < raw.size() && !Blank(raw[i])) ++i;
      w.text = std::string(raw.substr(w.begin, i - w.begin));
    }
    w.end = i;
    line.words.push_back(std::move(w));
  }
  while (!raw.empty() && Blank(raw.back())) raw.remove_suffix(1);
  line.raw = raw;
  return line;
}

// Refuses an empty string (from_chars finds no digits), trailing text such as "12x", a plus sign
// and numbers beyond long long.
std::optional<long long> WholeNumber(const std::string& s) {
  long long v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end) return std::nullopt;
  return v;
}

std::optional<double> Decimal(const std::string& s) {
  double v = 0;
  const char* end = s.data() + s.size();
  // from_chars takes no leading '+', and neither do we; "inf" and "nan" are refused below.
  auto [p, ec] = std::from_chars(s.data(), end, v, std::chars_format::fixed);
  if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

class LineParser {
 public:
  LineParser(const Line& line, Command* out, std::string* error)
      : l_(line), out_(*out), error_(*error) {}

  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  // Doesn't check `i`: the number of words has to be tested first, which is why the count comes
  // ahead of the converters for each command.
  const std::string& W(std::size_t i) const { return l_.words[i].text; }
  std::size_t N() const { return l_.words.size(); }
  bool Count(std::size_t n, const char* usage) {
    if (N() != n) return Fail(std::string("expected: ") + usage);
    return true;
  }
  // The raw text from word `from` to the end of word `to` (inclusive), as written.
  std::string Raw(std::size_t from, std::size_t to) const {
    return std::string(
        l_.raw.substr(l_.words[from].begin, l_.words[to].end - l_.words[from].begin));
  }
  bool Seconds(std::size_t i, double* out) {
    auto v = Decimal(W(i));
    if (!v || *v < 0 || *v > kMaxSeconds)
      return Fail("\"" + W(i) + "\" is not a number of seconds from 0 to " +
                  std::to_string(static_cast<int>(kMaxSeconds)));
    *out = *v;
    return true;
  }
  bool Pixels(std::size_t i, float* out) {
    auto v = Decimal(W(i));
    if (!v || std::fabs(*v) > 100000) return Fail("\"" + W(i) + "\" is not a distance in pixels");
    *out = static_cast<float>(*v);
    return true;
  }
  bool Integer(std::size_t i, long long lo, long long hi, int* out) {
    auto v = WholeNumber(W(i));
    if (!v || *v < lo || *v > hi)
      return Fail("\"" + W(i) + "\" is not a whole number from " + std::to_string(lo) + " to " +
                  std::to_string(hi));
    *out = static_cast<int>(*v);
    return true;
  }

  // Needs at least one word. Returns false exactly when `error_` was set; `out_` may be partly
  // filled by then, so the caller keeps the command only on true.
  bool Parse() {
    const std::string& verb = W(0);
    Command& c = out_;
    auto named = [&](Op op, const char* usage) {
      c.op = op;
      if (!Count(2, usage)) return false;
      c.text = W(1);
      return true;
    };
    if (verb == "wait") {
      if (N() >= 2 && W(1) == "log") {
        c.op = Op::WaitLog;
        // The last word is the time and what lies between is the text: "wait log Door open 5" has
        // five words, so Raw(2, 3) gives "Door open" and Seconds reads the 5.
        if (N() < 4) return Fail("expected: wait log TEXT SECONDS");
        c.text = Raw(2, N() - 2);
        return Seconds(N() - 1, &c.number);
      }
      c.op = Op::Wait;
      return Count(2, "wait SECONDS") && Seconds(1, &c.number);
    }
    if (verb == "frames") {
      c.op = Op::Frames;
      return Count(2, "frames N") && Integer(1, 1, kMaxFrames, &c.count);
    }
    if (verb == "tap") return named(Op::Tap, "tap NAME");
    if (verb == "press") return named(Op::Press, "press NAME");
    if (verb == "release") return named(Op::Release, "release NAME");
    if (verb == "screenshot") return named(Op::Screenshot, "screenshot FILE");
    if (verb == "drag") {
      c.op = Op::Drag;
      if (!Count(5, "drag NAME DX DY SECONDS")) return false;
      c.text = W(1);
      return Pixels(2, &c.dx) && Pixels(3, &c.dy) && Seconds(4, &c.number);
    }
    if (verb == "key") {
      c.op = Op::Key;
      if (!Count(3, "key KEY down|up")) return false;
      // Key names are SDL's, in lower case, as the input layer keeps them.
      c.text = W(1);
      // The cast to unsigned char is needed because tolower is undefined for negative values. A
      // name with a blank goes in quotes: key "Left Shift" down stores "left shift".
      for (char& ch : c.text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (W(2) != "down" && W(2) != "up") return Fail("\"" + W(2) + "\" is neither down nor up");
      c.down = W(2) == "down";
      return true;
    }
    if (verb == "dump") {
      c.op = Op::DumpPrefs;
      if (N() != 2 || W(1) != "prefs") return Fail("expected: dump prefs");
      return true;
    }
    if (verb == "quit") {
      c.op = Op::Quit;
      return Count(1, "quit");
    }
    if (verb == "expect") return ParseExpect();
    return Fail("unknown command \"" + verb + "\"");
  }

  bool ParseExpect() {
    Command& c = out_;
    if (N() < 2) return Fail("expected: expect active|inactive|pref|log|scene ...");
    const std::string& what = W(1);
    if (what == "active" || what == "inactive") {
      c.op = what == "active" ? Op::ExpectActive : Op::ExpectInactive;
      if (!Count(3, what == "active" ? "expect active NAME" : "expect inactive NAME")) return false;
      c.text = W(2);
      return true;
    }
    if (what == "pref") {
      if (!Count(4, "expect pref KEY VALUE|absent")) return false;
      c.text = W(2);
      c.value = W(3);
      if (c.value == "absent") {
        c.op = Op::ExpectPrefAbsent;
        return true;
      }
      c.op = Op::ExpectPref;
      auto v = Decimal(c.value);
      if (!v) return Fail("\"" + c.value + "\" is neither a number nor absent");
      c.number = *v;
      return true;
    }
    if (what == "log") {
      c.op = Op::ExpectLog;
      if (N() < 3) return Fail("expected: expect log TEXT");
      c.text = Raw(2, N() - 1);
      return true;
    }
    if (what == "scene") {
      c.op = Op::ExpectScene;
      return Count(3, "expect scene N") && Integer(2, 0, 99, &c.count);
    }
    return Fail("unknown expectation \"" + what + "\"");
  }

 private:
  const Line& l_;
  Command& out_;
  std::string& error_;
};

int LineOf(const std::string& error) {
  return std::atoi(error.c_str() + std::strlen("script:"));
}

}  // namespace

Script Parse(std::string_view text) {
  Script script;
  int number = 0;
  // No end condition: the loop leaves after the piece with no newline behind it, so empty text
  // still counts as one blank line.
  for (std::size_t pos = 0;;) {
    const std::size_t nl = text.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    ++number;
    const std::string_view raw = text.substr(pos, end - pos);
    // Split without quotes first, because only the words tell whether this is a log line, where a
    // quote is plain text. Any other line is split again with quotes on: in tap "Door #2" the
    // first split takes #2 for a comment.
    Line line = Split(raw, false);
    const bool logText = line.words.size() >= 2 && line.words[1].text == "log" &&
                         (line.words[0].text == "expect" || line.words[0].text == "wait");
    if (!logText) line = Split(raw, true);
    std::string error = line.error;
    Command command;
    command.line = number;
    if (error.empty() && !line.words.empty() && LineParser(line, &command, &error).Parse())
      script.commands.push_back(command);
    if (!error.empty()) script.errors.push_back("script:" + std::to_string(number) + ": " + error);
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  // A finger is held from its press to its release; either one alone is a slip of the pen.
  std::set<std::string> held;
  for (const Command& c : script.commands) {
    std::string error;
    // insert reports false for a name already held, and erase counts 0 for one that isn't. Press
    // A, press A, release A, release A is faulted at the second press and the second release.
    if (c.op == Op::Press && !held.insert(c.text).second)
      error = "press " + c.text + ": a finger is already held on it";
    if (c.op == Op::Release && held.erase(c.text) == 0)
      error = "release " + c.text + ": no finger is held on it";
    if (!error.empty()) script.errors.push_back("script:" + std::to_string(c.line) + ": " + error);
  }
  // Line order, so the first report is the first fault.
  std::stable_sort(
      script.errors.begin(), script.errors.end(),
      [](const std::string& a, const std::string& b) { return LineOf(a) < LineOf(b); });
  return script;
}

}  // namespace app::script
