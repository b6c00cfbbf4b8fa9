// Includes point down: which folder of src/ may include which. A new folder gets a line in the
// table below; an include the table does not allow is moved down, or its helper is.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "olvo_paths.h"

namespace {

namespace fs = std::filesystem;

// The libraries at the bottom, lowest first; each includes only those before it.
const std::vector<std::string> kLibraries = {"reddit", "text", "platform"};

// The core, split in three folders that may include one another and the libraries.
const std::set<std::string> kCore = {"core", "core/ui", "core/logic"};

// Above the core and below every subsystem, since every subsystem reports its failures through
// it: the error log, the explainer, redaction and crash reports. Its logic/ builds without the
// toolkit.
const std::string kErrors = "errors";

// Every subsystem folder, highest first, and the subsystems below it (or only their logic/)
// whose headers it may include because the program's design has it call them: a part reaches
// another part only through that part's header. A screen of a lower part that opens one of a
// higher part goes through the window (core/main_window.h), whose app/ side forwards the call.
// A subsystem's screens/ is that subsystem; its logic/ may include the logic of its own
// subsystem and of those named here, never a screen header.
const std::map<std::string, std::set<std::string>> kSubsystems = {
    {"inbox", {"compose", "listings", "post"}},
    {"accounts", {"chat", "compose", "listings"}},
    {"chat", {"compose"}},
    {"listings", {"compose", "moderation", "post", "wiki"}},
    {"wiki", {"compose", "post"}},
    {"services", {"comments"}},
    {"post", {"comments", "compose", "moderation"}},
    {"moderation", {"compose"}},
    {"comments", {"compose", "moderation"}},
    {"compose", {}},
};

// Folders that build without the toolkit: they link no wx GUI library.
bool gui_free(const std::string& folder) {
  return folder == "reddit" || folder == "text" || folder.ends_with("/logic");
}

std::string top(const std::string& folder) { return folder.substr(0, folder.find('/')); }

// Why `folder` may not include from `target`, or empty when it may.
std::string broken_rule(const std::string& folder, const std::string& target) {
  if (folder == target || folder == "app") return {};
  const auto lib = std::find(kLibraries.begin(), kLibraries.end(), folder);
  if (lib != kLibraries.end()) {
    if (std::find(kLibraries.begin(), lib, target) != lib) return {};
    return folder + "/ includes nothing above it";
  }
  const bool to_library =
      std::find(kLibraries.begin(), kLibraries.end(), target) != kLibraries.end();
  if (kCore.contains(folder)) {
    if (folder == "core/logic") {
      if (target == "core" || target == "reddit" || target == "text") return {};
      return "core/logic/ includes only the GUI-free core, reddit/ and text/";
    }
    if (kCore.contains(target) || to_library) return {};
    return "core/ includes no subsystem";
  }
  if (top(folder) == kErrors) {
    if (gui_free(folder)) {
      if (target == "core" || target == "core/logic" || target == "reddit" || target == "text" ||
          (top(target) == kErrors && gui_free(target)))
        return {};
      return folder + "/ includes only GUI-free folders below it: core/, core/logic/, reddit/ "
                      "and text/";
    }
    if (kCore.contains(target) || to_library || top(target) == kErrors) return {};
    return "errors/ includes only the core and the libraries below it";
  }
  const auto subsystem = kSubsystems.find(top(folder));
  if (subsystem == kSubsystems.end()) return "src/" + folder + "/ has no rule in the table";
  const std::set<std::string>& named = subsystem->second;
  const bool own = top(target) == top(folder);
  const bool called = named.contains(top(target)) || named.contains(target);
  if (gui_free(folder)) {
    if (target == "core" || target == "core/logic" || target == "reddit" || target == "text")
      return {};
    if (target.ends_with("/logic") && (own || called || top(target) == kErrors)) return {};
    return folder +
           "/ includes only GUI-free folders: core/, core/logic/, reddit/, text/, errors/logic/ "
           "and named subsystems' logic/";
  }
  if (kCore.contains(target) || to_library || top(target) == kErrors) return {};
  if (own || called) return {};
  if (target == "app") return "only app/mywin.h is included from app/";
  return folder + "/ may not include " + target + "/: not a subsystem it is named to call";
}

struct Violation {
  std::string where;  // "src/core/output.cpp:12"
  std::string rule;
};

// `file` is the path below src/ ("core/output.cpp"); `lines` its text.
std::vector<Violation> check_file(const std::string& file, std::istream& lines) {
  static const std::regex include(R"(^\s*#\s*include\s*(([<"])([^>"]+)[>"]))");
  static const std::regex toolkit(R"(^(wx|gtk|gdk|atk)/)");
  const fs::path path(file);
  const std::string folder = path.parent_path().generic_string();
  std::vector<Violation> found;
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const std::string target_file = m[3];
    auto add = [&](std::string rule) {
      found.push_back(
          {"src/" + file + ":" + std::to_string(n), "includes " + std::string(m[1]) + ": " + rule});
    };
    if (m[2] == "<") {
      if (gui_free(folder) && std::regex_search(target_file, toolkit))
        add(folder + "/ builds without the toolkit");
      continue;
    }
    // A name without a folder is the including file's neighbour.
    const auto slash = target_file.rfind('/');
    const std::string target = slash == std::string::npos ? folder : target_file.substr(0, slash);
    if (target_file == "app/mywin.h" && folder != "app") {
      add("only app/, tests/ and bench/ include app/mywin.h; a part reaches the window with "
          "window() and another part through that part's header");
      continue;
    }
    if (std::string rule = broken_rule(folder, target); !rule.empty()) add(rule);
  }
  return found;
}

