#!/usr/bin/python3
"""A desktop-notification server for the tests, on the session bus the test runs in.

Usage: notification_server.py LOG
Each Notify call is written to LOG as one line of JSON (app, summary, body, actions, urgency,
timeout) and answered with the next id, so that a test reads exactly what the desktop got.
"""
import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
    <arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
  </method>
</interface></node>"""


class Server:
    def __init__(self, log_path):
        # Line-buffered, so that the test sees each notification as soon as it is answered.
        self.log = open(log_path, "a", buffering=1, encoding="utf-8")
        self.last_id = 0

    def notify(self, app, _replaces, _icon, summary, body, actions, hints, timeout):
        self.last_id += 1
        record = {"app": app, "summary": summary, "body": body, "actions": actions,
                  "urgency": hints.get("urgency"), "timeout": timeout}
        self.log.write(json.dumps(record) + "\n")
        return GLib.Variant("(u)", (self.last_id,))

    def on_call(self, _conn, _sender, _path, _iface, method, params, invocation):
        if method == "Notify":
            invocation.return_value(self.notify(*params.unpack()))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body", "actions"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("olvo-tests", "olvo", "1", "1.2")))
        else:
            invocation.return_value(None)

    def on_bus(self, conn, _name):
        info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
        conn.register_object("/org/freedesktop/Notifications", info, self.on_call, None, None)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: notification_server.py LOG")
    server = Server(sys.argv[1])
    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                     Gio.BusNameOwnerFlags.NONE, server.on_bus, None, None)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
