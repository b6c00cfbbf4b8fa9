// The displays that the test command lends from test to test: the next test finds one as a new
// server starts, whatever the test before left on it.
#include <gtest/gtest.h>

#include <string>

#include "harness/display.h"
// After every other header: Xlib's macros (None, Bool, Status) would break them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
bool connection_lost = false;
void note_lost_connection(Display*, void*) { connection_lost = true; }
// GDK's handler ends the process at once; this one leaves the rest to the one above.
int keep_going(Display*) { return 0; }
}  // namespace

TEST(LentDisplay, ComesBackAsANewServerStartsWhateverTheTestBeforeLeft) {
  harness::PrivateDisplay server = harness::start_private_display();
  ASSERT_NE(server.pid, 0);
  struct Stop {
    pid_t pid;
    ~Stop() { harness::stop_private_display(pid); }
  } stop{server.pid};
  const std::string name = ":" + server.number;

  // The test before: still connected (a program it started and never ended), with a window that
  // has the focus, Shift and the first button held, Caps Lock on and the pointer in a corner.
  Display* before = XOpenDisplay(name.c_str());
  ASSERT_NE(before, nullptr);
  XSetIOErrorExitHandler(before, note_lost_connection, nullptr);
  Window root = DefaultRootWindow(before);
  Window window = XCreateSimpleWindow(before, root, 0, 0, 200, 100, 0, 0, 0);
  XMapWindow(before, window);
  XSync(before, False);
  XSetInputFocus(before, window, RevertToParent, CurrentTime);
  XTestFakeKeyEvent(before, XKeysymToKeycode(before, XK_Shift_L), True, CurrentTime);
  XTestFakeButtonEvent(before, 1, True, CurrentTime);
  XkbLockModifiers(before, XkbUseCoreKbd, LockMask, LockMask);
  XWarpPointer(before, None, root, 0, 0, 0, 0, 3, 4);
  XSync(before, False);

  ASSERT_TRUE(harness::restore_display(server.number));

  Display* next = XOpenDisplay(name.c_str());
  ASSERT_NE(next, nullptr);
  Window r = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(next, DefaultRootWindow(next), &r, &parent, &children, &count));
  if (children) XFree(children);
  EXPECT_EQ(count, 0u) << "a window of the test before is still on the display";

  char keys[32];
  XQueryKeymap(next, keys);
  for (int code = 0; code < 256; ++code)
    EXPECT_FALSE(keys[code / 8] & (1 << (code % 8))) << "key " << code << " is still held";

  Window child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  XQueryPointer(next, DefaultRootWindow(next), &r, &child, &x, &y, &wx, &wy, &mask);
  Screen* screen = DefaultScreenOfDisplay(next);
  EXPECT_EQ(x, WidthOfScreen(screen) / 2);
  EXPECT_EQ(y, HeightOfScreen(screen) / 2);
  EXPECT_EQ(mask & (Button1Mask | Button2Mask | Button3Mask | ShiftMask | LockMask), 0u);

  XkbStateRec state{};
  XkbGetState(next, XkbUseCoreKbd, &state);
  EXPECT_EQ(state.locked_mods, 0u);

  Window focus = 0;
  int revert = 0;
  XGetInputFocus(next, &focus, &revert);
  EXPECT_EQ(focus, static_cast<Window>(PointerRoot));
  XCloseDisplay(next);

  // The leftover client was cut off: its next request finds no server.
  auto gdk_handler = XSetIOErrorHandler(keep_going);
  XNoOp(before);
  XSync(before, False);
  XSetIOErrorHandler(gdk_handler);
  EXPECT_TRUE(connection_lost);
}
