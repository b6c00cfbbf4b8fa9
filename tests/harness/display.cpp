// Where a test process draws: a display lent by the test command, or an X server of its own.
#include "display.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <utility>

namespace {
// Whether an X server already answers on display `n`'s abstract socket. Those sockets are
// shared by every container on the machine's network, unlike /tmp and its lock files, so a
// free lock file alone does not make a number free.
bool display_taken(int n) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  int len = std::snprintf(addr.sun_path + 1, sizeof addr.sun_path - 1, "/tmp/.X11-unix/X%d", n);
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return true;
  bool taken = connect(s, reinterpret_cast<sockaddr*>(&addr),
                       static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + len)) == 0;
  close(s);
  std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
  return taken || access(lock.c_str(), F_OK) == 0;
}

// Starts Xvfb on display `n`; returns its pid and the number it reports once ready, or pid 0.
std::pair<pid_t, std::string> spawn_xvfb(int n) {
  int fds[2];
  if (pipe(fds) != 0) return {0, ""};
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  pid_t pid = fork();  // still single-threaded here
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server ends with this process, even on a crash
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::string display = ":" + std::to_string(n);
    std::string fd = std::to_string(fds[1]);
    // -noreset: without it the server resets when its first client leaves, and refuses
    // connections meanwhile.
    execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
           "1280x1024x24", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  return {pid, number};
}

// Whether the X server of `number` takes connections on its local socket.
bool display_answers(const std::string& number) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "/tmp/.X11-unix/X%s", number.c_str());
  for (int i = 0; i < 100; ++i) {
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool ok = s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (s >= 0) close(s);
    if (ok) return true;
    usleep(20000);
  }
  return false;
}

// Killing the clients of several windows meets the same client more than once; the errors for
// the ones already gone mean nothing.
int ignore_error(Display*, XErrorEvent*) { return 0; }

// The display number that ctest lent this process from the test command's resource file
// ("displays" entries whose ids are display numbers), or "".
std::string lent_display() {
  const char* count = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
  if (!count || std::atoi(count) < 1) return "";
  const char* type = std::getenv("CTEST_RESOURCE_GROUP_0");
  const char* given = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
  if (!type || std::string(type) != "displays" || !given) return "";
  // "id:1234,slots:1"
  std::string s = given;
  if (s.rfind("id:", 0) != 0) return "";
  std::string id = s.substr(3, s.find(',') - 3);
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return "";
  return id;
}

}  // namespace

namespace harness {

// A lent display comes as the test before left it. Its windows went with their process, but not
// what the X server keeps for the whole display: a key or button still held by a test that
// crashed in the middle of a simulated press, a locked Caps Lock, the pointer where the last test
// moved it (with no window manager, keys go to the window under the pointer), the focus, and any
// client still connected, such as a program a killed test had started.
bool restore_display(const std::string& number) {
  Display* dpy = XOpenDisplay((":" + number).c_str());
  if (!dpy) return false;
  auto previous = XSetErrorHandler(ignore_error);
  Window root = DefaultRootWindow(dpy);
  Window parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(dpy, root, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) XKillClient(dpy, children[i]);
    if (children) XFree(children);
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
    char keys[32];
    XQueryKeymap(dpy, keys);
    for (int code = 8; code < 256; ++code)
      if (keys[code / 8] & (1 << (code % 8)))
        XTestFakeKeyEvent(dpy, static_cast<unsigned>(code), False, CurrentTime);
    Window r, c;
    int rx, ry, wx, wy;
    unsigned int mask = 0;
    XQueryPointer(dpy, root, &r, &c, &rx, &ry, &wx, &wy, &mask);
    const unsigned int buttons[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask,
                                    Button5Mask};
    for (unsigned int b = 0; b < 5; ++b)
      if (mask & buttons[b]) XTestFakeButtonEvent(dpy, b + 1, False, CurrentTime);
  }
  XkbLockModifiers(dpy, XkbUseCoreKbd, 0xff, 0);
  XkbLockGroup(dpy, XkbUseCoreKbd, 0);
  Screen* screen = DefaultScreenOfDisplay(dpy);
  XWarpPointer(dpy, None, root, 0, 0, 0, 0, WidthOfScreen(screen) / 2, HeightOfScreen(screen) / 2);
  XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(dpy, False);
  XCloseDisplay(dpy);
  XSetErrorHandler(previous);
  return true;
}

bool window_manager_running() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return false;
  // Every window manager holds the screen's WM_Sn selection while it runs.
  const std::string selection = "WM_S" + std::to_string(DefaultScreen(dpy));
  const bool running = XGetSelectionOwner(dpy, XInternAtom(dpy, selection.c_str(), False)) != 0;
  XCloseDisplay(dpy);
  return running;
}

PrivateDisplay start_private_display() {
  // Many servers start at once on a busy machine: a random number far from the usual ones,
  // and another one when it is taken or its server does not answer.
  std::mt19937 random(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(time(nullptr)));
  for (int attempt = 0; attempt < 10; ++attempt) {
    int n = 1000 + static_cast<int>(random() % 30000);
    if (display_taken(n)) continue;
    auto [pid, number] = spawn_xvfb(n);
    if (pid > 0 && !number.empty() && display_answers(number)) return {pid, number};
    std::fprintf(stderr, "Xvfb %s did not answer (attempt %d)\n", number.c_str(), attempt + 1);
    stop_private_display(pid);
  }
  return {};
}

pid_t choose_display() {
  std::string lent = lent_display();
  // What this process starts (the program, or itself in a session of its own) must not take the
  // lent display for one of its own.
  unsetenv("CTEST_RESOURCE_GROUP_COUNT");
  if (!lent.empty()) {
    if (restore_display(lent)) {
      setenv("DISPLAY", (":" + lent).c_str(), 1);
      return 0;
    }
    std::fprintf(stderr, "the lent display :%s does not answer; starting one\n", lent.c_str());
  }
  // Simulated keys go to whatever window has the focus on a display, so tests running side by
  // side must not share one.
  const char* own = std::getenv("OLVO_OWN_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  bool want = !lent.empty() || (own ? std::string(own) == "1" : !(display && *display));
  if (!want) return 0;
  PrivateDisplay mine = start_private_display();
  if (mine.pid == 0) {
    std::fprintf(stderr, "no private X server; using DISPLAY as it is\n");
    return 0;
  }
  setenv("DISPLAY", (":" + mine.number).c_str(), 1);
  return mine.pid;
}

void stop_private_display(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace harness
