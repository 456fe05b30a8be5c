// One run of the game binary, in process: which scene it boots, and what of the command line
// reaches the engine.
#include "app/session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace {

// Starts sessions against a throwaway home folder, so that what a run writes can be looked at and
// does not touch the files of the person running the tests.
class SessionTest : public ::testing::Test {
 protected:
  std::filesystem::path home;
  // Two random numbers in the name keep test processes that run at the same time out of each
  // other's folder.
  void SetUp() override {
    std::random_device rd;
    home = std::filesystem::temp_directory_path() /
           ("carnival_session_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(home);
  }
  // The `error_code` form does not report a failed removal by throwing, so clean-up cannot fail a
  // test that passed.
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
  // The environment of a user whose home is the test's own folder.
  engine::prefs::EnvLookup Env() const {
    // The closure owns a copy of the path. Variables other than HOME read as unset, so the
    // machine's own settings cannot redirect the folders through this lookup.
    return [h = home.string()](const std::string& name) -> std::optional<std::string> {
      if (name == "HOME") return h;
      return std::nullopt;
    };
  }
  // The smallest run that ends by itself: no window, and a limit of two frames.
  app::CommandLine Headless() const {
    app::CommandLine l;
    l.headless = true;
    l.frames = 2;
    return l;
  }
  std::unique_ptr<app::Session> Start(const app::CommandLine& line, int* status = nullptr,
                                      std::string* error = nullptr) {
    std::string e;
    int s = 0;
    auto session =
        app::Session::Start(line, app::Session::Clock::now(), Env(), error ? error : &e, &s);
    if (status) *status = s;
    return session;
  }
};

// The expected scene is worked out from the build's own list, so the test holds whether or not
// index 0 is in it.
TEST_F(SessionTest, WithoutASceneItBootsIndexZeroOrElseTheFirstInTheBuild) {
  const std::vector<int> indices = app::SceneIndicesInBuild();
  ASSERT_FALSE(indices.empty());
  const bool menu = std::find(indices.begin(), indices.end(), 0) != indices.end();
  auto s = Start(Headless());
  ASSERT_TRUE(s);
  ASSERT_NE(s->wiring().engine().scenes().activeScene(), nullptr);
  EXPECT_EQ(s->wiring().engine().scenes().activeScene()->buildIndex(), menu ? 0 : indices.front());
  // `RunFrame` turns false once the limit of two frames is used up, which ends the loop.
  while (s->RunFrame()) {
  }
  EXPECT_EQ(s->exitCode(), 0);
  EXPECT_EQ(s->wiring().engine().time().frameCount(), 2);
}

// Each option gets a value of its own, so that two swapped fields, such as the four sides of the
// safe area, would show.
TEST_F(SessionTest, TheCommandLineReachesTheEngine) {
  app::CommandLine l = Headless();
  l.scene = 5;
  l.width = 800;
  l.height = 480;
  l.safeArea = {10, 20, 30, 40};
  l.mute = true;
  l.lookSensitivity = 2.5f;
  l.configServer = "http://127.0.0.1:8080";
  auto s = Start(l);
  ASSERT_TRUE(s);
  platform::Engine& e = s->wiring().engine();
  EXPECT_EQ(e.scenes().activeScene()->buildIndex(), 5);
  EXPECT_EQ(e.screen().width, 800);
  EXPECT_EQ(e.screen().height, 480);
  EXPECT_EQ(e.screen().safeArea, (platform::ScreenInsets{10, 20, 30, 40}));
  EXPECT_TRUE(e.launch().mute);
  EXPECT_FLOAT_EQ(e.launch().lookSensitivity, 2.5f) << "what the desktop controls read";
  EXPECT_EQ(e.launch().configServer, "http://127.0.0.1:8080");
}

TEST_F(SessionTest, TheGameKeepsItsStoreAndBakesUnderTheUsersFolders) {
  app::CommandLine l = Headless();
  l.scene = 4;  // the level: it has a navigation mesh to bake
  auto s = Start(l);
  ASSERT_TRUE(s);
  while (s->RunFrame()) {
  }
  // The session is ended before the folders are checked, so they are seen as a finished run leaves
  // them.
  s.reset();
  EXPECT_TRUE(std::filesystem::exists(home / ".local/share/carnival-escape/prefs.db"));
  EXPECT_FALSE(std::filesystem::is_empty(home / ".cache/carnival-escape/navmesh"));
}

// The status is 2 for a bad command line, against 1 for a display that cannot be opened. The empty
// home shows that the refusal comes before the store or the cache folder is made.
TEST_F(SessionTest, ASceneNotInTheBuildIsRefusedBeforeAnyFileIsTouched) {
  app::CommandLine l = Headless();
  l.scene = 42;
  int status = 0;
  std::string error;
  EXPECT_FALSE(Start(l, &status, &error));
  EXPECT_EQ(status, 2);
  EXPECT_NE(error.find("--scene \"42\": not in the build"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_empty(home));
}

TEST_F(SessionTest, AWindowedRunWithoutAWindowBackendOrDisplaySaysWhyAndExitsOne) {
  app::CommandLine l;
  l.frames = 1;
  // Whatever this machine has, a display that does not exist cannot be opened.
  const char* old = std::getenv("DISPLAY");
  // Copied into a string, because the pointer from `getenv` may no longer be valid after `setenv`.
  const std::string saved = old ? old : "";
  setenv("DISPLAY", ":9999", 1);
  int status = 0;
  std::string error;
  auto s = Start(l, &status, &error);
  // Restored before the checks, so that a failing one cannot leave the false display to later
  // tests. A variable that was not set is removed again, which is not the same as setting it
  // empty.
  if (old)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
  EXPECT_FALSE(s);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  EXPECT_EQ(error.rfind("carnival: ", 0), 0u) << error;
}

}  // namespace
