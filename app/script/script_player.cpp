/*
 * Plays a parsed script by slotting commands in between frames. BeforeFrame starts commands until
 * one has to wait, the caller runs a frame, and AfterFrame then takes that frame off what the
 * command still needs. Start sets a command going, Pending decides whether it is over, and Check
 * answers the expectations on the spot. They share next_, which already points past the running
 * command, and busy_, which says that command may still need frames. A failure leaves its message
 * in failure_ and ends the run.
 */
#include "app/script/script_player.h"

#include <cmath>
#include <cstdio>

#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace app::script {
namespace {

using platform::EventSystem;
using platform::GameObject;
using platform::Vec2;

// Frame deltas are floats: a wait of 1 s at 1/60 s a frame must end after 60 frames, not 61.
constexpr double kTimeSlack = 1e-4;
// An absolute margin for float prefs: with 0.5 expected, a stored 0.50005 passes and 0.5002 does
// not. Integers are compared exactly.
constexpr double kPrefTolerance = 0.0001;

std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// When several loaded scenes hold the name, the first in loadedScenes() order wins.
GameObject* AnyNamed(platform::Engine& engine, const std::string& name) {
  for (platform::Scene* s : engine.scenes().loadedScenes())
    if (GameObject* g = s->FindAny(name)) return g;
  return nullptr;
}

}  // namespace

Player::Player(Script script, platform::Engine& engine, Print print)
    : script_(std::move(script)), engine_(engine), print_(std::move(print)) {}

// Before anything has started this gives the first command's line, or 0 for an empty script.
int Player::line() const {
  if (next_ == 0) return script_.commands.empty() ? 0 : script_.commands.front().line;
  return script_.commands[next_ - 1].line;
}

// The result is false every time, so a caller can record the message and fail in one return
// statement.
bool Player::Fail(const Command& c, const std::string& message) {
  failure_ = "script:" + std::to_string(c.line) + ": " + message;
  return false;
}

// The swap empties screenshot_, so a second call gets nothing until another screenshot command
// runs.
std::optional<std::string> Player::TakeScreenshot() {
  std::optional<std::string> s;
  s.swap(screenshot_);
  return s;
}

Player::Next Player::BeforeFrame() {
  for (;;) {
    if (quit_) return Next::Done;
    if (busy_) {
      const Command& c = script_.commands[next_ - 1];
      // The log is looked at before the clock, so text that is there passes even when the time has
      // just run out.
      if (Pending(c)) {
        if (c.op != Op::WaitLog) return Next::Frame;
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        if (waited <= c.number) return Next::Frame;
        Fail(c, "expected the log to hold \"" + c.text + "\" within " + Number(c.number) +
                    " s, found it did not");
        return Next::Failed;
      }
      busy_ = false;
    }
    if (next_ == script_.commands.size()) return Next::Done;
    // next_ moves on before Start runs, so a failing command is already the one line() reports.
    // The loop then goes round again: "wait 0" is not pending and the next command starts before
    // the same frame.
    if (!Start(script_.commands[next_++])) return Next::Failed;
  }
}

void Player::AfterFrame(float delta) {
  if (!busy_) return;
  // This comes before the drag code, so the frame granted for the Up below is not used up in the
  // same call.
  if (frames_ > 0) --frames_;
  seconds_ -= delta;
  if (dragFinger_ < 0) return;
  if (dragLifting_) {
    // The finger rested a frame on the end point; it lifts with the next one, which the drag
    // still owns.
    engine_.eventSystem().Queue(EventSystem::Kind::Up, dragFinger_, dragFrom + dragBy);
    dragFinger_ = -1;
    dragLifting_ = false;
    frames_ = 1;
    return;
  }
  // A drag of 0.05 s at 1/60 s a frame moves to 1/3, 2/3 and the end after frames 1 to 3, queues
  // the Up after frame 4 and is over after frame 5.
  dragDone += delta;
  const double t = dragLength <= 0 ? 1.0 : std::min(1.0, dragDone / dragLength);
  engine_.eventSystem().Queue(EventSystem::Kind::Move, dragFinger_,
                              dragFrom + dragBy * static_cast<float>(t));
  if (t >= 1.0 - kTimeSlack) dragLifting_ = true;
}

