#!/usr/bin/python3
"""Prints the accessibility (AT-SPI) tree of the running application named argv[1], one
object per line: indent, role, "name", [states], text='...', description='...' and
labelled_by='...' (when it has them). Other applications may come and go on the bus meanwhile (tests run side by side); they
are skipped."""
import sys
import time

import pyatspi

STATES = ("focused", "selected", "focusable", "expanded", "expandable", "editable",
          "multi_line", "read_only")


def line(obj, depth):
    role, name = obj.getRoleName(), obj.name
    try:
        states = [pyatspi.stateToString(s) for s in obj.getState().getStates()]
    except Exception:
        states = []
    shown = [s for s in states if s in STATES]
    text = ""
    try:
        t = obj.queryText()
        text = " text=%r" % t.getText(0, min(t.characterCount, 200))
    except Exception:
        pass
    description = ""
    try:
        if obj.description:
            description = " description=%r" % obj.description
    except Exception:
        pass
    # The screen reader reads a control by the label that labels it before its own name.
    labels = ""
    try:
        for relation in obj.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                labels += " labelled_by=%r" % ", ".join(
                    relation.getTarget(i).name for i in range(relation.getNTargets()))
    except Exception:
        pass
    return "%s%s \"%s\" %s%s%s%s" % ("  " * depth, role, name, shown, text, description,
                                      labels)


def walk(obj, depth, out):
    out.append(line(obj, depth))
    for i in range(min(obj.childCount, 500)):
        try:
            walk(obj.getChildAtIndex(i), depth + 1, out)
        except Exception as e:  # an object may vanish while it is read
            out.append("%s<gone: %s>" % ("  " * (depth + 1), e))


def find(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        except Exception:
            continue
    return None


def main():
    name = sys.argv[1]
    for _ in range(100):
        app = find(name)
        if app is not None:
            out = []
            walk(app, 0, out)
            print("\n".join(out))
            return 0
        time.sleep(0.1)
    print("no application named %r on the accessibility bus" % name)
    return 1


if __name__ == "__main__":
    sys.exit(main())
