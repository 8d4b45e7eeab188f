#!/usr/bin/python3
# Pictures of mutter's monitor, from a screen cast of it through its
# ScreenCast D-Bus interface: the frames come over pipewire into GStreamer,
# which keeps the latest. Reads commands from stdin, one a line:
#   shot FILE      writes the latest frame as a binary PPM to FILE
# and answers each with "ok" on stdout (or "error: ..." on stderr, and
# ends). Prints "ready" once the first frame has come. The cast ends with
# stdin.
import sys
import threading

import dbus
import gi
from dbus.mainloop.glib import DBusGMainLoop

gi.require_version("Gst", "1.0")
from gi.repository import GLib, Gst  # noqa: E402

DBusGMainLoop(set_as_default=True)
Gst.init(None)
bus = dbus.SessionBus()
cast = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast"),
                      "org.gnome.Mutter.ScreenCast")
session_path = cast.CreateSession({})
session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", session_path),
                         "org.gnome.Mutter.ScreenCast.Session")
# The pointer is left out of the pictures.
stream_path = session.RecordMonitor("", {"cursor-mode": dbus.UInt32(0)})
loop = GLib.MainLoop()
pipeline = None
first_frame = threading.Event()


def stream_added(node):
    global pipeline
    pipeline = Gst.parse_launch(
        "pipewiresrc path=%d always-copy=true ! videoconvert ! video/x-raw,format=RGB ! "
        "appsink name=sink sync=false max-buffers=1 drop=true emit-signals=true" % int(node))
    sink = pipeline.get_by_name("sink")
    sink.connect("new-sample", lambda sink: (first_frame.set(), Gst.FlowReturn.OK)[1])
    pipeline.set_state(Gst.State.PLAYING)


bus.add_signal_receiver(stream_added, signal_name="PipeWireStreamAdded",
                        dbus_interface="org.gnome.Mutter.ScreenCast.Stream", path=stream_path)


def write_frame(path):
    sample = pipeline.get_by_name("sink").get_property("last-sample")
    structure = sample.get_caps().get_structure(0)
    width, height = structure.get_value("width"), structure.get_value("height")
    buffer = sample.get_buffer()
    ok, mapped = buffer.map(Gst.MapFlags.READ)
    if not ok:
        raise RuntimeError("the frame cannot be read")
    try:
        stride = mapped.size // height
        with open(path, "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (width, height))
            for row in range(height):
                out.write(mapped.data[row * stride:row * stride + width * 3])
    finally:
        buffer.unmap(mapped)


def commands():
    first_frame.wait()
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if len(words) == 2 and words[0] == "shot":
            done = threading.Event()
            failure = []

            def shoot():
                try:
                    write_frame(words[1])
                except Exception as error:  # reported below, from this thread
                    failure.append(error)
                done.set()
                return False

            GLib.idle_add(shoot)
            done.wait()
            if failure:
                print("error: %s" % failure[0], file=sys.stderr, flush=True)
                break
        print("ok", flush=True)
    GLib.idle_add(loop.quit)


session.Start()
threading.Thread(target=commands, daemon=True).start()
loop.run()
if pipeline:
    pipeline.set_state(Gst.State.NULL)
session.Stop()
