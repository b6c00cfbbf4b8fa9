// A caught failure described without windows: its kind, the reply it carries and its traceback.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "reddit/error.h"

namespace services {

struct Failure {
  // The Reddit client's exact kind; empty for every other failure (the program's own code).
  std::optional<reddit::ErrorKind> kind;
  std::string type_name;  // "NotFound", "std::runtime_error"; "Unknown" when nothing is known
  bool has_type = false;  // false when the failure's type could not be told at all
  bool has_reply = false;
  long status = 0;
  std::string reason;   // the reply's reason phrase
  std::string message;  // the client's message text; the explainer shows only some kinds
  std::string refusal;  // why Reddit's reply says it refused (its explanation, else its reason)
  std::string what;     // the failure's own description, empty when it has none
  std::string traceback;
};

// The calls that led here, outermost first, one line each; `skip` leaves out the innermost
// frames (the capturing code itself).
std::vector<std::string> capture_stack(int skip = 1);

// The traceback text: a heading, the given frames and the last line with kind and description.
std::string traceback_text(const std::vector<std::string>& frames, const std::string& type_name,
                           const std::string& what);

// Describes a failure; the traceback holds `frames` (normally capture_stack() where it was
// caught). A null pointer gives a failure of unknown type without message.
Failure describe_failure(const std::exception_ptr& error, const std::vector<std::string>& frames);
Failure describe_failure(const std::exception& error, const std::vector<std::string>& frames);

// The name of a C++ type as written in the source.
std::string demangle(const char* mangled);

}  // namespace services
