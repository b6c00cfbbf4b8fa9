// Account files stay readable by Python's own pickle module, and Python's files by us.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "accounts/logic/pickle.h"
#include "accounts/logic/pickle_bytes.h"

namespace fs = std::filesystem;
using pickle::Value;

namespace {

// Exchanges one list with a real python3 in both directions and skips the tests where none is
// installed. The list exists twice, as Python source and as a C++ value, and the two must be
// changed together, item by item. Each test writes a script into the fixture's folder and runs it
// through the shell: one has Python load and compare a C++ stream, the other has Python write a
// file per protocol for the C++ reader.
bool have_python() { return std::system("python3 -c '' >/dev/null 2>&1") == 0; }

// Returns standard output alone. The exit status is dropped and a failed popen gives an empty
// string, so callers notice a failed script by its missing output or files.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    while (auto n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// The same value on both sides: a record-shaped list with every plain kind in it.
const char* kPythonValue =
    "[b'x\\x9c\\x00\\xff', [], True, 'default', ['My Profile.', 'Logout.'], 'en', [], True, "
    "'%flair %title by %author', True, ['top', None], False, False, 50, 'caf\\xe9 \\u2603 "
    "\\U0001d11e', True, 0.75, True, False, False, ['abc'], 'confidence', False, 1, False, False, "
    "[['t3_x', 'Title']], 0, {'python': {'pf': '%title', 'sp': ['top', 'week'], 'limit': 25, "
    "'ass': False}}, False, -2**63, 2**64 - 1, 1e-300, '', (1, 2), None]";

Value cpp_value(bool with_bytes) {
  // The explicit length 4 keeps the bytes after the zero, where a plain C string would end.
  // Python's tuple (1, 2) is an array here, because the reader has no tuple kind.
  return Value::array(
      {with_bytes ? bytes(std::string_view("x\x9c\x00\xff", 4)) : Value("no bytes"),
       Value::array(),
       true,
       "default",
       Value::array({"My Profile.", "Logout."}),
       "en",
       Value::array(),
       true,
       "%flair %title by %author",
       true,
       Value::array({"top", nullptr}),
       false,
       false,
       50,
       "café ☃ 𝄞",
       true,
       0.75,
       true,
       false,
       false,
       Value::array({"abc"}),
       "confidence",
       false,
       1,
       false,
       false,
       Value::array({Value::array({"t3_x", "Title"})}),
       0,
       Value::object({{"python", Value::object({{"pf", "%title"},
                                                {"sp", Value::array({"top", "week"})},
                                                {"limit", 25},
                                                {"ass", false}})}}),
       false,
       INT64_MIN,
       UINT64_MAX,
       1e-300,
       "",
       Value::array({1, 2}),
       nullptr});
}

class AccountsPicklePython : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns before dir_ is set, and TearDown still runs, so an empty dir_ tells it that
    // there is no folder to remove.
    if (!have_python()) GTEST_SKIP() << "python3 is not installed";
    dir_ = fs::temp_directory_path() / ("olvo-pickle-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(AccountsPicklePython, PythonReadsWhatWeWrite) {
  const fs::path file = dir_ / "ours.dat";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Python opens it.
  std::ofstream(file, std::ios::binary) << pickle::dumps(cpp_value(true));
  const std::string script = std::string("import pickle,sys\n") +
                             "v = pickle.load(open(sys.argv[1], 'rb'))\n"
                             "expected = " +
                             kPythonValue +
                             "\n"
                             "expected[-2] = [1, 2]\n"  // tuples come back as lists
                             "print('same' if v == expected else 'differs: %r' % (v,))\n";
  std::ofstream(dir_ / "check.py") << script;
  EXPECT_EQ(run("python3 " + (dir_ / "check.py").string() + " " + file.string()), "same\n");
}

TEST_F(AccountsPicklePython, WeReadWhatPythonWritesAtEveryProtocol) {
  // Each round changes a fresh copy of the list, so the text put in place of the bytes for
  // protocols 0 to 2 does not carry over to protocol 3.
  const std::string script = std::string("import pickle,sys\n") + "v = " + kPythonValue + "\n" +
                             "for p in range(6):\n"
                             "    w = list(v)\n"
                             // Before protocol 3 Python writes bytes as a call of a named
                             // function, which the reader refuses on purpose.
                             "    if p < 3: w[0] = 'no bytes'\n"
                             "    open(sys.argv[1] + '/p%d.pickle' % p, 'wb').write("
                             "pickle.dumps(w, protocol=p))\n";
  std::ofstream(dir_ / "write.py") << script;
  run("python3 " + (dir_ / "write.py").string() + " " + dir_.string());
  for (int p = 0; p < 6; ++p) {
    std::ifstream in(dir_ / ("p" + std::to_string(p) + ".pickle"), std::ios::binary);
    // The script's output is not looked at, so a script that stopped early shows up here as a
    // missing file.
    ASSERT_TRUE(in) << "protocol " << p;
    const std::string data((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(pickle::loads(data), cpp_value(p >= 3)) << "protocol " << p;
  }
}

}  // namespace
