// The layers as the architecture document draws them: its table of what each folder may include
// is read here and held against every #include of every source folder, so the picture and the
// code cannot drift apart. The build enforces the same directions (a library sees only the
// headers of what it links); this test says which line broke them and what that folder may use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = CARNIVAL_SOURCE_DIR;

struct Layer {
  bool everything = false;    // app/: may include any layer
  std::set<std::string> may;  // the folders it may include, besides its own
};
using Table = std::map<std::string, Layer>;

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  const auto e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::stringstream in(row);
  std::string cell;
  std::getline(in, cell, '|');  // before the first bar
  while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
  if (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

// The `names` in backquotes of one cell.
std::vector<std::string> Quoted(const std::string& cell) {
  std::vector<std::string> names;
  for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at)) {
    const size_t end = cell.find('`', at + 1);
    if (end == std::string::npos) break;
    names.push_back(cell.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

// The table under the header row "| folder | may include |" of docs/architecture.md.
Table ReadTable(std::string* error) {
  std::ifstream doc(kRoot / "docs" / "architecture.md");
  if (!doc) {
    *error = "docs/architecture.md cannot be read";
    return {};
  }
  Table table;
  std::string line;
  bool inTable = false;
  while (std::getline(doc, line)) {
    const std::vector<std::string> cells = Cells(line);
    if (!inTable) {
      inTable = cells.size() == 2 && cells[0] == "folder" && cells[1] == "may include";
      continue;
    }
    if (Trim(line).rfind('|', 0) != 0) break;  // the table ends at its first non-row
    if (cells.size() != 2 || cells[0].find("---") != std::string::npos) continue;
    Layer layer;
    layer.everything = cells[1].find("everything") != std::string::npos;
    for (const std::string& name : Quoted(cells[1])) layer.may.insert(name);
    for (const std::string& folder : Quoted(cells[0])) table[folder] = layer;
  }
  if (table.empty()) *error = "docs/architecture.md has no \"| folder | may include |\" table";
  return table;
}

struct Include {
  std::string file;  // from the source root
  int line;
  std::string name;  // as written
  bool angled;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  std::vector<Include> out;
  std::ifstream in(file);
  std::string text;
  const std::string rel = fs::relative(file, kRoot).generic_string();
  for (int number = 1; std::getline(in, text); ++number) {
    std::string s = Trim(text);
    if (s.rfind('#', 0) != 0) continue;
    s = Trim(s.substr(1));
    if (s.rfind("include", 0) != 0) continue;
    s = Trim(s.substr(7));
    if (s.empty()) continue;
    const char close = s[0] == '<' ? '>' : s[0] == '"' ? '"' : 0;
    const size_t end = close ? s.find(close, 1) : std::string::npos;
    if (end == std::string::npos) continue;  // a macro include: none of ours
    out.push_back({rel, number, s.substr(1, end - 1), s[0] == '<'});
  }
  return out;
}

bool IsSource(const fs::path& p) {
  return p.extension() == ".h" || p.extension() == ".cpp";
}

// Every folder under the layers' top folders that holds sources, from the source root.
std::set<std::string> SourceFolders(const Table& table) {
  std::set<std::string> tops, folders;
  for (const auto& [folder, layer] : table) tops.insert(folder.substr(0, folder.find('/')));
  for (const std::string& top : tops) {
    if (!fs::is_directory(kRoot / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / top))
      if (entry.is_regular_file() && IsSource(entry.path()))
        folders.insert(fs::relative(entry.path().parent_path(), kRoot).generic_string());
  }
  return folders;
}

// Game code sees no library but the standard one: a C++ standard header has no extension and
// no folder. <cxxabi.h> is the compiler's own runtime (the platform names types in its messages).
bool IsStandardHeader(const std::string& name) {
  return name == "cxxabi.h" ||
         (name.find('/') == std::string::npos && name.find('.') == std::string::npos);
}

// Backends and the app alone see third-party headers; the build gives each backend only its own.
bool MaySeeLibraries(const std::string& folder) {
  return folder.rfind("engine/", 0) == 0 || folder == "app" || folder.rfind("app/", 0) == 0;
}

// The folders a folder may include: those its row names, and theirs, all the way down.
std::set<std::string> Reach(const Table& table, const std::string& folder) {
  std::set<std::string> seen;
  std::vector<std::string> todo{folder};
  while (!todo.empty()) {
    const std::string f = todo.back();
    todo.pop_back();
    if (!table.count(f)) continue;
    for (const std::string& m : table.at(f).may)
      if (seen.insert(m).second) todo.push_back(m);
  }
  return seen;
}

// What is wrong with one include of a file in `folder`; empty when it keeps the layers.
std::string Check(const Table& table, const std::string& folder, const Include& inc) {
  if (inc.angled) {
    if (MaySeeLibraries(folder) || IsStandardHeader(inc.name)) return {};
    return "a library header outside the backends (game code sees only the standard library)";
  }
  if (inc.name.find("..") != std::string::npos) return "a relative path: name it from the root";
  const size_t slash = inc.name.rfind('/');
  if (slash == std::string::npos) {
    // Its own folder's header, or the build's generated settings.
    if (inc.name == "build_settings.h" || fs::exists(kRoot / folder / inc.name)) return {};
    return "no such header in " + folder;
  }
  const std::string target = inc.name.substr(0, slash);
  if (target == folder) return {};
  if (!table.count(target)) return target + " is no layer of the table";
  const Layer& layer = table.at(folder);
  if (layer.everything || Reach(table, folder).count(target)) return {};
  std::string may;
  for (const std::string& m : Reach(table, folder)) may += (may.empty() ? "" : ", ") + m;
  return folder + " may include " + (may.empty() ? "nothing but the standard library" : may);
}

class Layering : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    table = ReadTable(&error);
    ASSERT_TRUE(error.empty()) << error;
  }
  Table table;
};

