#!/usr/bin/python3
"""Drives a running application over the accessibility bus as a screen reader user would:

    a11y_act.py APP activate TEXT    activates the list or tree row whose text is TEXT
    a11y_act.py APP activate --containing TEXT   ... the first row whose text contains TEXT
                                     (rows of the screen shown before those of a hidden one)
    a11y_act.py APP press NAME       presses the button named NAME
    a11y_act.py APP press --last NAME   ... the last one of that name (a dialog's, when the
                                     window under it has a button of the same name)
    a11y_act.py APP do ROLE NAME ACTION  runs the accessible action ACTION ("activate",
                                     "click", "toggle") of the object of role ROLE ("table
                                     cell", "push button", "check box") named NAME
    a11y_act.py APP settext NAME TEXT    replaces the text of the editable field named NAME
    a11y_act.py APP focus NAME       moves the keyboard focus to the control named NAME
    a11y_act.py APP keys KEY...      types keys through the X server ("ctrl+Down", "shift+Tab")
    a11y_act.py APP wait NAME [STATE...] [role:ROLE]  waits for an object named NAME with those
                                     states (and that role: "role:alert")
    a11y_act.py APP focused          prints the objects that have the keyboard focus (a list
                                     and its current row)
    a11y_act.py APP extents NAME     prints "x y width height" of the object named NAME on the
                                     screen ("role:frame": the first object of that role)
    a11y_act.py APP claims ROW UNTIL [STATE...]  activates the row containing ROW, then prints
                                     every focus the application's objects claim ("focused" or
                                     "active" turned on, a new active descendant), one a line,
                                     until an object named UNTIL has those states, and for half
                                     a second more
    a11y_act.py APP outside WIDTH HEIGHT  prints every control shown (windows, dialogs, their
                                     controls and column headers; not the rows, which a list
                                     scrolls) that does not lie whole inside a screen of that
                                     size, with its extents; ends with 1 when there is one

Each command waits for what it needs (the row, the button, the control) until its deadline
(--deadline SECONDS before the command, 20 by default), polling the bus; it prints the line of
the object it acted on (as a11y_tree.py prints it) and ends with 0, or says what it missed and
ends with 1. Keys go to the X server of $DISPLAY through the XTest extension, to whatever
window has the input focus there; the test owns that server, so nothing else types into it."""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from a11y_tree import find, line  # noqa: E402

ROW_ROLES = ("table cell", "tree item", "list item")
MAX_OBJECTS = 20000


def objects(root):
    """Every object under root, parents first; objects that vanish meanwhile are skipped."""
    stack, seen = [root], 0
    while stack and seen < MAX_OBJECTS:
        obj = stack.pop()
        seen += 1
        yield obj
        try:
            count = min(obj.childCount, 2000)
            stack.extend(obj.getChildAtIndex(i) for i in reversed(range(count)))
        except Exception:
            continue


def states(obj):
    try:
        return {pyatspi.stateToString(s) for s in obj.getState().getStates()}
    except Exception:
        return set()


def first(app, test):
    for obj in objects(app):
        try:
            if obj is not None and test(obj):
                return obj
        except Exception:
            continue
    return None


def first_shown(app, test):
    """The first object that passes test and is showing; else the first that passes test (a
    row scrolled out of its list's view is not showing either). A screen hidden under the
    one shown keeps its rows on the bus: they come after the rows shown."""
    hidden = None
    for obj in objects(app):
        try:
            if obj is not None and test(obj):
                if "showing" in states(obj):
                    return obj
                if hidden is None:
                    hidden = obj
        except Exception:
            continue
    return hidden


def last(app, test):
    found = None
    for obj in objects(app):
        try:
            if obj is not None and test(obj):
                found = obj
        except Exception:
            continue
    return found


def poll(app_name, test, deadline, pick=first):
    """The first (or, with pick=last, the last) object of the application that passes test,
    waiting for one until deadline."""
    while True:
        app = find(app_name)
        found = pick(app, test) if app is not None else None
        if found is not None or time.monotonic() >= deadline:
            return found
        time.sleep(0.05)


def do_action(obj, wanted):
    action = obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for name in wanted:
        if name in names:
            try:
                return action.doAction(names.index(name))
            except Exception as e:
                # The program answers once the action's handler returns; a handler that opens a
                # modal box or signs in takes longer than the bus waits. The action was taken:
                # what it led to is for the next command to wait for.
                if "imeout" in str(e) or "NoReply" in str(e):
                    return True
                raise
    raise RuntimeError("no action %s among %s" % (wanted, names))


