// The game binary's command line: a bad one is refused with a message naming the option and
// the value, the usage line and exit status 2, before any file is touched; the good ones parse
// into what the wiring receives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/cli/command_line.h"

namespace {

// Gives a test its own empty folder and deletes it at the end of the scope, even when an ASSERT
// leaves the test early.
class TempHome {
 public:
  TempHome() {
    std::random_device rd;
    // Two random numbers in the name keep tests running in parallel out of each other's folders.
    path_ = std::filesystem::temp_directory_path() /
            ("carnival_cli_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempHome() {
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  bool Empty() const { return std::filesystem::is_empty(path_); }

 private:
  std::filesystem::path path_;
};

// The initial -1 survives only when no process could be started, and it matches none of the
// statuses the tests expect.
struct Ran {
  int status = -1;
  std::string out;  // standard output and error together
};

// Starts the real binary in `home` (as HOME and working folder, no XDG variables set).
Ran RunBinary(const std::vector<std::string>& args, const std::filesystem::path& home,
              const std::vector<std::string>& extraEnv = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // Both streams go into one pipe, so a test finds a message whichever stream it was written to.
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    // _exit skips the exit handlers and the stdio buffers inherited from the test program, which
    // exit would run and flush a second time. Status 127 can't be mistaken for the expected 0 or
    // 2.
    if (chdir(home.c_str()) != 0) _exit(127);
    // The environment is built from nothing, so a CARNIVAL_CONFIG_SERVER set in the developer's
    // shell can't change a result. Only `extraEnv` adds to it.
    std::vector<std::string> env = {"HOME=" + home.string(), "PATH=/usr/bin:/bin"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // These arrays hold pointers into `args` and `env`, so neither may change before execve. Both
    // must end in a null pointer.
    std::vector<char*> argv{const_cast<char*>(CARNIVAL_BINARY)}, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(CARNIVAL_BINARY, argv.data(), envp.data());
    // Reached only if execve failed, because on success it doesn't return.
    _exit(127);
  }
  // The parent has to drop its own write end: read reports the end of the output only once every
  // copy is closed, and the loop below would otherwise wait forever.
  close(fds[1]);
  Ran r;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  // Waiting comes after the pipe is drained. In the other order, a child with more output than the
  // pipe holds would block on writing while the parent blocked on its exit.
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal is reported as 128 plus its number, as shells do: an abort (signal 6) gives
  // 134, so a crash never passes for a refusal.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

// `says` is matched as a substring, so a row may quote only the start of a message, as "--frames
// \"0\": out of range" does without the limits.
struct BadLine {
  std::vector<std::string> args;
  const char* says;
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

// RunBinary uses `home` both as HOME and as the working folder, so the last check also catches
// files written to a relative path.
TEST_P(BadCommandLine, ExitsTwoWithAMessageAndTheUsageBeforeTouchingAFile) {
  TempHome home;
  const Ran r = RunBinary(GetParam().args, home.path());
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find(GetParam().says), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("usage: carnival [--help] [--version] [--headless]"), std::string::npos)
      << r.out;
  EXPECT_TRUE(home.Empty()) << "a refused command line wrote into the home folder";
}

// The rows pair near misses: "abc" and "12abc" must be told apart from numbers, while 99999999999,
// too big for 32 bits, must still be called out of range. Cases are named by position, so a row
// inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadLine{{"--headless", "--frames", "abc"}, "--frames \"abc\": not a whole number"},
        BadLine{{"--headless", "--frames", "99999999999"},
                "--frames \"99999999999\": out of range 1 to 10000000"},
        BadLine{{"--headless", "--frames", "0"}, "--frames \"0\": out of range"},
        BadLine{{"--headless", "--frames", "-3"}, "--frames \"-3\": out of range"},
        BadLine{{"--headless", "--frames", "12abc"}, "--frames \"12abc\": not a whole number"},
        BadLine{{"--headless", "--frames"}, "--frames"},
        BadLine{{"--headless", "--prefs", ""}, "--prefs \"\": empty"},
        BadLine{{"--headless", "--script", ""}, "--script \"\": empty"},
        BadLine{{"--headless", "--scene", "x"}, "--scene \"x\": not a whole number"},
        BadLine{{"--headless", "--scene", "42"}, "--scene \"42\": not in the build"},
        BadLine{{"--headless", "--size", "1280"}, "--size \"1280\": expected WIDTHxHEIGHT"},
        BadLine{{"--headless", "--size", "0x720"}, "--size \"0x720\": \"0\" out of range"},
        BadLine{{"--headless", "--fps", "0"}, "--fps \"0\": out of range 1 to 1000"},
        BadLine{{"--headless", "--safe-area", "1,2,3"}, "--safe-area \"1,2,3\": expected four"},
        BadLine{{"--headless", "--safe-area", "1,2,3,x"}, "--safe-area \"1,2,3,x\""},
        BadLine{{"--headless", "--look-sensitivity", "fast"},
                "--look-sensitivity \"fast\": not a number"},
        BadLine{{"--headless", "--look-sensitivity", "-1"},
                "--look-sensitivity \"-1\": out of range"},
        BadLine{{"--headless", "--render-scale", "0.2"}, "--render-scale \"0.2\": out of range"},
        BadLine{{"--headless", "--render-scale", "1.5"}, "--render-scale \"1.5\": out of range"},
        BadLine{{"--headless", "--render-scale", "half"}, "--render-scale \"half\": not a number"},
        BadLine{{"--headless", "--config-server", "localhost"},
                "--config-server \"localhost\": expected SCHEME://HOST[:PORT]"},
        BadLine{{"--headless", "--config-server", "http://host:99999"},
                "--config-server \"http://host:99999\": the port must be"},
        BadLine{{"--headless", "--config-server", "http://host/path"},
                "--config-server \"http://host/path\""},
        BadLine{{"--headless", "--config-server", "ftp://host"},
                "--config-server \"ftp://host\": the scheme must be http or https"},
        BadLine{{"--headless", "--bogus"}, "--bogus"}, BadLine{{"--headless", "extra"}, "extra"},
        BadLine{{"--headless", "--screenshot", "shot.png"},
                "--screenshot \"shot.png\": needs a window"},
        BadLine{{"--headless", "--script", "missing.script"},
                "--script \"missing.script\": cannot be read"}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

// The options here are good in themselves, so the refusal can only come from the variable, and the
// message must name it rather than --config-server.
TEST(CommandLine, ABadConfigServerInTheEnvironmentIsNamed) {
  TempHome home;
  const Ran r =
      RunBinary({"--headless", "--frames", "1"}, home.path(), {"CARNIVAL_CONFIG_SERVER=nohost"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("CARNIVAL_CONFIG_SERVER \"nohost\""), std::string::npos) << r.out;
}

TEST(CommandLine, HelpAndVersionPrintAndExitZero) {
  TempHome home;
  const Ran help = RunBinary({"--help"}, home.path());
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--headless", "--scene N", "--frames N", "--size WxH", "--fullscreen",
                             "--fps N", "--safe-area L,T,R,B", "--screenshot FILE", "--script FILE",
                             "--prefs FILE", "--mute", "--look-sensitivity X", "--render-scale X",
                             "--config-server SCHEME://HOST[:PORT]", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  const Ran version = RunBinary({"--version"}, home.path());
  EXPECT_EQ(version.status, 0);
  // An exact comparison of both streams together, so one stray log line fails it.
  EXPECT_EQ(version.out, std::string("Carnival Escape ") + app::Version() + "\n");
  EXPECT_TRUE(home.Empty());
}

// The relative "p.db" lands in `home` because the child changes folder before it starts the
// binary.
TEST(CommandLine, AHeadlessRunOfSomeFramesExitsZeroAndSaysWhenItsFirstFrameCame) {
  TempHome home;
  const Ran r = RunBinary({"--headless", "--frames", "3", "--prefs", "p.db"}, home.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("first frame after "), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(home.path() / "p.db"));
}

// Parses within the test process, where the fields can be read directly instead of being inferred
// from output.
TEST(CommandLine, GoodOptionsReachTheOptionsTheWiringReceives) {
  // Takes the place of the real environment: one variable is set and any other name reads as
  // unset.
  const auto env = [](const std::string& name) -> std::optional<std::string> {
    if (name == "CARNIVAL_CONFIG_SERVER") return "https://config.example:8443";
    return std::nullopt;
  };
  auto p = app::ParseCommandLine(
      {"carnival", "--headless", "--scene", "5", "--frames", "10", "--size", "800x600", "--fps",
       "30", "--safe-area", "10,20,30,40", "--prefs", "x.db", "--mute", "--look-sensitivity", "1.5",
       "--render-scale", "0.6"},
      env);
  // ASSERT rather than EXPECT, as the fields of a refused line would only add misleading failures.
  ASSERT_TRUE(p.run) << p.err;
  const app::CommandLine& l = p.line;
  EXPECT_TRUE(l.headless);
  EXPECT_EQ(l.scene, 5);
  EXPECT_EQ(l.frames, 10);
  EXPECT_EQ(l.width, 800);
  EXPECT_EQ(l.height, 600);
  EXPECT_EQ(l.fps, 30);
  // Four different values, so two swapped sides would show.
  EXPECT_EQ(l.safeArea, (std::array<int, 4>{10, 20, 30, 40}));
  EXPECT_EQ(l.prefs, std::optional<std::string>("x.db"));
  EXPECT_TRUE(l.mute);
  EXPECT_FLOAT_EQ(l.lookSensitivity, 1.5f);
  EXPECT_FLOAT_EQ(l.renderScale, 0.6f);
  EXPECT_EQ(l.configServer, "https://config.example:8443") << "from the environment";

  // The same `env` still offers its own server, which makes this a test of precedence. The options
  // left out here show their defaults.
  auto given = app::ParseCommandLine({"carnival", "--config-server", "http://127.0.0.1:8080"}, env);
  ASSERT_TRUE(given.run);
  EXPECT_EQ(given.line.configServer, "http://127.0.0.1:8080") << "the option beats the variable";
  EXPECT_FALSE(given.line.headless) << "windowed is the default";
  EXPECT_FLOAT_EQ(given.line.lookSensitivity, 1.0f);
  // Zero can stand for "not given" because the option itself refuses even 0.2 as out of range.
  EXPECT_EQ(given.line.renderScale, 0.0f) << "the renderer chooses";
}

}  // namespace
