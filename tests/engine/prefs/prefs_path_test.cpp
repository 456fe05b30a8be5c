/*
 * Checks which source ResolvePrefsPath takes the store path from, with a table of cases run
 * through one parameterized test. Each case carries its own map as the environment, passed in as a
 * lookup function, so the result does not depend on the machine. The order the rows pin down is
 * the option, CARNIVAL_PREFS, XDG_DATA_HOME, HOME and last a path relative to the working folder.
 * A separate test reads the real process environment.
 */
#include "engine/prefs/prefs_path.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace engine::prefs {
namespace {

struct PathCase {
  const char* name;
  std::optional<std::string> option;
  std::map<std::string, std::string> env;
  std::string expected;
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class PrefsPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(PrefsPath, PicksTheFirstSourceThatIsSet) {
  const PathCase& c = GetParam();
  // The lookup tells an absent name (nullopt) from one set to an empty string;
  // EmptyValuesCountAsUnset needs that difference.
  const EnvLookup env = [&c](const std::string& name) -> std::optional<std::string> {
    auto it = c.env.find(name);
    if (it == c.env.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(ResolvePrefsPath(c.option, env), c.expected);
}

// Must stay above kPaths: these objects are initialized from top to bottom, and the rows copy this
// map.
const std::map<std::string, std::string> kAll = {
    {"CARNIVAL_PREFS", "/env/prefs.db"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};

const PathCase kPaths[] = {
    {"OptionWinsOverEverything", "/opt/p.db", kAll, "/opt/p.db"},
    {"EnvironmentWinsOverXdg", std::nullopt, kAll, "/env/prefs.db"},
    {"XdgDataHome",
     std::nullopt,
     {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
     "/xdg/carnival-escape/prefs.db"},
    {"XdgDataHomeWithTrailingSlash",
     std::nullopt,
     {{"XDG_DATA_HOME", "/xdg/"}},
     "/xdg/carnival-escape/prefs.db"},
    {"HomeWhenNoXdg",
     std::nullopt,
     {{"HOME", "/home/p"}},
     "/home/p/.local/share/carnival-escape/prefs.db"},
    {"RelativeXdgIsIgnored",
     std::nullopt,
     {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
     "/home/p/.local/share/carnival-escape/prefs.db"},
    {"EmptyValuesCountAsUnset",
     std::string(),
     {{"CARNIVAL_PREFS", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
     "/home/p/.local/share/carnival-escape/prefs.db"},
    {"NothingSetFallsBackToTheWorkingFolder", std::nullopt, {}, "carnival-escape/prefs.db"},
    {"RelativeOptionIsKeptAsGiven", "my.db", kAll, "my.db"},
};

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsPath, ::testing::ValuesIn(kPaths),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PrefsPathProcess, ReadsTheRealEnvironment) {
  ::setenv("CARNIVAL_PREFS", "/from/the/process.db", 1);
  EXPECT_EQ(ResolvePrefsPath(std::nullopt, ProcessEnvironment()), "/from/the/process.db");
  ::unsetenv("CARNIVAL_PREFS");
  EXPECT_EQ(ProcessEnvironment()("CARNIVAL_PREFS"), std::nullopt);
}

}  // namespace
}  // namespace engine::prefs
