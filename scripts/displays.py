#!/usr/bin/env python3
"""displays.py COUNT SPEC_FILE COMMAND...: runs COMMAND with COUNT X servers (Xvfb) started for
it, and their numbers written to SPEC_FILE as a ctest resource file (resource "displays", one
slot each). ctest then lends each test that asks for a display one no other running test has, so
simulated keys never reach another test's window, and a test process no longer starts a server
of its own. The servers end with COMMAND, whose exit status this returns."""
import ctypes
import json
import os
import random
import signal
import socket
import subprocess
import sys

PR_SET_PDEATHSIG = 1


def end_with_parent():
    # The servers go when this script goes, even when it is killed.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def taken(n):
    """Whether display n is in use: its abstract socket is shared by every container on the
    machine's network, unlike /tmp and its lock files."""
    if os.path.exists(f"/tmp/.X{n}-lock"):
        return True
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        try:
            s.connect(f"\0/tmp/.X11-unix/X{n}")
            return True
        except OSError:
            return False


def start_server():
    for _ in range(10):
        n = random.randrange(1000, 31000)
        if taken(n):
            continue
        read, write = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", f":{n}", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=end_with_parent)
        os.close(write)
        with os.fdopen(read) as ready:
            number = ready.readline().strip()
        if number.isdigit():
            return server, number
        server.terminate()
        server.wait()
    sys.exit("displays.py: no X server would start")


def main():
    count, resources, command = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    servers = []
    try:
        for _ in range(max(count, 1)):
            servers.append(start_server())
        with open(resources, "w") as out:
            json.dump({"version": {"major": 1, "minor": 0},
                       "local": [{"displays": [{"id": n, "slots": 1} for _, n in servers]}]},
                      out)
        return subprocess.call(command)
    finally:
        for server, _ in servers:
            server.terminate()
        for server, _ in servers:
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
