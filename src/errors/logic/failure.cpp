/*
 * Turns a caught exception into a Failure record. The exception_ptr overload of describe_failure
 * rethrows to learn the type and passes a std::exception on to the other overload, which copies
 * the reply details when the error came from the Reddit client. Both finish by building the
 * traceback from the frames the caller passes in, so the stack has to be captured beforehand with
 * capture_stack.
 */
#include "errors/logic/failure.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "reddit/refusal.h"

namespace services {

// A null name gives an empty string, and a name that cannot be demangled comes back unchanged.
std::string demangle(const char* mangled) {
  if (!mangled) return {};
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> out(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

namespace {

// backtrace_symbols gives "module(mangled+0x1f) [0x55d0]"; the function name reads better
// demangled, the rest is kept as the location.
std::string readable_frame(const char* raw) {
  std::string line(raw);
  auto open = line.find('(');
  // The search starts at the parenthesis so that a plus sign in the module's path is not taken for
  // the offset.
  auto plus = line.find('+', open == std::string::npos ? 0 : open);
  auto close = line.find(')', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return line;
  std::string module = line.substr(0, open);
  std::string function;
  std::string offset;
  if (plus != std::string::npos && plus < close) {
    function = demangle(line.substr(open + 1, plus - open - 1).c_str());
    offset = line.substr(plus, close - plus);
  } else {
    function = line.substr(open + 1, close - open - 1);
  }
  auto slash = module.rfind('/');
  if (slash != std::string::npos) module = module.substr(slash + 1);
  // "/opt/app(_Z3runv+0x1f) [0x55d0]" becomes "run() in app(+0x1f)"; with no symbol before the
  // plus it is just "app(+0x1f)".
  if (function.empty()) return module + "(" + offset + ")";
  return function + " in " + module + "(" + offset + ")";
}

}  // namespace

std::vector<std::string> capture_stack(int skip) {
  void* addresses[64];
  int n = backtrace(addresses, 64);
  // The strings live inside the one block that backtrace_symbols allocates, so only the outer
  // pointer is freed.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(addresses, n), std::free);
  std::vector<std::string> frames;
  if (!symbols) return frames;
  // Outermost call first, as a traceback reads.
  for (int i = n - 1; i >= skip && i >= 0; --i) frames.push_back(readable_frame(symbols.get()[i]));
  return frames;
}

std::string traceback_text(const std::vector<std::string>& frames, const std::string& type_name,
                           const std::string& what) {
  std::string out = "Traceback (most recent call last):\n";
  for (const auto& f : frames) out += "  " + f + "\n";
  // Keeps the type from appearing twice: for "NotFound", the description "NotFound: gone" stays as
  // it is, while "gone" becomes "NotFound: gone".
  if (what.rfind(type_name + ":", 0) == 0 || what == type_name)
    out += what;
  else if (what.empty())
    out += type_name;
  else
    out += type_name + ": " + what;
  return out;
}

Failure describe_failure(const std::exception& error, const std::vector<std::string>& frames) {
  Failure f;
  f.has_type = true;
  if (const auto* e = dynamic_cast<const reddit::ApiError*>(&error)) {
    f.kind = e->kind();
    f.type_name = std::string(e->kind_name());
    f.has_reply = e->has_reply();
    f.status = e->status();
    f.reason = e->reason();
    f.message = e->message();
    const reddit::Refusal refused = reddit::refusal_of(*e);
    f.refusal = refused.explanation.empty() ? refused.reason : refused.explanation;
  } else {
    f.type_name = demangle(typeid(error).name());
  }
  f.what = error.what();
  // Needs type_name and what already filled in, as they form the last line.
  f.traceback = traceback_text(frames, f.type_name, f.what);
  return f;
}

Failure describe_failure(const std::exception_ptr& error, const std::vector<std::string>& frames) {
  Failure f;
  f.type_name = "Unknown";
  if (error) {
    f.has_type = true;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return describe_failure(e, frames);
    } catch (const std::string& s) {
      f.type_name = "std::string";
      f.what = s;
    } catch (const char* s) {
      f.type_name = "const char*";
      // Building a std::string from a null pointer is undefined, so a thrown null becomes an empty
      // description.
      f.what = s ? s : "";
    } catch (...) {
      // Only inside a handler is there a current exception to ask; a thrown int is named "int"
      // this way.
      const std::type_info* type = abi::__cxa_current_exception_type();
      if (type) f.type_name = demangle(type->name());
    }
  }
  f.traceback = traceback_text(frames, f.type_name, f.what);
  return f;
}

}  // namespace services
