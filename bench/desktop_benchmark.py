#!/usr/bin/python3
"""Start-up time and idle cost of the tray program.

Starts a private Dovecot with 5 mailboxes of 20 messages each, imports
settings for them, starts prvln32 (minimised to the tray) and prints:
  start-up    time from starting the process to the tray icon shown
              (the program reports it on its "prv.startup" logging category)
  idle memory resident set size after 60 seconds idle in the tray
  idle CPU    CPU time used during those 60 seconds, as a share of one core
  wakeups     context switches of all its threads during those 60 seconds,
              per second: each time the program woke up and went back to sleep
with the goals (start-up under 300 ms, idle memory under 45 MB, idle CPU
under 0.2 %, at most 0.2 wakeups per second). The idle minute begins once the first check of the 5 mailboxes
has completed. It only prints; it never fails because a goal is missed.

Run it on a build without sanitizers, from the source tree:
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRV_BUILD_TESTS=OFF
  cmake --build build/release --target prvln32 prvln32-check
  /usr/bin/python3 bench/desktop_benchmark.py --bin build/release/bin

Options:
  --bin DIR        the directory holding prvln32 and prvln32-check
  --idle 60        seconds of idle time to measure
  --repeat 3       start-up measurements; the median is shown
  --platform P     Qt platform: "xvfb" (a private Xvfb display, when Xvfb is
                   installed) or "offscreen"; default xvfb when available
  --no-tray        on xvfb, no system tray: the header window stands in for
                   the icon (by default trayer, an XEmbed tray, docks it when
                   it is installed, as on a desktop with a panel)

Needs Debian's /usr/bin/python3 and dovecot-pop3d. Everything runs on
loopback in a temporary directory that is removed at the end.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scripts", "servers"))
from dovecot_instance import DovecotInstance, MaildirNamer  # noqa: E402

MAILBOXES = 5
MESSAGES = 20
PASSWORD = "bench-pass"
STARTUP_GOAL_MS = 300.0
MEMORY_GOAL_MB = 45.0
CPU_GOAL_PERCENT = 0.2
WAKEUP_GOAL_PER_SECOND = 0.2
TRAY_SHOWN = "tray icon shown"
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


class Display:
    """A private Xvfb, or Qt's offscreen platform."""

    def __init__(self, kind, tray):
        self.kind = kind
        self.proc = None
        self.tray = None
        self.env = dict(os.environ)
        if kind == "xvfb":
            number = 90 + os.getpid() % 9
            self.proc = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24",
                                          "-nolisten", "tcp"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
            self.env["DISPLAY"] = f":{number}"
            self.env["QT_QPA_PLATFORM"] = "xcb"
            if tray and shutil.which("trayer"):
                self.tray = subprocess.Popen(
                    ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                     "--width", "200", "--heighttype", "pixel", "--height", "32",
                     "--SetDockType", "true"],
                    env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(1.0)
        else:
            self.env["QT_QPA_PLATFORM"] = "offscreen"
        self.env["QT_LOGGING_RULES"] = "prv.startup.info=true"

    def describe(self):
        if self.kind != "xvfb":
            return self.kind
        return "xvfb with an XEmbed tray (trayer)" if self.tray else "xvfb without a system tray"

    def close(self):
        if self.tray:
            self.tray.terminate()
            self.tray.wait()
        if self.proc:
            self.proc.terminate()
            self.proc.wait()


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
        if TRAY_SHOWN in line:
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


def run(bin_dir, idle_seconds, repeat, platform, tray):
    program = os.path.join(bin_dir, "prvln32")
    checker = os.path.join(bin_dir, "prvln32-check")
    work = tempfile.mkdtemp(prefix="prv-desktop-bench-")
    instance = DovecotInstance(os.path.join(work, "dovecot"))
    display = Display(platform, tray)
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

        startups = []
        for _ in range(repeat):
            proc, shown = start_program(program, settings_dir, display.env)
            stop_program(proc)
            if shown is not None:
                startups.append(shown)
        proc, shown = start_program(program, settings_dir, display.env)
        drain(proc)
        # The first check falls due 2 seconds after start; give it time to end.
        time.sleep(8)
        cpu_before = cpu_seconds(proc.pid)
        switches_before = context_switches(proc.pid)
        names_before = thread_names(proc.pid)
        time.sleep(idle_seconds)
        cpu_used = cpu_seconds(proc.pid) - cpu_before
        switches, ended_threads, busy = switches_between(switches_before, context_switches(proc.pid))
        for tid in switches_before:
            if tid not in busy and not os.path.exists(f"/proc/{proc.pid}/task/{tid}"):
                print(f"  thread {tid} ({names_before.get(tid, '?')}) ended in the window")
        for tid, n in busy.items():
            try:
                name = open(f"/proc/{proc.pid}/task/{tid}/comm").read().strip()
            except OSError:
                name = "?"
            print(f"  thread {tid} ({name}): {n} switches in the window")
        wakeups = switches / idle_seconds
        memory = resident_mb(proc.pid)
        alive = proc.poll() is None
        stop_program(proc)

        print(f"platform: {display.describe()}; {MAILBOXES} mailboxes of {MESSAGES} messages")
        if startups:
            startups.sort()
            median = startups[len(startups) // 2]
            print(f"start-up to tray icon: {median:.0f} ms (median of {len(startups)}; all: "
                  + ", ".join(f"{s:.0f}" for s in startups)
                  + f") -- goal under {STARTUP_GOAL_MS:.0f} ms: {verdict(median < STARTUP_GOAL_MS)}")
        else:
            print("start-up to tray icon: the program never reported the tray icon shown")
        if not alive:
            print("the program ended during the idle minute")
        share = 100.0 * cpu_used / idle_seconds
        print(f"idle resident memory: {memory:.1f} MB -- goal under {MEMORY_GOAL_MB:.0f} MB: "
              f"{verdict(memory < MEMORY_GOAL_MB)}")
        print(f"idle CPU over {idle_seconds} s: {cpu_used:.3f} s = {share:.3f} % of one core -- "
              f"goal under {CPU_GOAL_PERCENT} %: {verdict(share < CPU_GOAL_PERCENT)}")
        print(f"idle wakeups: {wakeups:.2f} per second -- goal at most {WAKEUP_GOAL_PER_SECOND}: "
              f"{verdict(wakeups <= WAKEUP_GOAL_PER_SECOND)}"
              + (f" ({ended_threads} thread(s) ended in the window)" if ended_threads else ""))
    finally:
        display.close()
        if server is not None:
            instance.stop_foreground(server)
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    parser = argparse.ArgumentParser(description="Start-up and idle cost of prvln32.")
    parser.add_argument("--bin", required=True)
    parser.add_argument("--idle", type=int, default=60)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--platform", choices=["xvfb", "offscreen"],
                        default="xvfb" if shutil.which("Xvfb") else "offscreen")
    parser.add_argument("--no-tray", action="store_true")
    options = parser.parse_args(argv[1:])
    run(options.bin, options.idle, options.repeat, options.platform, not options.no_tray)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
