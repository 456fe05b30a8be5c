#pragma once
// The scripted-play language: one command a line, `#` starts a comment, blank lines are fine.
// A script is parsed whole before anything runs, so a typo on line 40 never leaves a half-played
// game behind. README.md ("Scripted play") is the user's reference; keep the two in step.
//
//   wait SECONDS               frames N                 tap NAME
//   press NAME                 release NAME             drag NAME DX DY SECONDS
//   key KEY down|up            screenshot FILE          expect active NAME
//   expect inactive NAME       expect pref KEY VALUE    expect pref KEY absent
//   expect log TEXT            expect scene N           wait log TEXT SECONDS
//   dump prefs                 quit
#include <string>
#include <string_view>
#include <vector>

namespace app::script {

enum class Op {
  Wait,
  Frames,
  Tap,
  Press,
  Release,
  Drag,
  Key,
  Screenshot,
  ExpectActive,
  ExpectInactive,
  ExpectPref,
  ExpectPrefAbsent,
  ExpectLog,
  ExpectScene,
  WaitLog,
  DumpPrefs,
  Quit,
};

struct Command {
  Op op = Op::Quit;
  int line = 0;
  // The object (tap, press, release, drag, expect active/inactive), the key (key, expect pref),
  // the file (screenshot) or the log text (expect log, wait log).
  std::string text;
  std::string value;     // expect pref: the expected value as written
  double number = 0;     // wait, drag, wait log: seconds; expect pref: the value
  int count = 0;         // frames: N; expect scene: N
  float dx = 0, dy = 0;  // drag: pixels right and up
  bool down = false;     // key
};

struct Script {
  std::vector<Command> commands;
  // "script:LINE: message", one per malformed line, in line order; empty when all parsed.
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

Script Parse(std::string_view text);

// The longest wait a script may ask for, in seconds: anything longer is a typo.
inline constexpr double kMaxSeconds = 3600;
inline constexpr int kMaxFrames = 10'000'000;

}  // namespace app::script
