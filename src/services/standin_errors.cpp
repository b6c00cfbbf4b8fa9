// Stand-in for the error log's client until the error explainer lands: prints what it would send.
#include <iostream>
#include <optional>
#include <string>

void send_error(const std::optional<std::string>& e) {
  std::cerr << "error log (not sent): " << e.value_or("") << '\n';
}
