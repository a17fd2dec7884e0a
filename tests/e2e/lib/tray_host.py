#!/usr/bin/python3
"""A notification-area host for the end-to-end tests, on the test's own session bus.

  tray_host.py serve STATE       owns org.kde.StatusNotifierWatcher and appends one line per
                                 registered item to STATE ("ready" first, then
                                 "item BUS PATH"); runs until it is ended
  tray_host.py activate STATE    a left click on the latest item (its Activate method)
  tray_host.py menu STATE LABEL  clicks the item's menu entry with that label (dbusmenu)

Debian's /usr/bin/python3 has GObject introspection; the python3 on PATH may not.
"""
import sys

from gi.repository import Gio, GLib

WATCHER = """
<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>
"""


def serve(state):
    items = []
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(connection, sender, path, interface, method, args, invocation):
        if method == "RegisterStatusNotifierItem":
            service = args.unpack()[0]
            # An item names itself by object path (on the caller's connection) or bus name.
            if service.startswith("/"):
                bus_name, item_path = sender, service
            else:
                bus_name, item_path = service, "/StatusNotifierItem"
            items.append(bus_name + item_path)
            with open(state, "a") as out:
                out.write("item %s %s\n" % (bus_name, item_path))
            connection.emit_signal(None, path, interface, "StatusNotifierItemRegistered",
                                   GLib.Variant("(s)", (bus_name + item_path,)))
        invocation.return_value(None)

    def get(connection, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", items)
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)

    info = Gio.DBusNodeInfo.new_for_xml(WATCHER).interfaces[0]
    bus.register_object("/StatusNotifierWatcher", info, call, get, None)

    def owned(*_):
        with open(state, "a") as out:
            out.write("ready\n")

    def lost(*_):
        sys.exit("tray_host.py: org.kde.StatusNotifierWatcher is taken")

    Gio.bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher",
                                   Gio.BusNameOwnerFlags.NONE, owned, lost)
    GLib.MainLoop().run()


def latest_item(state):
    with open(state) as lines:
        items = [line.split() for line in lines if line.startswith("item ")]
    if not items:
        sys.exit("tray_host.py: no item registered")
    return items[-1][1], items[-1][2]


def item_call(bus, bus_name, path, interface, method, args):
    return bus.call_sync(bus_name, path, interface, method, args, None,
                         Gio.DBusCallFlags.NONE, 5000, None)


def activate(state):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus_name, path = latest_item(state)
    item_call(bus, bus_name, path, "org.kde.StatusNotifierItem", "Activate",
              GLib.Variant("(ii)", (0, 0)))


def find_entry(layout, label):
    entry_id, properties, children = layout
    if properties.get("label", "").replace("_", "") == label:
        return entry_id
    for child in children:
        found = find_entry(child, label)
        if found is not None:
            return found
    return None


def menu(state, label):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus_name, path = latest_item(state)
    menu_path = item_call(bus, bus_name, path, "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "Menu")))
    menu_path = menu_path.unpack()[0]
    layout = item_call(bus, bus_name, menu_path, "com.canonical.dbusmenu", "GetLayout",
                       GLib.Variant("(iias)", (0, -1, []))).unpack()[1]
    entry = find_entry(layout, label)
    if entry is None:
        sys.exit("tray_host.py: no menu entry %s" % label)
    item_call(bus, bus_name, menu_path, "com.canonical.dbusmenu", "Event",
              GLib.Variant("(isvu)", (entry, "clicked", GLib.Variant("i", 0), 0)))


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "serve" and len(sys.argv) == 3:
        serve(sys.argv[2])
    elif command == "activate" and len(sys.argv) == 3:
        activate(sys.argv[2])
    elif command == "menu" and len(sys.argv) == 4:
        menu(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
