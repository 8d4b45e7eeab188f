#!/usr/bin/env python3
"""Prints what idle connections cost a running skyloom-help, on Linux.

Usage: idle_connections_figures.py PATH/TO/skyloom-help [CONNECTIONS] [NOFILE]

Starts the viewer (offscreen, in a private runtime folder, under a limit of
NOFILE file descriptors), opens CONNECTIONS idle connections to its socket,
and prints the viewer's open descriptors and resident memory before and after,
and whether a second viewer then handed its topic on (ended with 0) or opened
a window of its own.
"""
import hashlib
import os
import resource
import socket
import struct
import subprocess
import sys
import tempfile
import time


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main():
    viewer = os.path.abspath(sys.argv[1])
    connections = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    nofile = int(sys.argv[3]) if len(sys.argv) > 3 else 1024
    runtime = tempfile.mkdtemp()
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen")
    cwd = os.path.dirname(os.path.abspath(viewer))
    key = os.path.realpath(os.path.join(cwd, "Skyloom.hlp"))
    digest = hashlib.sha256(f"{runtime}\n{key}".encode()).hexdigest()[:24]
    address = os.path.join(runtime, f"skyloom-help-{digest}")

    # This script holds every connection it makes.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    first = subprocess.Popen(["prlimit", f"--nofile={nofile}:{nofile}", "--", viewer, "Skyloom.hlp", "1"],
                             env=env, cwd=cwd, stderr=subprocess.DEVNULL)
    try:
        measure(first, viewer, env, cwd, address, connections, nofile)
    finally:
        first.kill()
        first.wait()


def measure(first, viewer, env, cwd, address, connections, nofile):
    deadline = time.monotonic() + 15
    while not os.path.exists(address) and time.monotonic() < deadline:
        time.sleep(0.05)
    time.sleep(0.5)
    print(f"viewer under a limit of {nofile} descriptors")
    print(f"before: {descriptors(first.pid)} descriptors, {resident_mib(first.pid):.1f} MiB resident")

    idle = []
    refused = 0
    started = time.monotonic()
    for _ in range(connections):
        try:
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        except OSError:
            print("this script has no more descriptors")
            break
        # Blocking, but waiting at most a second for room in the queue.
        s.setsockopt(socket.SOL_SOCKET, socket.SO_SNDTIMEO, struct.pack("ll", 1, 0))
        try:
            s.connect(address)
            idle.append(s)
        except OSError:
            refused += 1
            s.close()
    opened = time.monotonic() - started
    print(f"{len(idle)} idle connections made, {refused} not, in {opened:.1f} s")
    print(f"after:  {descriptors(first.pid)} descriptors, {resident_mib(first.pid):.1f} MiB resident")

    second = subprocess.Popen([viewer, "Skyloom.hlp", "2"], env=env, cwd=cwd, stderr=subprocess.DEVNULL)
    try:
        code = second.wait(timeout=15)
        print(f"second viewer ended with {code}: handed its topic on")
    except subprocess.TimeoutExpired:
        print("second viewer still running after 15 s: a second window for the same file")
        second.kill()
    for s in idle:
        s.close()


if __name__ == "__main__":
    main()
