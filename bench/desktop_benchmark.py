#!/usr/bin/python3
"""Start-up time and idle cost of the tray program, in each kind of tray.

Starts a private Dovecot with 5 mailboxes of 20 messages each, imports
settings for them, and for each tray kind starts a private desktop
(scripts/servers/desktop_session.py: Xvfb and a session bus) with that tray,
starts prvln32 (minimised to the tray) on it and prints:
  start-up    time from starting the process to the tray icon shown (or the
              window that stands in for it), which the program reports on
              its "prv.startup" logging category
  idle memory resident set size after the idle window, with its anonymous
              and file-backed parts (--detail N: the N largest mappings)
  idle CPU    CPU time used during the idle window, as a share of one core
  wakeups     context switches of all its threads during the window, per
              second: each time the program woke up and went back to sleep;
              the same for the desktop's processes (session bus, tray)
              beside it, which an idle program should not keep busy either
with the goals (start-up under 300 ms, idle memory at most 30 MiB, idle CPU
under 0.2 %, at most 0.2 wakeups per second). The idle window begins once the
first check of the 5 mailboxes has completed. It only prints; it never fails
because a goal is missed.

Tray kinds (--trays, default "xembed,sni"):
  xembed      trayer, an XEmbed tray, as on a desktop with an X panel
  sni         a StatusNotifierWatcher on the session bus that reports a
              host, as xfce4-panel and lxqt-panel are; the icon is a
              StatusNotifierItem
  none        no tray: the header window stands in for the icon
  offscreen   Qt's offscreen platform, no desktop at all

Run it on a build without sanitizers, from the source tree:
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRV_BUILD_TESTS=OFF
  cmake --build build/release --target prvln32 prvln32-check
  /usr/bin/python3 bench/desktop_benchmark.py --bin build/release/bin

Options:
  --bin DIR        the directory holding prvln32 and prvln32-check
  --idle 60        seconds of idle time to measure
  --repeat 3       start-up measurements; the median is shown
  --trays LIST     the tray kinds above, comma-separated
  --no-tray        the same as --trays none
  --detail N       list the N mappings that hold most of the resident memory

Needs Debian's /usr/bin/python3, dovecot-pop3d, and for the desktops xvfb,
dbus-daemon, python3-dbusmock, trayer and xdotool. Everything runs on
loopback in a temporary directory that is removed at the end.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVERS = os.path.join(HERE, "..", "scripts", "servers")
sys.path.insert(0, SERVERS)
from dovecot_instance import DovecotInstance, MaildirNamer  # noqa: E402

MAILBOXES = 5
MESSAGES = 20
PASSWORD = "bench-pass"
STARTUP_GOAL_MS = 300.0
MEMORY_GOAL_MIB = 30.0
CPU_GOAL_PERCENT = 0.2
WAKEUP_GOAL_PER_SECOND = 0.2
# What the program logs once its icon is docked, or once its window stands
# in for a missing tray.
SHOWN = ("tray icon shown", "stands in for the icon")
# name: (description, desktop_session.py options)
TRAY_KINDS = {
    "xembed": ("an XEmbed tray (trayer)", ["--xembed-tray"]),
    "sni": ("a StatusNotifierItem tray (a watcher on the session bus)", ["--sni-watcher"]),
    "none": ("no system tray", []),
}
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def message(n, user):
    return (f"From: Sender {n} <sender{n}@example.com>\n"
            f"To: {user}@example.org\n"
            f"Subject: Benchmark message {n}\n"
            f"Date: Wed, 30 Dec 2026 09:{n % 60:02d}:00 +0000\n"
            f"Message-ID: <{user}.{n}@example.com>\n\n"
            f"Body of message {n}.\n").encode()


def settings_text(port):
    text = """[Settings]
bGetHeaders=1
iTimeOut=60
bNews=0
bEmailRejection=0
bEmailNotify=0
bImportant=0
iWaitMinutes=0
iCheckTime=30
bStartMin=1
bCheckingLoggFile=0
bPlayWave=0
bBeep=0
bDisplayMessage=0
bViewHeaders=0
bStartEmailProg=0
bLoopWav=0
sEmailAddress=bench@example.org
"""
    for i in range(MAILBOXES):
        text += f"""
[Mailbox{i + 1}]
sName=Mailbox {i + 1}
cKind=P
sUser=bench{i}
sPass={PASSWORD}
sServer=127.0.0.1:{port}
bDisabled=0
"""
    return text


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def context_switches(pid):
    """Voluntary and involuntary switches of each thread of the process, by thread id."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        counts[task] = counts.get(task, 0) + int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return counts


def thread_names(pid):
    names = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                names[task] = f.read().strip()
        except FileNotFoundError:
            pass
    return names


