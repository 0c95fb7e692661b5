#!/usr/bin/env python3
"""Starts Harvane under an X display, measures its start-up and closes its main window.

Run under Xvfb (scripts/bench-startup.sh and scripts/check-close.sh do that). Harvane runs from a fresh
copy in a scratch folder so its "数据" folder starts empty. Answers come from fixture-server on
tests/fixtures/demo, or, with --stall, from a local server that accepts every request and never
answers (the start-up workers then stay busy until the window is closed).

Measured: seconds from launch to the main window being viewable, and to the last write of the five
start-up files in "数据" once they all exist and have not changed for --settle seconds (the plate
directory, trading-day, limit-up cache and theme cache workers write them last; the mood chart is
drawn before the window's creation returns). Peak memory comes
from /usr/bin/time -v. Prints one line of key=value pairs per run.
"""
import argparse
import ctypes
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

START_FILES = ["交易日.txt", "选股宝涨停.json", "市场梯队.json", "题材列表.json", "开盘啦板块.txt"]


class X11:
    """The few Xlib calls needed to find the program's top-level window and ask it to close."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        pass

    class Attributes(ctypes.Structure):
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                    ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                    ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                    ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                    ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                    ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                    ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                    ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                    ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                    ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]

    def __init__(self):
        X11.Event._fields_ = [("xclient", X11.ClientMessage), ("pad", ctypes.c_long * 24)]
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(X11.Attributes)]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XFree.argtypes = [ctypes.c_void_p]
        self.x = x
        self.d = x.XOpenDisplay(None)
        if not self.d:
            raise SystemExit("no X display (run under xvfb-run)")

    def viewable_window(self):
        """The first viewable top-level window of at least 400 x 300 (Harvane is alone on the display)."""
        x, d = self.x, self.d
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        n = ctypes.c_uint()
        if not x.XQueryTree(d, x.XDefaultRootWindow(d), ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(n)):
            return None
        found = None
        for i in range(n.value):
            attrs = X11.Attributes()
            if x.XGetWindowAttributes(d, children[i], ctypes.byref(attrs)) and attrs.map_state == 2 \
                    and attrs.width >= 400 and attrs.height >= 300:
                found = children[i]
                break
        if children:
            x.XFree(children)
        return found

    def close(self, window):
        x, d = self.x, self.d
        ev = X11.Event()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = window
        ev.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", False)
        ev.xclient.format = 32
        ev.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", False)
        x.XSendEvent(d, window, False, 0, ctypes.byref(ev))
        x.XFlush(d)


def stall_server():
    """Accepts connections and reads requests but never answers; returns (port, stop)."""
    sock = socket.socket()
    sock.bind(("127.0.0.1", 0))
    sock.listen(64)
    sock.settimeout(0.2)
    stop = threading.Event()
    held = []

    def serve():
        while not stop.is_set():
            try:
                conn, _ = sock.accept()
                held.append(conn)
            except socket.timeout:
                pass
        for c in held:
            c.close()
        sock.close()

    threading.Thread(target=serve, daemon=True).start()
    return sock.getsockname()[1], stop.set


def fixture_server(binary, root):
    proc = subprocess.Popen([binary, "--root", root], stdout=subprocess.PIPE, text=True)
    port = int(proc.stdout.readline().strip())
    threading.Thread(target=proc.stdout.read, daemon=True).start()  # keep its pipe drained
    return port, proc.terminate


def run_once(args, port, x11):
    work = tempfile.mkdtemp(prefix="harvane_run_")
    try:
        program = os.path.join(work, "Harvane")
        shutil.copy2(args.binary, program)
        data = os.path.join(work, "数据")
        env = dict(os.environ, MARKET_DATA_BASE_URL="http://127.0.0.1:%d" % port)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        timing = os.path.join(work, "time.txt")
        out = open(os.path.join(work, "out.txt"), "w")
        t0 = time.monotonic()
        t0_wall = time.time()
        proc = subprocess.Popen(["/usr/bin/time", "-v", "-o", timing, program], env=env, stdout=out,
                                stderr=subprocess.STDOUT, cwd=work)
        shown = done = None
        window = None
        last_change, last_stamps = None, None
        deadline = t0 + args.timeout
        while time.monotonic() < deadline and proc.poll() is None:
            now = time.monotonic()
            if window is None:
                window = x11.viewable_window()
                if window is not None:
                    shown = now - t0
            if args.stall:
                if window is not None and now - t0 >= shown + args.close_after:
                    break
            elif all(os.path.exists(os.path.join(data, f)) for f in START_FILES):
                # The workers are done once the files have stopped changing for a while; the time
                # is that of the last write.
                stamps = [os.stat(os.path.join(data, f)).st_mtime for f in START_FILES]
                if stamps != last_stamps:
                    last_stamps, last_change = stamps, now
                elif now - last_change >= args.settle and window is not None:
                    done = max(stamps) - t0_wall
                    break
            time.sleep(0.005)
        before = sorted(os.listdir(data)) if os.path.isdir(data) else []
        stamps = {f: os.stat(os.path.join(data, f)).st_mtime_ns for f in before}
        if window is not None:
            x11.close(window)
        try:
            code = proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
            code = "hung"
        out.close()
        after = sorted(os.listdir(data)) if os.path.isdir(data) else []
        changed = after != before or any(os.stat(os.path.join(data, f)).st_mtime_ns != stamps[f] for f in after)
        report = open(timing).read() if os.path.exists(timing) else ""
        status = re.search(r"Exit status: (\d+)", report)
        rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", report)
        text = open(os.path.join(work, "out.txt"), errors="replace").read()
        sanitizer = "AddressSanitizer" in text or "runtime error:" in text
        return {
            "shown_s": "%.3f" % shown if shown is not None else "none",
            "workers_done_s": "%.3f" % done if done is not None else "none",
            "peak_rss_mib": "%.1f" % (int(rss.group(1)) / 1024) if rss else "?",
            "exit_code": status.group(1) if status else str(code),
            "files_at_close": ",".join(before) or "-",
            "written_at_exit": "yes" if changed else "no",
            "sanitizer_report": "yes" if sanitizer else "no",
        }, text
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(here)
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--binary", default=os.path.join(repo, "build/bin/Harvane"))
    p.add_argument("--fixture-server", default=os.path.join(repo, "build/bin/fixture-server"))
    p.add_argument("--runs", type=int, default=1)
    p.add_argument("--stall", action="store_true", help="never answer: close while the workers wait")
    p.add_argument("--close-after", type=float, default=1.0, help="with --stall: seconds after the window shows")
    p.add_argument("--settle", type=float, default=1.0, help="seconds without a write that mean done")
    p.add_argument("--timeout", type=float, default=60.0)
    args = p.parse_args()

    if args.stall:
        port, stop = stall_server()
    else:
        port, stop = fixture_server(args.fixture_server, os.path.join(repo, "tests/fixtures/demo"))
    x11 = X11()
    failed = False
    try:
        for i in range(args.runs):
            result, output = run_once(args, port, x11)
            print("run=%d " % (i + 1) + " ".join("%s=%s" % kv for kv in result.items()), flush=True)
            if result["exit_code"] != "0" or result["sanitizer_report"] == "yes" or \
                    result["written_at_exit"] == "yes":
                failed = True
                sys.stderr.write(output[-4000:])
    finally:
        stop()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