def is_row(text, containing=False):
    def test(o):
        return (text in o.name if containing else o.name == text) and o.getRoleName() in ROW_ROLES
    return test


def is_button(name):
    return lambda o: o.name == name and o.getRoleName() in ("push button", "toggle button")


def is_object(role, name):
    return lambda o: o.name == name and o.getRoleName() == role


def is_field(name):
    return lambda o: o.name == name and "editable" in states(o)


def is_control(name):
    # A data view's name is on both its scrolled window and its table: the focusable one counts.
    return lambda o: o.name == name and "focusable" in states(o)


# ---- keys ---------------------------------------------------------------------------------

MODIFIERS = {"ctrl": "Control_L", "control": "Control_L", "shift": "Shift_L", "alt": "Alt_L",
             "super": "Super_L"}
ALIASES = {"enter": "Return", "esc": "Escape", "pagedown": "Next", "pageup": "Prior",
           "del": "Delete", "space": "space"}


class Keyboard:
    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display %r" % os.environ.get("DISPLAY"))

    def code(self, name):
        name = ALIASES.get(name.lower(), name)
        keysym = self.x.XStringToKeysym(name.encode())
        code = self.x.XKeysymToKeycode(self.display, keysym) if keysym else 0
        if not code:
            raise RuntimeError("no key %r on this keyboard" % name)
        return code

    def press(self, chord):
        """One chord such as "ctrl+shift+Tab": modifiers down, the key, modifiers up."""
        parts = chord.split("+") if chord != "+" else ["plus"]
        *mods, key = parts
        codes = [self.code(MODIFIERS.get(m.lower(), m)) for m in mods] + [self.code(key)]
        for c in codes:
            self.xtst.XTestFakeKeyEvent(self.display, c, 1, 0)
        for c in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, c, 0, 0)
        self.x.XSync(self.display, 0)

    def close(self):
        self.x.XCloseDisplay(self.display)


# ---- what the screen shows ---------------------------------------------------------------

def outside(app_name, width, height, deadline):
    app = poll(app_name, lambda o: o.getRoleName() in ("frame", "dialog", "alert"), deadline)
    if app is None:
        print("no window of %r before the deadline" % app_name)
        return 1
    app = find(app_name)
    out = []
    for obj in objects(app):
        try:
            if obj is app or obj.getRoleName() in ROW_ROLES or "showing" not in states(obj):
                continue
            box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:
            continue
        if box.width <= 0 or box.height <= 0:
            continue
        if box.x < 0 or box.y < 0 or box.x + box.width > width or box.y + box.height > height:
            out.append("%s at %d %d, %d x %d" % (line(obj, 0), box.x, box.y, box.width,
                                                 box.height))
    print("\n".join(out))
    return 1 if out else 0


# ---- focus claims ------------------------------------------------------------------------

