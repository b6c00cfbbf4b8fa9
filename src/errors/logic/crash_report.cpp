/*
 * Turns an exception and facts about the running system into the ordered JSON report.
 * exc_info_from comes first, on the failing thread, because it records that thread's calls;
 * build_crash_report then fills the keys, and add_user_fields follows once the dialog is answered.
 * Missing details become fixed texts such as "Unknown", so their keys are still present.
 */
#include "errors/logic/crash_report.h"

#include <gnu/libc-version.h>
#include <sys/utsname.h>

#include <cstdio>
#include <ctime>

#include "errors/logic/failure.h"
#include "errors/logic/redact.h"

namespace services {

ExcInfo exc_info_from(const std::exception_ptr& error) {
  ExcInfo info;
  Failure f = describe_failure(error, capture_stack(2));
  if (f.has_type) info.type = f.type_name;
  // A null exception leaves the message unset, whatever text the description carries.
  if (error) info.message = f.what;
  info.traceback = f.traceback;
  return info;
}

std::string iso_utc(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  auto micros = duration_cast<microseconds>(t.time_since_epoch()).count();
  auto secs = micros / 1000000;
  auto frac = micros % 1000000;
  // Division truncates toward zero, so times before 1970 leave a negative fraction. For -1
  // microsecond, secs is 0 and frac -1; borrowing a second gives -1 and 999999, printed as
  // 1969-12-31T23:59:59.999999+00:00.
  if (frac < 0) {
    frac += 1000000;
    --secs;
  }
  std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::string out = buf;
  if (frac != 0) {
    char f[16];
    std::snprintf(f, sizeof f, ".%06lld", static_cast<long long>(frac));
    out += f;
  }
  return out + "+00:00";
}

std::string runtime_banner() {
  std::string out = "C++ " + std::to_string(__cplusplus);
#ifdef __GLIBCXX__
  out += " (libstdc++ " + std::to_string(__GLIBCXX__) + ", " __DATE__ ", " __TIME__ ")";
#else
  out += " (" __DATE__ ", " __TIME__ ")";
#endif
#ifdef __VERSION__
  out += " [GCC " __VERSION__ "]";
#endif
#if defined(__x86_64__)
  out += " on x86_64";
#elif defined(__aarch64__)
  out += " on aarch64";
#elif defined(__i386__)
  out += " on i386";
#endif
  return out;
}

std::string platform_description() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + "-" + u.release + "-" + u.machine + "-with-glibc" +
         gnu_get_libc_version();
}

std::string machine_name() {
  utsname u{};
  if (uname(&u) != 0) return "";
  return u.machine;
}

std::string strip_blanks(std::string_view text) {
  const char* blanks = " \t\r\n\v\f";
  auto first = text.find_first_not_of(blanks);
  // Text of blanks alone gives an empty string. Otherwise "  a b\n" has first 2 and last 4, and
  // the three characters "a b" remain.
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(blanks);
  return std::string(text.substr(first, last - first + 1));
}

nlohmann::ordered_json build_crash_report(const ReportSource& source, const ExcInfo& exc,
                                          std::string_view context,
                                          std::chrono::system_clock::time_point now) {
  nlohmann::ordered_json r;
  // ordered_json keeps insertion order, so the order of these assignments is the order of the keys
  // sent.
  r["application"] = source.app_name;
  r["version"] = source.app_version;
  r["timestamp_utc"] = iso_utc(now);
  r["context"] = redact(context);
  r["exception_type"] = exc.type.value_or("Unknown");
  r["exception_message"] = redact(exc.message.value_or(""));
  r["traceback"] = redact(exc.traceback);
  r[std::string(kRuntimeKey)] = runtime_banner();
  r["platform"] = platform_description();
  r["machine"] = machine_name();
  r["wx_version"] = source.wx_version.empty() ? std::string("Unavailable") : source.wx_version;
  return r;
}

void add_user_fields(nlohmann::ordered_json& report, std::string_view email,
                     std::string_view description) {
  report["email"] = strip_blanks(email);
  report["user_description"] = strip_blanks(description);
}

}  // namespace services
