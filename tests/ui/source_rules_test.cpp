// Rules the sources keep: the screen reader cannot read the toolkit's generic list and tree.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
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

}  // namespace
