#!/usr/bin/python3
"""A private desktop for tests and the demo: an X display (Xvfb), a session
bus (dbus-daemon) and, on request, the desktop services a tray program meets.

Usage (Debian's /usr/bin/python3):
  desktop_session.py DIR [--window-manager] [--xembed-tray] [--sni-watcher]
                         [--notifications=mock|dunst] [--notification-caps="body actions ..."]

  --window-manager  openbox, which frames the windows (title bar and border)

  --xembed-tray     trayer, an XEmbed system tray, at the top of the screen
  --sni-watcher     a StatusNotifierWatcher (python3-dbusmock, template in
                    dbusmock/) that reports a host, so programs register a
                    StatusNotifierItem
  --notifications   a notification service: dbusmock's template (its calls
                    can be read with org.freedesktop.DBus.Mock.GetCalls) or
                    a real dunst, whose context menu lands in
                    DIR/dunst-menu.txt

When everything is up it prints one JSON line
  {"display": ":N", "bus": "unix:...", "pid": P, "services": {"xvfb": P, "dbus": P, ...}}
(the services by the names of their logs) and stays until stdin closes or
SIGTERM, then stops what it started.  Logs of every process go to DIR/*.log.
"""

import json
import os
import select
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
START_TIMEOUT = 30.0


class SessionError(Exception):
    pass


def read_line(fd, timeout, what):
    """One line from a pipe, within the time-out."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise SessionError(f"{what} did not start within {timeout:.0f} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise SessionError(f"{what} ended before it was ready")
        data += chunk
    return data.decode().strip()


class Session:
    def __init__(self, directory):
        self.dir = directory
        self.processes = []
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        # Services started later find our display and bus, never the user's.
        self.env["XDG_RUNTIME_DIR"] = directory
        self.env["HOME"] = self.env.get("HOME", directory)

    def spawn(self, name, argv, **kwargs):
        log = open(os.path.join(self.dir, name + ".log"), "wb")
        p = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, stderr=log,
                             stdout=kwargs.pop("stdout", log), close_fds=True, **kwargs)
        self.processes.append((name, p))
        return p

    def start_display(self):
        r, w = os.pipe()
        self.spawn("xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24",
                            "-nolisten", "tcp", "-noreset"], pass_fds=[w])
        os.close(w)
        number = read_line(r, START_TIMEOUT, "Xvfb")
        os.close(r)
        self.env["DISPLAY"] = ":" + number

    def start_bus(self):
        r, w = os.pipe()
        self.spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                            f"--print-address={w}"], pass_fds=[w])
        os.close(w)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(r, START_TIMEOUT, "dbus-daemon")
        os.close(r)

    def wait_for_name(self, name, process):
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if process.poll() is not None:
                raise SessionError(f"the service for {name} ended (see {self.dir})")
            owner = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                env=self.env, capture_output=True, text=True)
            if "boolean true" in owner.stdout:
                return
            time.sleep(0.1)
        raise SessionError(f"{name} did not appear on the session bus")

    def start_mock(self, name, template, parameters=None):
        argv = [sys.executable, "-m", "dbusmock", "--session", "--template", template]
        if parameters:
            argv += ["--parameters", json.dumps(parameters)]
        p = self.spawn(name, argv)
        bus_name = {"watcher": "org.kde.StatusNotifierWatcher",
                    "notifications": "org.freedesktop.Notifications"}[name]
        self.wait_for_name(bus_name, p)

    def start_window_manager(self):
        p = self.spawn("openbox", ["openbox", "--sm-disable"])
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if p.poll() is not None:
                raise SessionError(f"openbox ended (see {self.dir})")
            # Ready once it names itself on the root window.
            check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                   capture_output=True, text=True)
            if "window id" in check.stdout:
                return
            time.sleep(0.1)
        raise SessionError("openbox did not start")

    def start_trayer(self):
        self.spawn("trayer", ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                              "--width", "200", "--heighttype", "pixel", "--height", "32",
                              "--SetDockType", "true", "--transparent", "false", "--tint", "0x3c4654"])
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            # The tray is ready when it owns the tray selection of screen 0.
            owner = subprocess.run(["xdotool", "search", "--classname", "panel"], env=self.env,
                                   capture_output=True, text=True)
            if owner.stdout.strip():
                return
            time.sleep(0.1)
        raise SessionError("trayer did not show its panel")

    def start_dunst(self):
        # Its context menu (dunstctl context) goes to a "menu program" that
        # keeps the entries in DIR/dunst-menu.txt and chooses none. The file
        # appears whole, so that a reader who sees it sees every entry.
        menu = os.path.join(self.dir, "dunst-menu.sh")
        entries = os.path.join(self.dir, "dunst-menu.txt")
        with open(menu, "w") as f:
            f.write("#!/bin/sh\ncat > '%s.part' && mv '%s.part' '%s'\n" % (entries, entries, entries))
        os.chmod(menu, 0o700)
        config = os.path.join(self.dir, "dunstrc")
        with open(config, "w") as f:
            f.write("[global]\n    markup = no\n    timeout = 0\n    dmenu = %s\n" % menu)
        p = self.spawn("dunst", ["dunst", "-config", config])
        self.wait_for_name("org.freedesktop.Notifications", p)

    def stop(self):
        for name, p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def main(argv):
    options = {a.split("=", 1)[0]: (a.split("=", 1) + [""])[1] for a in argv[1:] if a.startswith("--")}
    places = [a for a in argv[1:] if not a.startswith("--")]
    if len(places) != 1:
        sys.stderr.write(__doc__)
        return 2
    directory = os.path.abspath(places[0])
    os.makedirs(directory, exist_ok=True)
    os.chmod(directory, 0o700)
    session = Session(directory)
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(1))
    try:
        session.start_display()
        session.start_bus()
        if "--window-manager" in options:
            session.start_window_manager()
        if "--sni-watcher" in options:
            session.start_mock("watcher", os.path.join(HERE, "dbusmock", "status_notifier_watcher.py"))
        if "--xembed-tray" in options:
            session.start_trayer()
        kind = options.get("--notifications")
        if kind == "mock":
            caps = options.get("--notification-caps")
            session.start_mock("notifications", "notification_daemon",
                               {"capabilities": caps} if caps else None)
        elif kind == "dunst":
            session.start_dunst()
        elif kind is not None:
            raise SessionError(f"unknown notification service {kind!r}")
        print(json.dumps({"display": session.env["DISPLAY"],
                          "bus": session.env["DBUS_SESSION_BUS_ADDRESS"],
                          "pid": os.getpid(),
                          "services": {name: p.pid for name, p in session.processes}}), flush=True)
        while not stopping:
            ready = select.select([sys.stdin], [], [], 0.5)[0]
            if ready and not os.read(sys.stdin.fileno(), 4096):
                break
            for name, p in session.processes:
                if p.poll() is not None:
                    raise SessionError(f"{name} ended (see {directory}/{name}.log)")
    except SessionError as e:
        sys.stderr.write(f"desktop_session: {e}\n")
        session.stop()
        return 1
    session.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
