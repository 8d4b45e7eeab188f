#!/usr/bin/python3
# Drives mutter's pointer and keyboard through its RemoteDesktop D-Bus
# interface: one session, linked to a screen cast of the monitor (absolute
# pointer motion needs its stream). Reads commands from stdin, one a line:
#   move X Y       absolute pointer motion, in the monitor's pixels
#   button DOWN    left button pressed (1) or released (0)
#   click X Y      move, press, release
#   key CODE       an evdev key code pressed and released
#   hold CODE      an evdev key code pressed, as a modifier for the next keys
#   let go CODE    and released
# and answers each with "ok" on stdout. The session ends with stdin.
import sys
import time

import dbus

bus = dbus.SessionBus()
remote = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop"),
                        "org.gnome.Mutter.RemoteDesktop")
session_path = remote.CreateSession()
session_object = bus.get_object("org.gnome.Mutter.RemoteDesktop", session_path)
session = dbus.Interface(session_object, "org.gnome.Mutter.RemoteDesktop.Session")
session_id = session_object.Get("org.gnome.Mutter.RemoteDesktop.Session", "SessionId",
                                dbus_interface="org.freedesktop.DBus.Properties")
cast = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast"),
                      "org.gnome.Mutter.ScreenCast")
cast_path = cast.CreateSession({"remote-desktop-session-id": session_id})
cast_session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", cast_path),
                              "org.gnome.Mutter.ScreenCast.Session")
stream = cast_session.RecordMonitor("", {})
session.Start()
print("ready", flush=True)

BTN_LEFT = 272
for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "move":
        session.NotifyPointerMotionAbsolute(stream, float(words[1]), float(words[2]))
    elif words[0] == "button":
        session.NotifyPointerButton(BTN_LEFT, words[1] == "1")
    elif words[0] == "click":
        session.NotifyPointerMotionAbsolute(stream, float(words[1]), float(words[2]))
        time.sleep(0.05)
        session.NotifyPointerButton(BTN_LEFT, True)
        session.NotifyPointerButton(BTN_LEFT, False)
    elif words[0] == "key":
        session.NotifyKeyboardKeycode(int(words[1]), True)
        session.NotifyKeyboardKeycode(int(words[1]), False)
    elif words[0] == "hold":
        session.NotifyKeyboardKeycode(int(words[1]), True)
    elif words[:2] == ["let", "go"]:
        session.NotifyKeyboardKeycode(int(words[2]), False)
    print("ok", flush=True)
session.Stop()