def claims(app_name, row, until, wanted, deadline):
    """What a screen reader hears claim the focus from the activation of `row` on: a state
    "focused" or "active" turned on, or an active descendant named. Ends once the object named
    `until` has the states `wanted`, after half a second more for what follows it."""
    from gi.repository import GLib

    def describe(obj):
        try:
            return '%s "%s"' % (obj.getRoleName(), obj.name)
        except Exception as e:
            return "<gone: %s>" % e

    def on_event(event):
        try:
            if event.source.getApplication().name != app_name:
                return
        except Exception:
            return
        if event.type.startswith("object:state-changed:") and not event.detail1:
            return
        text = "%s %s" % (event.type, describe(event.source))
        if event.type.startswith("object:active-descendant-changed") and event.any_data:
            text += " -> " + describe(event.any_data)
        print(text, flush=True)

    types = ("object:state-changed:focused", "object:state-changed:active",
             "object:active-descendant-changed")
    for t in types:
        pyatspi.Registry.registerEventListener(on_event, t)
    target = poll(app_name, is_row(row, True), deadline, first_shown)
    if target is None:
        print("no row containing %r in %r before the deadline" % (row, app_name))
        return 1
    outcome = {"status": 1}

    def stop():
        pyatspi.Registry.stop()
        return False

    def check():
        # Asked afresh by a process of its own: this one's cache of the objects' names and
        # states follows only the events it listens to.
        waited = subprocess.run([sys.executable, os.path.abspath(__file__), "--deadline", "0",
                                 app_name, "wait", until] + sorted(wanted),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if waited.returncode == 0:
            outcome["status"] = 0
            GLib.timeout_add(500, stop)
            return False
        if time.monotonic() >= deadline:
            print("no object %r with %s before the deadline" % (until, sorted(wanted)))
            return stop()
        return True

    def act():
        do_action(target, ("activate",))
        GLib.timeout_add(100, check)
        return False

    GLib.idle_add(act)
    pyatspi.Registry.start()
    for t in types:
        pyatspi.Registry.deregisterEventListener(on_event, t)
    return outcome["status"]


# ---- commands -----------------------------------------------------------------------------

def main(argv):
    deadline_s = 20.0
    if len(argv) > 2 and argv[1] == "--deadline":
        deadline_s = float(argv[2])
        argv = argv[:1] + argv[3:]
    if len(argv) < 3:
        print(__doc__)
        return 2
    app_name, command, args = argv[1], argv[2], argv[3:]
    deadline = time.monotonic() + deadline_s

    if command == "keys":
        keyboard = Keyboard()
        try:
            for chord in args:
                keyboard.press(chord)
        finally:
            keyboard.close()
        print("typed %s" % " ".join(args))
        return 0

    if command == "claims":
        if len(args) < 2:
            print("claims needs a row and the name of the object to wait for")
            return 2
        return claims(app_name, args[0], args[1], set(args[2:]), deadline)

    if command == "outside":
        return outside(app_name, int(args[0]), int(args[1]), deadline)

    if command == "focused":
        # The focused control and, in a list or tree, its focused row.
        while True:
            app = find(app_name)
            found = [o for o in objects(app) if "focused" in states(o)] if app else []
            if found or time.monotonic() >= deadline:
                break
            time.sleep(0.05)
        if not found:
            print("nothing has the focus")
            return 1
        print("\n".join(line(o, 0) for o in found))
        return 0

    containing = command == "activate" and args[:1] == ["--containing"]
    if containing:
        args = args[1:]
    if not args:
        print("%s needs a name" % command)
        return 2
    text = args[0]
    if command == "activate":
        obj, what = poll(app_name, is_row(text, containing), deadline, first_shown), "row"
    elif command == "press":
        pick = last if text == "--last" and len(args) > 1 else first
        if pick is last:
            text = args[1]
        obj, what = poll(app_name, is_button(text), deadline, pick), "button"
    elif command == "focus":
        obj, what = poll(app_name, is_control(text), deadline), "control"
    elif command == "do":
        if len(args) != 3:
            print("do needs a role, a name and an action")
            return 2
        obj, what = poll(app_name, is_object(args[0], args[1]), deadline), args[0]
        text = args[1]
    elif command == "settext":
        if len(args) != 2:
            print("settext needs a field name and a text")
            return 2
        obj, what = poll(app_name, is_field(text), deadline), "editable field"
    elif command == "extents":
        if text.startswith("role:"):
            test = lambda o: o.getRoleName() == text[5:]  # noqa: E731
        else:
            test = lambda o: o.name == text  # noqa: E731
        obj = poll(app_name, test, deadline)
        if obj is None:
            print("no object %r in %r before the deadline" % (text, app_name))
            return 1
        box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print("%d %d %d %d" % (box.x, box.y, box.width, box.height))
        return 0
    elif command == "wait":
        roles = {a[5:] for a in args[1:] if a.startswith("role:")}
        wanted = {a for a in args[1:] if not a.startswith("role:")}
        obj, what = poll(app_name, lambda o: o.name == text and wanted <= states(o) and
                         (not roles or o.getRoleName() in roles), deadline), "object"
    else:
        print("unknown command %r" % command)
        return 2
    if obj is None:
        print("no %s %r in %r before the deadline" % (what, text, app_name))
        return 1
    shown = line(obj, 0)
    if command == "activate":
        do_action(obj, ("activate",))
    elif command == "press":
        do_action(obj, ("click", "press"))
    elif command == "do":
        do_action(obj, (args[2],))
    elif command == "settext":
        if not obj.queryEditableText().setTextContents(args[1]):
            print("the text of %s was not replaced" % shown)
            return 1
    elif command == "focus":
        if not obj.queryComponent().grabFocus():
            print("the focus did not move to %s" % shown)
            return 1
    print(shown)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
