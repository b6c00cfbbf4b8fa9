#include "text/markdown.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "text/strings.h"

namespace text {
namespace {

const std::string kRule = "\n---------------\n";

// The groups of one match, as views into the subject.
class Groups {
 public:
  Groups(std::string_view subject, const PCRE2_SIZE* ovector, int count)
      : subject_(subject), ovector_(ovector), count_(count) {}
  std::string_view operator[](int i) const {
    if (i >= count_ || ovector_[2 * i] == PCRE2_UNSET) return {};
    return subject_.substr(ovector_[2 * i], ovector_[2 * i + 1] - ovector_[2 * i]);
  }

 private:
  std::string_view subject_;
  const PCRE2_SIZE* ovector_;
  int count_;
};

// One rewrite: a pattern compiled once, with LF as the only line break, so that "." takes the CR of
// a CR LF and, per line, "^" and "$" sit next to LF alone. Matching bytes rather than code points
// keeps invalid UTF-8 harmless; no pattern here can split a character.
class Rewrite {
 public:
  Rewrite(const char* pattern, bool per_line) {
    std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
        pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                          per_line ? PCRE2_MULTILINE : 0, &error, &offset, context.get());
    if (code_ == nullptr) throw std::logic_error(std::string("bad rewrite pattern: ") + pattern);
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);  // without JIT the interpreter serves
  }
  ~Rewrite() { pcre2_code_free(code_); }
  Rewrite(const Rewrite&) = delete;
  Rewrite& operator=(const Rewrite&) = delete;

  // Every leftmost, non-overlapping match is replaced by what `make` appends for it.
  template <class Make>
  std::string apply(std::string_view s, Make&& make) const {
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
    if (!data) return std::string(s);
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    size_t last = 0;
    while (last <= s.size()) {
      int count = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), last, 0,
                              data.get(), nullptr);
      // No further match, or the engine gave up on a pathological text: the rest stays as it is.
      if (count < 0) break;
      const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
      out.append(s, last, ovector[0] - last);
      make(Groups(s, ovector, count), out);
      if (ovector[1] > ovector[0]) {
        last = ovector[1];
      } else {  // an empty match: step over one character so the scan moves on
        if (ovector[1] < s.size()) out += s[ovector[1]];
        last = ovector[1] + 1;
      }
    }
    if (last < s.size()) out.append(s, last);
    return out;
  }

 private:
  pcre2_code* code_ = nullptr;
};

std::string spoken_rewrite(std::string s) {
  static const Rewrite heading(R"(^(#+)(.*))", true);
  static const Rewrite link(R"(\[([^\]]+)\]\(([^\)]+)\))", false);
  static const Rewrite bold(R"(\*\*([^\*]+)\*\*)", false);
  static const Rewrite code(R"(```([^`]+)```)", false);
  static const Rewrite quote(R"(^>(.*)$)", true);
  static const Rewrite rule(R"(^---)", true);
  static const Rewrite list(R"((^(\* .*\n)+))", true);

  s = heading.apply(s, [](const Groups& m, std::string& out) {
    out += "Heading Level";
    out += std::to_string(m[1].size());
    out += ' ';
    out += m[2];
  });
  s = link.apply(s, [](const Groups& m, std::string& out) {
    out += "link(";
    out += m[1];
    out += ')';
  });
  s = bold.apply(s, [](const Groups& m, std::string& out) {
    out += "emphasis(";
    out += m[1];
    out += ')';
  });
  s = code.apply(s, [](const Groups& m, std::string& out) {
    out += "codeblock(";
    out += m[1];
    out += ')';
  });
  s = quote.apply(s, [](const Groups& m, std::string& out) {
    out += "Block quote begins\n";
    out += m[1];
    out += "\nBlock quote ends";
  });
  s = rule.apply(s, [](const Groups&, std::string& out) { out += kRule; });
  return list.apply(s, [](const Groups& m, std::string& out) {
    // Every line of the run starts with "* " and ends with its LF, so the lines are the LFs.
    std::string_view run = m[0];
    out += "List with ";
    out += std::to_string(std::count(run.begin(), run.end(), '\n'));
    out += " items:\n";
    out += run;
    out += "End of list.\n";
  });
}

}  // namespace

std::string normalise_markdown(std::string_view markdown) {
  std::string s = replace_all(markdown, "&nbsp;", kRule);
  s = replace_all(s, "\r\n", "\n");
  s = replace_all(s, "\n\n", "\n");
  return replace_all(s, "\n", "\r\n");
}

std::string parse_markdown(std::string_view text2, bool spoken) {
  std::string normalised = normalise_markdown(text2);
  if (!spoken) return normalised;
  return spoken_rewrite(std::move(normalised));
}

}  // namespace text
