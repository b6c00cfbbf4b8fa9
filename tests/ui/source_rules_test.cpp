// Rules the sources keep: the screen reader cannot read the toolkit's generic list and tree, and
// no two classes share a name.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "olvo_paths.h"

namespace {

TEST(SourceRules, NoGenericListOrTreeControlsInTheProgram) {
  const std::regex banned(R"(\bwx(ListCtrl|TreeCtrl|ListView)\b|wx/(listctrl|treectrl)\.h)");
  std::vector<std::string> offenders;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(OLVO_SOURCE_DIR) + "/src")) {
    auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      // Comments may name them; code may not.
      auto comment = line.find("//");
      if (comment != std::string::npos) line.resize(comment);
      if (std::regex_search(line, banned))
        offenders.push_back(entry.path().string() + ":" + std::to_string(n));
    }
  }
  EXPECT_THAT(offenders, testing::IsEmpty());
}

// Two classes of one name in one namespace break silently: the linker keeps one class's inline
// members and type information for both, so a dynamic_cast to one accepts the other.
TEST(SourceRules, EveryClassHasANameOfItsOwn) {
  const std::regex opens(R"(^namespace ([\w:]*) ?\{)");
  const std::regex defines(R"(^(class|struct) (\w+)( final)?( : [^;]*)? ?\{)");
  std::map<std::string, std::vector<std::string>> places;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(OLVO_SOURCE_DIR) + "/src")) {
    auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::vector<std::string> scope;
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, opens)) {
        // "namespace ui { class ReportList; }" opens and closes on one line.
        if (line.find('}') == std::string::npos) scope.push_back(m[1].str());
      } else if (line.rfind('}', 0) == 0 && line.rfind("};", 0) != 0 && !scope.empty()) {
        // At the margin a class ends with "};", a namespace with "}".
        scope.pop_back();
      } else if (std::regex_search(line, m, defines)) {
        // A class in an unnamed namespace belongs to its own file.
        if (std::find(scope.begin(), scope.end(), "") != scope.end()) continue;
        std::string name;
        for (const auto& s : scope) name += s + "::";
        places[name + m[2].str()].push_back(entry.path().string());
      }
    }
  }
  std::vector<std::string> shared;
  for (const auto& [name, files] : places) {
    std::vector<std::string> distinct = files;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // A header and its own source file may both name the class (a definition and, say, a
    // nested helper's out-of-line body), but two folders never.
    if (distinct.size() > 1 &&
        std::filesystem::path(distinct.front()).replace_extension() !=
            std::filesystem::path(distinct.back()).replace_extension())
      shared.push_back(name);
  }
  EXPECT_THAT(shared, testing::IsEmpty());
}

}  // namespace
