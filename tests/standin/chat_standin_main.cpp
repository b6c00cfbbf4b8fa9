// olvo-chat-standin: runs the stand-in chat service until interrupted, for trying the chat.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "standin/chat/chat_peer.h"

namespace {
// The handler does nothing but set this flag, because little else is allowed inside a signal
// handler. The loop in main polls it.
volatile std::sig_atomic_t stop = 0;
void on_signal(int) { stop = 1; }

void usage() {
  std::cout << "usage: olvo-chat-standin [--port N] [--fixture FILE]\n"
               "  Serves the stand-in chat service on 127.0.0.1 and prints its chat_url and the\n"
               "  user to sign in as (the password is \"demo\").\n";
}
}  // namespace

// Exits with 0 after a signal or --help, 1 when an exception is caught, and 2 for other arguments,
// which include an option given last without its value.
int main(int argc, char** argv) {
  int port = 0;
  std::string fixture = standin::ChatPeer::default_fixture();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      // Text that is not a number gives 0, which asks the peer for a free port.
      port = std::atoi(argv[++i]);
    } else if (a == "--fixture" && i + 1 < argc) {
      fixture = argv[++i];
    } else {
      usage();
      return a == "--help" ? 0 : 2;
    }
  }
  try {
    standin::ChatPeer peer(fixture, port);
    std::cout << "chat_url " << peer.chat_url() << "\n"
              << "user olvo_tester\n"
              << std::flush;
    // Leaving the loop, at most about 200 ms after a signal, ends the try block and so destroys
    // the peer.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } catch (const std::exception& e) {
    std::cerr << "olvo-chat-standin: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