std::vector<Violation> check(const std::string& file, const std::string& text) {
  std::istringstream in(text);
  return check_file(file, in);
}

std::vector<std::string> where(const std::vector<Violation>& found) {
  std::vector<std::string> out;
  for (const Violation& v : found) out.push_back(v.where + ": " + v.rule);
  return out;
}

using testing::HasSubstr;
using testing::IsEmpty;

TEST(IncludeRules, EveryFileOfTheProgramKeepsThem) {
  const fs::path src = fs::path(OLVO_SOURCE_DIR) / "src";
  std::vector<std::string> broken;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    ++files;
    std::ifstream in(entry.path());
    const std::string file = fs::relative(entry.path(), src).generic_string();
    for (const std::string& v : where(check_file(file, in))) broken.push_back(v);
  }
  EXPECT_GT(files, 50) << "no sources found under " << src;
  EXPECT_THAT(broken, IsEmpty());
}

// The checker itself: each include below is judged as the comment says.
TEST(IncludeRules, TheTableAllowsDownAndRefusesUp) {
  struct Case {
    const char* file;
    const char* include;
    const char* broken;  // part of the rule named, or empty when the include is allowed
  } const cases[] = {
      // The libraries, lowest first.
      {"reddit/client.cpp", "\"reddit/http.h\"", ""},
      {"reddit/client.cpp", "\"text/strings.h\"", "reddit/ includes nothing above it"},
      {"text/format.cpp", "\"reddit/thing.h\"", ""},
      {"text/format.cpp", "\"platform/speech.h\"", "text/ includes nothing above it"},
      {"platform/shell.cpp", "\"text/strings.h\"", ""},
      {"platform/shell.cpp", "\"core/g.h\"", "platform/ includes nothing above it"},
      // The core.
      {"core/output.cpp", "\"core/ui/accessible.h\"", ""},
      {"core/output.cpp", "\"platform/speech.h\"", ""},
      {"core/g.h", "\"listings/logic/loader.h\"", "core/ includes no subsystem"},
      {"core/ui/worker.cpp", "\"errors/error_log.h\"", "core/ includes no subsystem"},
      {"core/logic/g.cpp", "\"core/g.h\"", ""},
      {"core/logic/g.cpp", "\"core/ui/keys.h\"", "GUI-free core"},
      {"core/logic/g.cpp", "\"platform/config.h\"", "GUI-free core"},
      // Subsystems.
      {"listings/listing_load.cpp", "\"listings/logic/loader.h\"", ""},
      {"listings/listing_load.cpp", "\"core/ui/worker.h\"", ""},
      {"listings/listing_load.cpp", "\"errors/error_log.h\"", ""},
      {"compose/screens/ask.cpp", "\"errors/logic/explainer.h\"", ""},
      {"listings/listing_load.cpp", "\"post/logic/post_info.h\"", ""},
      {"listings/listing_load.cpp", "\"core/ui/rendered_text.h\"", ""},
      {"listings/listing_load.cpp", "\"chat/chat_screens.h\"", "not a subsystem"},
      {"listings/listing_load.cpp", "\"comments/comment_screens.h\"", "not a subsystem"},
      {"post/screens/post_screen.cpp", "\"comments/comment_tree.h\"", ""},
      {"comments/comment_screens.cpp", "\"wiki/wiki_screens.h\"", "not a subsystem"},
      {"compose/screens/ask.cpp", "\"accounts/logic/record.h\"", "not a subsystem"},
      // The order is one way: a part below reaches a screen above only through the window.
      {"inbox/inbox_screens.cpp", "\"listings/listing_screens.h\"", ""},
      {"listings/subreddit_menu.cpp", "\"inbox/inbox_screens.h\"", "not a subsystem"},
      {"accounts/subreddit_options_screens.cpp", "\"listings/subreddit_screens.h\"", ""},
      {"listings/subreddit_menu.cpp", "\"accounts/subreddit_options_screens.h\"",
       "not a subsystem"},
      {"comments/comment_menu.cpp", "\"inbox/inbox_screens.h\"", "not a subsystem"},
      {"services/service_screens.cpp", "\"comments/comment_screens.h\"", ""},
      {"comments/comment_view.cpp", "\"post/post_screens.h\"", "not a subsystem"},
      {"post/text_menu.cpp", "\"services/service_screens.h\"", "not a subsystem"},
      {"wiki/wiki_screens.cpp", "\"listings/subreddit_screens.h\"", "not a subsystem"},
      {"wiki/wiki_admin.cpp", "\"post/post_screens.h\"", ""},
      {"post/content_links.cpp", "\"wiki/wiki_screens.h\"", "not a subsystem"},
      {"moderation/item_actions.cpp", "\"listings/listing_screens.h\"", "not a subsystem"},
      {"post/post_navigation.cpp", "\"listings/listing_screens.h\"", "not a subsystem"},
      {"listings/listing_screens.cpp", "\"post/post_screens.h\"", ""},
      {"comments/comment_menu.cpp", "\"moderation/item_actions.h\"", ""},
      {"moderation/item_actions.cpp", "\"comments/comment_screens.h\"", "not a subsystem"},
      {"moderation/detail_screens.cpp", "\"post/post_screens.h\"", "not a subsystem"},
      {"moderation/logic/report.cpp", "\"post/logic/post_info.h\"", "only GUI-free"},
      {"moderation/logic/report.cpp", "\"core/logic/content_links.h\"", ""},
      // A subsystem's window classes under screens/ are that subsystem.
      {"listings/screens/listing_screen.cpp", "\"listings/listing_screens.h\"", ""},
      {"listings/listing_load.cpp", "\"listings/screens/listing_screen.h\"", ""},
      {"listings/screens/listing_screen.cpp", "\"post/logic/post_info.h\"", ""},
      {"wiki/screens/wiki_page_screen.cpp", "\"inbox/screens/message_screen.h\"",
       "not a subsystem"},
      {"listings/screens/listing_screen.cpp", "\"app/mywin.h\"", "only app/, tests/ and bench/"},
      {"listings/logic/loader.cpp", "\"listings/screens/listing_screen.h\"", "only GUI-free"},
      {"newthing/screen.cpp", "\"core/g.h\"", "src/newthing/ has no rule"},
      {"admin/screen.cpp", "\"core/g.h\"", "src/admin/ has no rule"},
      // The error log, between the core and the subsystems.
      {"errors/error_log.cpp", "\"core/ui/worker.h\"", ""},
      {"errors/error_log.cpp", "\"platform/config.h\"", ""},
      {"errors/error_log.cpp", "\"errors/logic/redact.h\"", ""},
      {"errors/error_log.cpp", "\"listings/listing_screens.h\"", "errors/ includes only"},
      {"errors/error_log.cpp", "\"services/updator.h\"", "errors/ includes only"},
      {"errors/error_log.cpp", "\"app/mywin.h\"", "only app/, tests/ and bench/"},
      {"errors/logic/explainer.cpp", "\"reddit/error.h\"", ""},
      {"errors/logic/explainer.cpp", "\"errors/logic/failure.h\"", ""},
      {"errors/logic/explainer.cpp", "\"errors/error_log.h\"", "only GUI-free"},
      {"errors/logic/explainer.cpp", "\"platform/config.h\"", "only GUI-free"},
      {"errors/logic/explainer.cpp", "<wx/string.h>", "builds without the toolkit"},
      // GUI-free logic.
      {"listings/logic/loader.h", "\"core/g.h\"", ""},
      {"accounts/logic/settings_form.cpp", "\"core/logic/sorts.h\"", ""},
      {"post/logic/post_info.cpp", "\"text/dates.h\"", ""},
      {"listings/logic/loader.cpp", "\"post/logic/post_info.h\"", ""},
      {"listings/logic/loader.cpp", "\"listings/listing_screens.h\"", "only GUI-free"},
      {"listings/logic/loader.cpp", "\"core/ui/worker.h\"", "only GUI-free"},
      {"listings/logic/loader.cpp", "\"platform/speech.h\"", "only GUI-free"},
      {"chat/logic/chat_client.cpp", "\"errors/logic/redact.h\"", ""},
      {"chat/logic/chat_client.cpp", "\"errors/error_log.h\"", "only GUI-free"},
      {"comments/logic/rows.cpp", "\"wiki/logic/pages.h\"", "only GUI-free"},
      {"listings/logic/loader.cpp", "<wx/string.h>", "builds without the toolkit"},
      {"text/format.cpp", "<wx/window.h>", "builds without the toolkit"},
      {"reddit/http.cpp", "<gtk/gtk.h>", "builds without the toolkit"},
      {"reddit/http.cpp", "<curl/curl.h>", ""},
      {"listings/listing_load.cpp", "<wx/window.h>", ""},
      // Parts reach one another through the part headers the table allows.
      {"listings/listing_load.cpp", "\"post/post_screens.h\"", ""},
      {"wiki/wiki_screens.cpp", "\"chat/chat_screens.h\"", "not a subsystem it is named to call"},
      {"compose/compose_screens.cpp", "\"listings/listing_screens.h\"", "not a subsystem"},
      // Nothing of src/ but app/ sees the whole window.
      {"listings/listing_load.cpp", "\"app/mywin.h\"", "only app/, tests/ and bench/"},
      {"listings/listing_screens.h", "\"app/mywin.h\"", "only app/, tests/ and bench/"},
      {"app/home.h", "\"app/mywin.h\"", ""},
      {"core/output.cpp", "\"app/mywin.h\"", "only app/, tests/ and bench/"},
      {"listings/logic/loader.cpp", "\"app/mywin.h\"", "only app/, tests/ and bench/"},
      {"listings/listing_load.cpp", "\"app/startup.h\"", "only app/mywin.h"},
      // app/ assembles the program from everything.
      {"app/mywin.cpp", "\"listings/listing_screens.h\"", ""},
      // A neighbour named without its folder.
      {"core/output.cpp", "\"output.h\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " includes " + c.include);
    const auto found = where(check(c.file, std::string("#include ") + c.include + "\n"));
    if (*c.broken == '\0') {
      EXPECT_THAT(found, IsEmpty());
    } else {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_THAT(found[0], HasSubstr(c.broken));
    }
  }
}

// A call between two parts goes one way only: the part that uses a field most owns it, and the
// other calls that part.
TEST(IncludeRules, NoTwoSubsystemsAreAllowedToCallEachOther) {
  auto names = [](const std::string& from, const std::string& to) {
    const auto rule = kSubsystems.find(from);
    return rule != kSubsystems.end() &&
           std::any_of(rule->second.begin(), rule->second.end(),
                       [&](const std::string& named) { return top(named) == to; });
  };
  std::vector<std::string> both_ways;
  for (const auto& [from, named] : kSubsystems) {
    for (const std::string& target : named) {
      const std::string to = top(target);
      if (from < to && names(to, from)) both_ways.push_back(from + " <-> " + to);
    }
  }
  EXPECT_THAT(both_ways, IsEmpty());
}

TEST(IncludeRules, NamesFileAndLineAndSkipsWhatIsNotAnInclude) {
  const std::string text =
      "// This part reaches the window through app/mywin.h in its .cpp.\n"
      "#include <string>\n"
      "  #  include \"listings/listing_screens.h\"\n"
      "const char* s = \"#include \\\"listings/x.h\\\"\";\n";
  EXPECT_THAT(where(check("core/screen.h", text)),
              testing::ElementsAre("src/core/screen.h:3: includes \"listings/listing_screens.h\": "
                                   "core/ includes no subsystem"));
}

}  // namespace
