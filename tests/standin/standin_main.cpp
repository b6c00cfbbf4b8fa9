// olvo-standin: runs the stand-in Reddit until interrupted, so the program can be tried by hand.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "accounts/logic/account_files.h"
#include "accounts/logic/record.h"
#include "core/g.h"
#include "standin/server.h"

namespace {
// The handler only sets this flag, of a type a signal handler may write. The loop in main polls
// it, so the server is torn down by its destructor on the main thread and not inside the handler.
volatile std::sig_atomic_t stop = 0;
void on_signal(int) { stop = 1; }

void usage() {
  std::cout << "usage: olvo-standin [--port N] [--world FILE] [--refresh-token-file FILE]\n"
               "                    [--account-folder DIR] [--rate-limit PATH]...\n"
               "  Serves the stand-in Reddit on 127.0.0.1. Prints its web and API roots, the\n"
               "  client id and secret to configure, and writes a ready refresh token to FILE.\n"
               "  With --account-folder it also writes the world user's account file there,\n"
               "  with default settings, and names it in autologin.dat. Each --rate-limit PATH\n"
               "  (\"api/v1/me\", \"r/blind/hot\") answers as Reddit does when asked too often.\n";
}

// A signed-in account as adding it through the program would leave it.
void write_ready_account(const std::string& folder, const std::string& user,
                         const std::string& token) {
  std::filesystem::create_directories(folder);
  G settings;
  settings.refresh = accounts::compress_token(token);
  // The same name picks the account file and is written to the autologin file, so the two have to
  // come from one call.
  std::string name = accounts::account_name(user);
  accounts::write_account_file(accounts::account_file(folder, name), accounts::make_record(settings));
  std::ofstream(std::filesystem::path(folder) / std::string(accounts::kAutologinFile)) << name;
}
}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  std::string world = standin::Server::default_world_file();
  std::string token_file;
  std::string account_folder;
  std::vector<std::string> rate_limited;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A flag counts only when a value follows it, so "--port" as the last argument falls through
    // to the usage text and exit code 2.
    if (a == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (a == "--world" && i + 1 < argc) {
      world = argv[++i];
    } else if (a == "--account-folder" && i + 1 < argc) {
      account_folder = argv[++i];
    } else if (a == "--rate-limit" && i + 1 < argc) {
      rate_limited.push_back(argv[++i]);
    } else if (a == "--refresh-token-file" && i + 1 < argc) {
      token_file = argv[++i];
    } else {
      usage();
      return a == "--help" ? 0 : 2;
    }
  }
  try {
    standin::Server server(world, port);
    // The refusals are set before the roots are printed, so a client that waits for the output
    // meets them from its first request.
    for (const auto& path : rate_limited) server.rate_limit("*", path);
    std::string token = server.issue_refresh_token();
    if (!token_file.empty()) {
      std::ofstream out(token_file, std::ios::trunc);
      out << token;
    }
    // The lambda returns a copy of the name, so it can be used after the server's lock is
    // released.
    std::string user = server.with_world([](auto& w) { return w.user(); });
    if (!account_folder.empty()) write_ready_account(account_folder, user, token);
    // Printed and flushed only after the token and account files are closed, so a script that
    // waits for these lines can read both files at once.
    std::cout << "web_root " << server.web_root() << "\n"
              << "api_root " << server.api_root() << "\n"
              << "client_id " << standin::Server::kClientId << "\n"
              << "client_secret " << standin::Server::kClientSecret << "\n"
              << "redirect_uri " << standin::Server::kRedirectUri << "\n"
              << "user " << user << "\n"
              << std::flush;
    // Before this point an interrupt takes its default action. From here on it is noticed at the
    // next 200 ms poll.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } catch (const std::exception& e) {
    std::cerr << "olvo-standin: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
