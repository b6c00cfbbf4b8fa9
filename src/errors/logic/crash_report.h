// The crash report: what the program sends about an exception that nothing caught.
#pragma once

#include <chrono>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// An exception as the crash reporter sees it; kind and value may each be missing.
struct ExcInfo {
  std::optional<std::string> type;     // the exception's class name
  std::optional<std::string> message;  // its message text
  std::string traceback;
};

// Describes `error`, with the calls of the current thread as its traceback.
ExcInfo exc_info_from(const std::exception_ptr& error);

// The key that carries the runtime's version banner.
inline constexpr std::string_view kRuntimeKey = "cpp_runtime";

struct ReportSource {
  std::string app_name;
  std::string app_version;
  std::string wx_version;  // empty: the toolkit could not tell
};

// The report without the user's fields, keys in the order the web service reads them.
nlohmann::ordered_json build_crash_report(const ReportSource& source, const ExcInfo& exc,
                                          std::string_view context,
                                          std::chrono::system_clock::time_point now);

// Adds the dialog's two fields, blanks at both ends removed.
void add_user_fields(nlohmann::ordered_json& report, std::string_view email,
                     std::string_view description);

// ISO 8601 in UTC with microseconds (left out when zero) and "+00:00".
std::string iso_utc(std::chrono::system_clock::time_point t);

std::string runtime_banner();
std::string platform_description();
std::string machine_name();

std::string strip_blanks(std::string_view text);

}  // namespace services
