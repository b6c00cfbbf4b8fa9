// Dates and clock times as the program reads them: English month names, local time, never the
// locale.
#pragma once

#include <string>

namespace text {

// "June 2, 1993 at 23:21:05": the local date and time of `t`, seconds since the Unix epoch (a
// fraction is dropped). Empty for a time the system cannot represent.
std::string nice_date(double t);

// "23:21:05": the local clock time of `t`, or of the present moment when `t` is 0.
std::string current_time(double t = 0);

}  // namespace text