def switches_between(before, after):
    """Switches during the window, and the threads that ended in it. An ended
    thread's last switches are lost with it: its end counts as one."""
    ended = [t for t in before if t not in after]
    total = sum(n - before.get(t, 0) for t, n in after.items()) + len(ended)
    busy = {t: n - before.get(t, 0) for t, n in after.items() if n != before.get(t, 0)}
    return total, len(ended), busy


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Desktop:
    """A private desktop from scripts/servers/desktop_session.py (an Xvfb
    display, a session bus and the tray asked for), or Qt's offscreen
    platform without any."""

    def __init__(self, kind, directory):
        self.kind = kind
        self.session = None
        self.services = {}
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        if kind == "offscreen":
            self.env["QT_QPA_PLATFORM"] = "offscreen"
        else:
            flags = TRAY_KINDS[kind][1]
            self.session = subprocess.Popen(
                [sys.executable, os.path.join(SERVERS, "desktop_session.py"), directory] + flags,
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            ready = json.loads(self.session.stdout.readline() or "{}")
            if "display" not in ready:
                raise RuntimeError(f"the desktop did not start (see {directory})")
            self.services = {name: pid for name, pid in ready["services"].items() if name != "xvfb"}
            self.env.update({"DISPLAY": ready["display"], "DBUS_SESSION_BUS_ADDRESS": ready["bus"],
                             "QT_QPA_PLATFORM": "xcb", "XDG_SESSION_TYPE": "x11"})
        self.env["QT_LOGGING_RULES"] = "prv.startup.info=true"

    def describe(self):
        return "offscreen, no desktop" if self.kind == "offscreen" else TRAY_KINDS[self.kind][0]

    def close(self):
        if self.session:
            self.session.stdin.close()
            try:
                self.session.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.session.kill()
                self.session.wait()


def start_program(program, settings_dir, env):
    started = time.monotonic()
    proc = subprocess.Popen([program, settings_dir], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    shown = None
    deadline = started + 20
    while time.monotonic() < deadline:
        line = proc.stderr.readline()
        if not line:
            break
        if any(text in line for text in SHOWN):
            shown = (time.monotonic() - started) * 1000.0
            break
    return proc, shown


def stop_program(proc):
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def drain(proc):
    """Keeps reading the program's messages so that it never blocks on them."""
    import threading
    threading.Thread(target=lambda: [None for _ in proc.stderr], daemon=True).start()


def verdict(ok):
    return "meets the goal" if ok else "MISSES the goal"


def largest_mappings(pid, count):
    """The mappings that hold most of the resident memory: (kB, name)."""
    sizes = {}
    name = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                fields = line.split()
                if "-" in fields[0] and len(fields) >= 5:
                    name = fields[5] if len(fields) > 5 else "[anonymous]"
                elif fields[0] == "Rss:" and name is not None:
                    sizes[name] = sizes.get(name, 0) + int(fields[1])
    except OSError:
        return []
    return sorted(((kb, n) for n, kb in sizes.items()), reverse=True)[:count]


def resident_parts(pid):
    """Anonymous and file-backed parts of the resident set, in MiB."""
    parts = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            for key in ("RssAnon:", "RssFile:", "RssShmem:"):
                if line.startswith(key):
                    parts[key[3:-1].lower()] = int(line.split()[1]) / 1024.0
    return parts


def peers_switches(services):
    return {name: sum(context_switches(pid).values()) for name, pid in services.items()
            if os.path.exists(f"/proc/{pid}")}


def measure(program, settings_dir, kind, work, idle_seconds, repeat, detail):
    """One tray kind: the start-ups, then an idle window. Returns the figures."""
    desktop = Desktop(kind, os.path.join(work, "desktop-" + kind))
    try:
        startups = []
        for _ in range(repeat):
            proc, shown = start_program(program, settings_dir, desktop.env)
            stop_program(proc)
            if shown is not None:
                startups.append(shown)
        proc, shown = start_program(program, settings_dir, desktop.env)
        drain(proc)
        # The first check falls due 2 seconds after start; give it time to end.
        time.sleep(8)
        cpu_before = cpu_seconds(proc.pid)
        switches_before = context_switches(proc.pid)
        names_before = thread_names(proc.pid)
        peers_before = peers_switches(desktop.services)
        time.sleep(idle_seconds)
        cpu_used = cpu_seconds(proc.pid) - cpu_before
        switches, ended_threads, busy = switches_between(switches_before, context_switches(proc.pid))
        peers_after = peers_switches(desktop.services)
        print(f"{desktop.describe()}:")
        for tid in switches_before:
            if tid not in busy and not os.path.exists(f"/proc/{proc.pid}/task/{tid}"):
                print(f"  thread {tid} ({names_before.get(tid, '?')}) ended in the window")
        for tid, n in busy.items():
            try:
                name = open(f"/proc/{proc.pid}/task/{tid}/comm").read().strip()
            except OSError:
                name = "?"
            print(f"  thread {tid} ({name}): {n} switches in the window")
        for name, after in sorted(peers_after.items()):
            n = after - peers_before.get(name, after)
            print(f"  {name}: {n} switches in the window ({n / idle_seconds:.2f} per second)")
        memory = resident_mb(proc.pid)
        parts = resident_parts(proc.pid)
        print("  resident: " + ", ".join(f"{k} {v:.1f} MiB" for k, v in parts.items()))
        if detail:
            for kb, name in largest_mappings(proc.pid, detail):
                print(f"    {kb / 1024.0:6.1f} MiB  {name}")
        alive = proc.poll() is None
        stop_program(proc)
        if not alive:
            print("  the program ended during the idle window")
        return {"kind": desktop.describe(), "startups": sorted(startups), "memory": memory,
                "cpu": 100.0 * cpu_used / idle_seconds, "wakeups": switches / idle_seconds,
                "ended": ended_threads}
    finally:
        desktop.close()


def report(figures, idle_seconds):
    print()
    print(f"{MAILBOXES} mailboxes of {MESSAGES} messages; idle window {idle_seconds} s")
    for f in figures:
        print(f["kind"] + ":")
        startups = f["startups"]
        if startups:
            median = startups[len(startups) // 2]
            print(f"  start-up to the icon: {median:.0f} ms (median of {len(startups)}; all: "
                  + ", ".join(f"{s:.0f}" for s in startups)
                  + f") -- goal under {STARTUP_GOAL_MS:.0f} ms: {verdict(median < STARTUP_GOAL_MS)}")
        else:
            print("  start-up: the program never reported its icon or window shown")
        print(f"  idle resident memory: {f['memory']:.1f} MiB -- goal at most {MEMORY_GOAL_MIB:.0f} MiB: "
              f"{verdict(f['memory'] <= MEMORY_GOAL_MIB)}")
        print(f"  idle CPU: {f['cpu']:.3f} % of one core -- goal under {CPU_GOAL_PERCENT} %: "
              f"{verdict(f['cpu'] < CPU_GOAL_PERCENT)}")
        print(f"  idle wakeups: {f['wakeups']:.2f} per second -- goal at most {WAKEUP_GOAL_PER_SECOND}: "
              f"{verdict(f['wakeups'] <= WAKEUP_GOAL_PER_SECOND)}"
              + (f" ({f['ended']} thread(s) ended in the window)" if f["ended"] else ""))


def run(bin_dir, idle_seconds, repeat, kinds, detail):
    program = os.path.join(bin_dir, "prvln32")
    checker = os.path.join(bin_dir, "prvln32-check")
    work = tempfile.mkdtemp(prefix="prv-desktop-bench-")
    instance = DovecotInstance(os.path.join(work, "dovecot"))
    server = None
    try:
        ports, server = instance.start(foreground=True)
        port = ports["pop3_port"]
        namer = MaildirNamer()
        for i in range(MAILBOXES):
            user = f"bench{i}"
            instance.add_user(user, PASSWORD)
            for n in range(MESSAGES):
                instance.deliver(user, message(n, user), namer)
        settings_file = os.path.join(work, "settings.ini")
        with open(settings_file, "w") as f:
            f.write(settings_text(port))
        settings_dir = os.path.join(work, "settings")
        os.makedirs(settings_dir, mode=0o700)
        subprocess.run([checker, "--import", settings_file, settings_dir], check=True,
                       stdout=subprocess.DEVNULL)
        figures = [measure(program, settings_dir, kind, work, idle_seconds, repeat, detail)
                   for kind in kinds]
        report(figures, idle_seconds)
    finally:
        if server is not None:
            instance.stop_foreground(server)
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    parser = argparse.ArgumentParser(description="Start-up and idle cost of prvln32.")
    parser.add_argument("--bin", required=True)
    parser.add_argument("--idle", type=int, default=60)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--trays", default="xembed,sni",
                        help="comma-separated: " + ", ".join(list(TRAY_KINDS) + ["offscreen"]))
    parser.add_argument("--no-tray", action="store_true", help="the same as --trays none")
    parser.add_argument("--detail", type=int, default=0, metavar="N",
                        help="also list the N mappings that hold the most resident memory")
    options = parser.parse_args(argv[1:])
    kinds = ["none"] if options.no_tray else options.trays.split(",")
    for kind in kinds:
        if kind not in TRAY_KINDS and kind != "offscreen":
            parser.error(f"unknown tray kind {kind!r}")
    run(options.bin, options.idle, options.repeat, kinds, options.detail)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
