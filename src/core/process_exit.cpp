#include "core/process_exit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
std::function<void(int)>& ending() {
  static std::function<void(int)> fn;
  return fn;
}
}  // namespace

void end_process(int status) {
  if (ending()) return ending()(status);
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

void set_end_process(std::function<void(int)> fn) { ending() = std::move(fn); }
