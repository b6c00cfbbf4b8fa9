/*
 * Turns epoch seconds into local date and clock text; both public functions go through local_time,
 * whose empty result becomes an empty string.
 */
#include "text/dates.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

namespace text {
namespace {

constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

std::optional<std::tm> local_time(double t) {
  if (!std::isfinite(t)) return std::nullopt;
  // Rounds down, not towards zero, so times before the epoch keep to the right second: -0.5
  // becomes -1, the last second of 1969 in UTC.
  double whole = std::floor(t);
  // Beyond this a time_t overflows or the year no longer fits in a tm.
  if (std::fabs(whole) > 1e15) return std::nullopt;
  // The checks above come first because converting a double outside time_t's range is undefined.
  std::time_t seconds = static_cast<std::time_t>(whole);
  std::tm parts{};
  if (localtime_r(&seconds, &parts) == nullptr) return std::nullopt;
  return parts;
}

std::string clock_of(const std::tm& parts) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
  return buffer;
}

}  // namespace

std::string nice_date(double t) {
  std::optional<std::tm> parts = local_time(t);
  if (!parts || parts->tm_mon < 0 || parts->tm_mon > 11) return {};
  std::string out = kMonths[parts->tm_mon];
  out += ' ';
  out += std::to_string(parts->tm_mday);
  out += ", ";
  // The long long constant widens the sum, which could overflow an int for far-off years.
  out += std::to_string(parts->tm_year + 1900LL);
  out += " at ";
  out += clock_of(*parts);
  return out;
}

std::string current_time(double t) {
  // Zero stands for now, so the epoch itself cannot be asked for.
  if (t == 0) t = static_cast<double>(std::time(nullptr));
  std::optional<std::tm> parts = local_time(t);
  return parts ? clock_of(*parts) : std::string();
}

}  // namespace text