// The last command may be complete while busy_ is still set, because only BeforeFrame clears it;
// hence the question to Pending.
bool Player::finished() const {
  if (quit_) return true;
  if (next_ != script_.commands.size()) return false;
  return !busy_ || !Pending(script_.commands[next_ - 1]);
}

bool Player::Pending(const Command& c) const {
  switch (c.op) {
    case Op::WaitLog:
      return !LogHas(c.text);
    case Op::Drag:
      // seconds_ plays no part in a drag: the finger holds the command open, then the one frame
      // that follows its Up.
      return dragFinger_ >= 0 || frames_ > 0;
    default:
      return frames_ > 0 || seconds_ > kTimeSlack;
  }
}

// A match must lie within one line, and a line written before the command started counts too.
bool Player::LogHas(const std::string& text) const {
  for (const std::string& l : engine_.log().Lines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

GameObject* Player::Tappable(const Command& c, Vec2* centre) {
  GameObject* g = engine_.scenes().Find(c.text);
  if (!g) {
    Fail(c, "expected an active object named " + c.text + " to press, found none");
    return nullptr;
  }
  *centre = engine_.eventSystem().ScreenRectOf(*g).center();
  // The finger lands on whatever is drawn on top there, as on the phone.
  GameObject* hit = engine_.eventSystem().HitTest(*centre);
  if (!hit) {
    Fail(c, "expected " + c.text + " under the finger, found nothing that takes a press there");
    return nullptr;
  }
  // A hit on something beneath the named object, such as a button's label, is accepted; anything
  // outside its hierarchy is in the way.
  if (!hit->transform()->IsChildOf(g->transform())) {
    Fail(c, "expected " + c.text + " under the finger, found " + hit->name + " on top of it");
    return nullptr;
  }
  return g;
}

// Each command starts with busy_ set and both counters at zero, so nothing left by the previous
// one carries over. Commands that take no frame clear busy_ themselves.
bool Player::Start(const Command& c) {
  EventSystem& events = engine_.eventSystem();
  busy_ = true;
  frames_ = 0;
  seconds_ = 0;
  switch (c.op) {
    case Op::Wait:
      seconds_ = c.number;
      return true;
    case Op::Frames:
      frames_ = c.count;
      return true;
    case Op::Tap: {
      Vec2 at;
      if (!Tappable(c, &at)) return false;
      const int finger = nextFinger_++;
      events.Queue(EventSystem::Kind::Down, finger, at);
      events.Queue(EventSystem::Kind::Up, finger, at);
      frames_ = 1;
      return true;
    }
    case Op::Press: {
      // held_ keeps one finger per name; a second press would overwrite the first, and no release
      // could lift that one.
      if (held_.count(c.text)) return Fail(c, "a finger is already held on " + c.text);
      Vec2 at;
      if (!Tappable(c, &at)) return false;
      const int finger = nextFinger_++;
      held_[c.text] = {finger, at};
      events.Queue(EventSystem::Kind::Down, finger, at);
      frames_ = 1;
      return true;
    }
    case Op::Release: {
      auto it = held_.find(c.text);
      if (it == held_.end()) return Fail(c, "no finger is held on " + c.text + " to release");
      // The Up goes to the point stored at the press, so a release works even if the object has
      // since moved or gone inactive.
      events.Queue(EventSystem::Kind::Up, it->second.finger, it->second.at);
      held_.erase(it);
      frames_ = 1;
      return true;
    }
    case Op::Drag: {
      Vec2 at;
      if (!Tappable(c, &at)) return false;
      dragFinger_ = nextFinger_++;
      dragFrom = at;
      dragBy = {c.dx, c.dy};
      dragLength = c.number;
      dragDone = 0;
      dragLifting_ = false;
      events.Queue(EventSystem::Kind::Down, dragFinger_, at);
      return true;
    }
    case Op::Key:
      // No frame passes here, so several key commands in a row all take effect before the same
      // frame.
      engine_.input().SetKey(c.text, c.down);
      busy_ = false;
      return true;
    case Op::Screenshot:
      screenshot_ = c.text;
      // The name is collected after the frame is drawn; without this frame a following screenshot
      // command would overwrite it.
      frames_ = 1;
      return true;
    case Op::WaitLog:
      // The limit runs on real time, not on the frame deltas that wait and drag count.
      started_ = std::chrono::steady_clock::now();
      return true;
    case Op::DumpPrefs: {
      busy_ = false;
      const platform::PrefStore& prefs = engine_.prefs();
      const std::vector<std::string> keys = prefs.Keys();
      print_("prefs: " + std::to_string(keys.size()) + " key(s)");
      for (const std::string& k : keys) {
        const int32_t a = prefs.GetInt(k, 0), b = prefs.GetInt(k, 1);
        if (a == b)
          print_("pref " + k + " = " + std::to_string(a) + " (integer)");
        else
          print_("pref " + k + " = " + Number(prefs.GetFloat(k)) + " (float)");
      }
      return true;
    }
    case Op::Quit:
      busy_ = false;
      quit_ = true;
      return true;
    default:
      busy_ = false;
      return Check(c);
  }
}

bool Player::Check(const Command& c) {
  switch (c.op) {
    case Op::ExpectActive:
    case Op::ExpectInactive: {
      const bool want = c.op == Op::ExpectActive;
      GameObject* g = AnyNamed(engine_, c.text);
      const char* wanted = want ? "active" : "inactive";
      // A missing object fails "expect inactive" as well: absent is not the same as inactive.
      if (!g)
        return Fail(c, "expected " + c.text + " " + wanted + ", found no object of that name");
      if (g->activeInHierarchy() != want)
        return Fail(c, "expected " + c.text + " " + wanted + ", found it " +
                           (want ? "inactive" : "active"));
      return true;
    }
    case Op::ExpectPrefAbsent: {
      const platform::PrefStore& prefs = engine_.prefs();
      if (!prefs.HasKey(c.text)) return true;
      const int32_t a = prefs.GetInt(c.text, 0), b = prefs.GetInt(c.text, 1);
      return Fail(c, "expected pref " + c.text + " absent, found " +
                         (a == b ? std::to_string(a) : Number(prefs.GetFloat(c.text))));
    }
    case Op::ExpectPref: {
      const platform::PrefStore& prefs = engine_.prefs();
      const std::string head = "expected pref " + c.text + " = " + c.value + ", found ";
      if (!prefs.HasKey(c.text)) return Fail(c, head + "it absent");
      // A key holds one type; asking for the other type gives the fallback, so two fallbacks
      // tell an integer (the same answer twice) from a float.
      const int32_t a = prefs.GetInt(c.text, 0), b = prefs.GetInt(c.text, 1);
      if (a == b) {
        // An integer gets no tolerance: against a stored 3, "3.0" passes and 3.00005 fails.
        if (c.number != std::floor(c.number) || c.number != static_cast<double>(a))
          return Fail(c, head + std::to_string(a) + " (integer)");
        return true;
      }
      const float f = prefs.GetFloat(c.text);
      if (std::fabs(static_cast<double>(f) - c.number) > kPrefTolerance)
        return Fail(c, head + Number(f) + " (float)");
      return true;
    }
    case Op::ExpectLog:
      if (LogHas(c.text)) return true;
      return Fail(c, "expected a log line holding \"" + c.text + "\", found none (" +
                         std::to_string(engine_.log().Lines().size()) + " lines)");
    case Op::ExpectScene: {
      platform::Scene* s = engine_.scenes().activeScene();
      if (s && s->buildIndex() == c.count) return true;
      return Fail(c, "expected scene " + std::to_string(c.count) + ", found " +
                         (s ? "scene " + std::to_string(s->buildIndex()) : "none loaded"));
    }
    // Start sends here whatever it has no case for, so an Op added without one fails with its
    // script line.
    default:
      return Fail(c, "not an expectation");
  }
}

}  // namespace app::script
