#include "app/session/session.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/wiring/bake_folder.h"
#include "engine/headless/headless_services.h"
#include "platform/data_dir.h"
#include "scenes/registry/registry.h"

namespace app {
namespace {

std::string Ms(double ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", ms);
  return buf;
}

bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  *text = s.str();
  return !f.bad();
}

}  // namespace

std::vector<int> SceneIndicesInBuild() {
  // Only the scene list is read; the engine still wants every service it may hand out.
  engine::headless::MemoryPrefStore prefs;
  engine::headless::HeadlessAdverts adverts;
  engine::headless::HeadlessHaptics haptics;
  engine::headless::HeadlessSystem system;
  engine::headless::HeadlessAudio audio;
  platform::Services services;
  services.prefs = &prefs;
  services.adverts = &adverts;
  services.haptics = &haptics;
  services.system = &system;
  services.audio = &audio;
  platform::Engine bare(services);
  scenes::RegisterAll(bare.scenes());
  return bare.scenes().RegisteredIndices();
}

Session::~Session() = default;

std::unique_ptr<Session> Session::Start(const CommandLine& line, Clock::time_point processStart,
                                        const engine::prefs::EnvLookup& env, std::string* error,
                                        int* exitCode) {
  *exitCode = 2;
  std::optional<script::Script> parsed;
  if (!line.script.empty()) {
    std::string text;
    if (!ReadFile(line.script, &text)) {
      *error = "carnival: --script \"" + line.script + "\": cannot be read\n" + UsageLine();
      return nullptr;
    }
    parsed = script::Parse(text);
    if (!parsed->ok()) {
      error->clear();
      for (const std::string& e : parsed->errors) *error += (error->empty() ? "" : "\n") + e;
      return nullptr;
    }
    if (line.headless)
      for (const script::Command& c : parsed->commands)
        if (c.op == script::Op::Screenshot) {
          *error = "script:" + std::to_string(c.line) + ": screenshot " + kNeedsWindow;
          return nullptr;
        }
  }
  if (line.headless && !line.screenshot.empty()) {
    *error =
        "carnival: --screenshot \"" + line.screenshot + "\": " + kNeedsWindow + "\n" + UsageLine();
    return nullptr;
  }

  const std::vector<int> indices = SceneIndicesInBuild();
  int boot = 0;
  if (line.scene) {
    boot = *line.scene;
    if (std::find(indices.begin(), indices.end(), boot) == indices.end()) {
      std::string in;
      for (int i : indices) in += (in.empty() ? "" : ", ") + std::to_string(i);
      *error = "carnival: --scene \"" + std::to_string(boot) + "\": not in the build (it has " +
               (in.empty() ? "none" : in) + ")\n" + UsageLine();
      return nullptr;
    }
  } else if (indices.empty()) {
    *exitCode = 1;
    *error = "carnival: no scene in the build";
    return nullptr;
  } else if (std::find(indices.begin(), indices.end(), 0) == indices.end()) {
    boot = indices.front();
  }

  std::unique_ptr<Session> s(new Session());
  s->line_ = line;
  s->processStart_ = processStart;

  WiringOptions wo;
  wo.sceneList = scenes::RegisterAll;
  wo.display = line.headless ? Display::Headless : Display::Window;
  wo.prefsPath = engine::prefs::ResolvePrefsPath(line.prefs, env);
  wo.bakeFolder = UserBakeFolder(env);
  wo.launch.mute = line.mute;
  wo.launch.lookSensitivity = line.lookSensitivity;
  wo.launch.configServer = line.configServer;
  wo.network = true;
  wo.window.width = line.width;
  wo.window.height = line.height;
  wo.window.fullscreen = line.fullscreen;
  wo.window.safeArea = line.safeArea;
  wo.window.renderScale = line.renderScale;
  if (line.fps) wo.window.fps = *line.fps;
  // A script replays the same frames wherever it runs: another window taking the focus (the
  // suite runs many side by side) must not pause it.
  wo.window.followFocus = line.script.empty();
  wo.dataDir = platform::DataDir();
  if (line.headless && line.fps) s->fixedDelta_ = 1.0f / static_cast<float>(*line.fps);

  *exitCode = 1;
  std::string why;
  s->wiring_ = Wiring::Build(wo, &why);
  if (!s->wiring_) {
    *error = "carnival: " + why;
    return nullptr;
  }
  platform::Engine& engine = s->wiring_->engine();
  // What the store said while opening came before the sink existed.
  for (const std::string& l : engine.log().Lines()) std::printf("[log] %s\n", l.c_str());
  engine.log().SetSink([](const std::string& l) { std::printf("[log] %s\n", l.c_str()); });
  engine.log().Write("Preferences: " + wo.prefsPath);
  engine.log().Write("Data: " + wo.dataDir.string());
  if (parsed)
    s->player_ = std::make_unique<script::Player>(
        std::move(*parsed), engine, [](const std::string& l) { std::printf("%s\n", l.c_str()); });
  engine.scenes().LoadScene(boot);
  s->lastFrame_ = Clock::now();
  s->nextDue_ = s->lastFrame_;
  *exitCode = 0;
  return s;
}