TEST_F(Layering, EveryIncludeOfEverySourceFolderGoesDownTheTable) {
  std::vector<std::string> broken;
  int seen = 0;
  for (const auto& [folder, layer] : table) {
    if (!fs::is_directory(kRoot / folder)) continue;
    for (const auto& entry : fs::directory_iterator(kRoot / folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      for (const Include& inc : IncludesOf(entry.path())) {
        ++seen;
        const std::string why = Check(table, folder, inc);
        if (!why.empty())
          broken.push_back(inc.file + ":" + std::to_string(inc.line) + ": #include " +
                           (inc.angled ? "<" + inc.name + ">" : "\"" + inc.name + "\"") + ": " +
                           why);
      }
    }
  }
  // Guards against a table or a walk that silently finds nothing to check.
  EXPECT_GT(seen, 1000) << "the walk found too few includes: is CARNIVAL_SOURCE_DIR right?";
  std::string all;
  for (const std::string& b : broken) all += "\n  " + b;
  EXPECT_TRUE(broken.empty()) << broken.size() << " include(s) break the layers of "
                              << "docs/architecture.md:" << all;
}

TEST_F(Layering, EverySourceFolderIsALayerOfTheTableAndEveryRowAFolder) {
  for (const std::string& folder : SourceFolders(table))
    EXPECT_TRUE(table.count(folder))
        << folder << " holds sources but is no layer of docs/architecture.md: give it a row "
        << "(and a library in its CMakeLists.txt)";
  for (const auto& [folder, layer] : table) {
    EXPECT_TRUE(fs::is_directory(kRoot / folder))
        << "the table names " << folder << ", which is not a folder";
    for (const std::string& m : layer.may)
      EXPECT_TRUE(table.count(m)) << folder << " may include " << m << ", which has no row";
  }
}

TEST_F(Layering, TheTableHasNoCycle) {
  // Depth-first walk: a folder met again while its own walk is under way closes a cycle.
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::string cycle;
  std::function<void(const std::string&)> visit = [&](const std::string& f) {
    state[f] = 1;
    path.push_back(f);
    if (table.count(f))
      for (const std::string& m : table.at(f).may) {
        if (!cycle.empty()) break;
        if (state[m] == 1) {
          auto from = std::find(path.begin(), path.end(), m);
          for (auto it = from; it != path.end(); ++it) cycle += *it + " -> ";
          cycle += m;
        } else if (state[m] == 0) {
          visit(m);
        }
      }
    path.pop_back();
    state[f] = 2;
  };
  for (const auto& [folder, layer] : table)
    if (state[folder] == 0 && cycle.empty()) visit(folder);
  EXPECT_TRUE(cycle.empty()) << "the layers go round: " << cycle;
}

// The checker itself, on includes that must pass and must fail, so a check that lets everything
// through cannot pass for a green suite.
TEST_F(Layering, TheCheckRefusesWhatGoesUpOrAcross) {
  struct Case {
    const char* folder;
    Include inc;
    bool keeps;
  };
  const Case cases[] = {
      {"kit", {"kit/x.cpp", 1, "platform/scene.h", false}, true},
      {"platform", {"platform/x.cpp", 1, "game/level/gmanager.h", false}, false},
      {"platform", {"platform/x.cpp", 1, "kit/joystick.h", false}, false},
      {"game/interaction", {"game/interaction/x.cpp", 1, "game/level/gmanager.h", false}, false},
      {"game/level", {"game/level/x.cpp", 1, "game/interaction/inventory_manager.h", false}, true},
      {"game/chasers", {"game/chasers/x.cpp", 1, "game/state/save_keys.h", false}, true},
      {"game/state", {"game/state/x.cpp", 1, "kit/joystick.h", false}, false},
      {"frontend", {"frontend/x.cpp", 1, "game/interaction/door.h", false}, false},
      {"scenes/level",
       {"scenes/level/x.cpp", 1, "scenes/carnival/carnival_dressing.h", false},
       false},
      {"kit", {"kit/x.cpp", 1, "engine/physics/bullet_world.h", false}, false},
      {"engine/physics", {"engine/physics/x.cpp", 1, "engine/nav/nav_crowd.h", false}, false},
      {"engine/physics", {"engine/physics/x.cpp", 1, "game/state/save_keys.h", false}, false},
      {"game/chasers", {"game/chasers/x.cpp", 1, "SDL.h", true}, false},
      {"scenes/gen", {"scenes/gen/x.cpp", 1, "glm/glm.hpp", true}, false},
      {"engine/window", {"engine/window/x.cpp", 1, "SDL.h", true}, true},
      {"frontend", {"frontend/x.cpp", 1, "../platform/scene.h", false}, false},
      {"app", {"app/x.cpp", 1, "scenes/registry/registry.h", false}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check(table, c.folder, c.inc).empty(), c.keeps)
        << c.folder << " including " << c.inc.name;
}

}  // namespace
