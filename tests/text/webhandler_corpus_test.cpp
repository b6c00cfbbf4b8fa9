// Rendered documents over real Reddit HTML (the recorded corpus, one case per file of its index).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "olvo_paths.h"
#include "text/webhandler.h"
#include "text/webhandler_checks.h"

namespace {

using webhandler::parser;

// Parses each HTML file the corpus index lists and checks that the result is coherent and that
// recorded tags are announced in the spoken text. The index becomes a list of file names with
// feature sets, one test case per entry, and a file's HTML is read only when its case runs. The
// expectations come from the feature set, so a tag the index does not record is not looked for.
const std::string kDir = std::string(OLVO_CORPUS_DIR) + "/html/";

struct CorpusFile {
  std::string name;
  std::set<std::string> features;
};

void PrintTo(const CorpusFile& f, std::ostream* os) { *os << f.name; }

std::vector<CorpusFile> corpus_files() {
  std::vector<CorpusFile> files;
  std::ifstream index(kDir + "index.tsv");
  std::string line;
  std::getline(index, line);  // column names
  while (std::getline(index, line)) {
    std::vector<std::string> columns;
    std::istringstream fields(line);
    for (std::string column; std::getline(fields, column, '\t');) columns.push_back(column);
    // Column 0 names the file and column 7 holds its features, separated by blanks; a shorter row,
    // such as a blank line, gives no case.
    if (columns.size() < 8) continue;
    CorpusFile file{columns[0], {}};
    std::istringstream features(columns[7]);
    for (std::string feature; features >> feature;) file.features.insert(feature);
    files.push_back(std::move(file));
  }
  return files;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class CorpusTest : public testing::TestWithParam<CorpusFile> {};

TEST(CorpusIndexTest, IndexIsReadable) {
  EXPECT_FALSE(corpus_files().empty()) << "no corpus index in " << kDir;
}

TEST_P(CorpusTest, BuildsTiledTextsWithReachableLinks) {
  const CorpusFile& file = GetParam();
  const std::string html = read_file(kDir + file.name);
  ASSERT_FALSE(html.empty()) << file.name;
  parser doc(html);

  webhandler_checks::expect_well_formed(doc);
  if (file.features.count("tag:a") != 0) {
    // The search is strictly after the caret, so -1 is needed to find a link that starts at 0.
    EXPECT_NE(doc.find_next("a", -1), nullptr);
  }

  // What the source holds is announced in the spoken style.
  const std::pair<const char*, const char*> announced[] = {
      {"tag:h1", "Heading Level 1 "}, {"tag:h2", "Heading Level 2 "},
      {"tag:h6", "Heading Level 6 "}, {"tag:blockquote", "Block Quote Starts:"},
      {"tag:ul", "List with "},       {"tag:ol", "List with "},
      {"tag:hr", "------------"},     {"tag:strong", "Strong("},
  };
  for (const auto& [feature, words] : announced) {
    if (file.features.count(feature) != 0) {
      EXPECT_NE(doc.modified().find(words), std::string::npos) << feature;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RedditHtml, CorpusTest, testing::ValuesIn(corpus_files()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             // GoogleTest allows only letters, digits and underscores here:
                             // a-1.html becomes a_1_html. Names must stay unique after this. The
                             // cast is needed because isalnum is undefined for negative values.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