void Session::Finish(int code, const std::string& message) {
  done_ = true;
  exitCode_ = code;
  // What the run printed comes before the verdict.
  std::fflush(stdout);
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
}

bool Session::Capture(const std::string& file) {
  std::string why;
  if (wiring_->Screenshot(file, &why)) {
    wiring_->engine().log().Write("Screenshot: " + file);
    return true;
  }
  Finish(1, "carnival: " + why);
  return false;
}

std::optional<Session::Clock::time_point> Session::nextFrameDue() const {
  if (!line_.headless || !line_.fps) return std::nullopt;
  return nextDue_;
}

bool Session::RunFrame() {
  if (done_) return false;
  if (!wiring_->PumpEvents()) {
    // The player closed the window: a normal end, unless a script was still playing.
    if (player_ && !player_->finished())
      Finish(1, "script:" + std::to_string(player_->line()) +
                    ": the window was closed before the script ended");
    else
      Finish(0);
    return false;
  }
  if (player_ && !finalFrame_) {
    switch (player_->BeforeFrame()) {
      case script::Player::Next::Failed:
        Finish(1, player_->failure());
        return false;
      case script::Player::Next::Done:
        // The script is over: one more frame only when it is to be photographed.
        if (line_.screenshot.empty()) {
          Finish(0);
          return false;
        }
        finalFrame_ = true;
        break;
      case script::Player::Next::Frame:
        break;
    }
  }
  // A screenshot alone photographs the first frame.
  const int limit = line_.frames ? *line_.frames : (!line_.screenshot.empty() && !player_ ? 1 : 0);
  if (limit > 0 && frames_ + 1 >= limit) finalFrame_ = true;

  const Clock::time_point now = Clock::now();
  float delta = fixedDelta_;
  // A script replays a scenario exactly: its game time advances by the fixed step whatever the
  // frame rate, so a slow machine (or a browser drawing in software) plays it the same way.
  if (!line_.headless && frames_ > 0 && !player_)
    delta = std::chrono::duration<float>(now - lastFrame_).count();
  lastFrame_ = now;
  platform::Engine& engine = wiring_->engine();
  engine.Frame(delta);
  ++frames_;

  // Pixels are read between the render and Present: after it the back buffer is undefined.
  if (player_)
    if (auto file = player_->TakeScreenshot(); file && !Capture(*file)) return false;
  if (finalFrame_ && !line_.screenshot.empty() && !Capture(line_.screenshot)) return false;
  wiring_->Present();
  if (frames_ == 1) {
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - processStart_).count();
    engine.log().Write("first frame after " + Ms(ms) + " ms");
  }
  if (player_) player_->AfterFrame(delta);
  nextDue_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delta));

  if (finalFrame_) {
    if (player_ && limit > 0 && frames_ >= limit && !player_->finished()) {
      Finish(1, "script:" + std::to_string(player_->line()) + ": not finished after --frames " +
                    std::to_string(limit));
      return false;
    }
    Finish(0);
    return false;
  }
  return true;
}

}  // namespace app
