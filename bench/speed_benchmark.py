#!/usr/bin/python3
"""A check over loopback and over a slow link, beside two other POP3 clients.

Runs on the same private Dovecot mailboxes:
  checker   the headless checker (prvln32-check); on the slow link with its
            header cache file, so that the re-check shows what the cache saves
  poplib    Python's poplib: USER, PASS, STAT, LIST, TOP n 1 of every
            message, QUIT
  mpop      Debian's mpop reading every header (a filter that skips every
            message, so it sends TOP n 0 for each and keeps the mail)
and prints, per row, wall time, CPU time (user + sys) and peak RSS of each
client process, the ratios checker / poplib, and over the delay proxy
(bench/delay_proxy.py, a fixed delay each way) the round trips it counted.

Rows: 20, 1,000 and 10,000 messages over loopback; 200, 5,000 and 10,000
messages at 25 ms each way, first check and unchanged re-check; 200 messages at
25 ms through a proxy that refuses CAPA (a server without it). The idle
cost of the desktop program is measured by bench/desktop_benchmark.py.

Goals (printed, never enforced):
  200 at 25 ms: first check <= 0.5 s and ahead of mpop; re-check <= 0.35 s
  10,000 unchanged re-check: <= 10 round trips
  20 on loopback: wall time no more than poplib's
  1,000 and 10,000: CPU <= 1/3 of poplib's; peak RSS at 10,000 <= 16 MiB

Run it on a build without sanitizers:
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRV_BUILD_TESTS=OFF
  cmake --build build/release --target prvln32-check
  /usr/bin/python3 bench/speed_benchmark.py --checker build/release/bin/prvln32-check

Options:
  --checker PATH   the headless checker
  --repeat 3       runs per client and row; the median run is shown
  --delay-ms 25    one-way delay of the proxy
  --rows LIST      which rows, by name: loop20,loop1000,loop10000,slow200,
                   slow5000,slow10000,nocapa200 (default all)
  --slow-poplib    also run poplib on slow5000 (5,005 round trips: minutes)

Needs /usr/bin/python3, dovecot-pop3d, dovecot-imapd and mpop (Debian).
Everything runs on loopback in a temporary directory removed at the end.
"""

import argparse
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_benchmark as cb  # noqa: E402
from check_benchmark import DovecotInstance  # noqa: E402

PASSWORD = cb.PASSWORD
MIB = 1.0  # ru_maxrss / 1024 is MiB already

ALL_ROWS = ["loop20", "loop1000", "loop10000", "slow200", "slow5000", "slow10000", "nocapa200"]


class Proxy:
    """The delay proxy in its own process; reports round trips per connection."""

    def __init__(self, target_port, delay_ms, refuse_capa=False):
        args = [sys.executable, os.path.join(HERE, "delay_proxy.py"), "0", str(target_port),
                str(delay_ms)]
        if refuse_capa:
            args.append("--refuse-capa")
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        first = self.proc.stdout.readline().split()
        self.port = int(first[1])
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.split())

    def drain(self):
        while not self.lines.empty():
            self.lines.get_nowait()

    def round_trips(self, timeout=10):
        """Round trips of the connections since the last call (summed)."""
        total, deadline = None, time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                fields = self.lines.get(timeout=0.2)
            except queue.Empty:
                if total is not None:
                    return total
                continue
            total = (total or 0) + int(fields[1])
        return total

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def checker_has_cache(checker):
    result = subprocess.run([checker, "--help"], capture_output=True, text=True)
    return "--header-cache" in result.stdout + result.stderr


def mpop_args(work_dir, port, user):
    filter_script = os.path.join(work_dir, "skip-every-mail")
    if not os.path.exists(filter_script):
        with open(filter_script, "w") as f:
            f.write("#!/bin/sh\ncat >/dev/null\nexit 2\n")
        os.chmod(filter_script, 0o755)
    uidls = os.path.join(work_dir, f"mpop-{user}.uidls")
    return ["/usr/bin/mpop", "--file=/dev/null", "--host=127.0.0.1", f"--port={port}",
            "--tls=off", "--auth=user", f"--user={user}", f"--passwordeval=echo {PASSWORD}",
            "--only-new=off", "--keep=on", f"--filter={filter_script}",
            f"--uidls-file={uidls}", "--delivery=mbox,/dev/null", "--quiet"]


class Clients:
    def __init__(self, checker, work_dir, use_mpop):
        self.checker = checker
        self.work_dir = work_dir
        self.cache = checker is not None and checker_has_cache(checker)
        self.use_mpop = use_mpop
        self.settings = {}

    def checker_args(self, port, user, cache=True):
        key = (port, user)
        if key not in self.settings:
            # One settings directory per port: the same mailbox behind another proxy.
            port_dir = os.path.join(self.work_dir, f"port{port}")
            os.makedirs(port_dir, exist_ok=True)
            self.settings[key] = cb.prepare_checker(self.checker, port_dir, port, user, PASSWORD)
        args = [self.checker, self.settings[key]]
        return args + ["--header-cache"] if self.cache and cache else args

    def forget_cache(self, port, user):
        settings_dir = self.settings.get((port, user))
        if settings_dir:
            for name in os.listdir(settings_dir):
                if "cache" in name:
                    os.remove(os.path.join(settings_dir, name))

    def poplib_args(self, port, user):
        return [sys.executable, os.path.join(HERE, "check_benchmark.py"), "--reference-client",
                str(port), user, PASSWORD]


def median(runs):
    return cb.median_run(runs) if runs else None


def failed(label, run):
    ok = run.status in (0, 1) if label == "checker" else run.status == 0
    if not ok:
        print(f"    {label} failed (exit status {run.status}): {cb.last_line(run.output)}")


def fmt_run(run, trips=None):
    if run is None:
        return "-"
    text = f"{run.wall:6.3f} s / {run.cpu:6.3f} s / {run.peak_mb:5.1f} MiB"
    return text + (f" / {trips} RT" if trips is not None else "")


def ratio(a, b):
    return f"{a / b:.2f}" if b else "inf"


def run_loopback(clients, port, user, count, repeat):
    runs = {"checker": [], "poplib": [], "mpop": []}
    for _ in range(repeat):
        runs["poplib"].append(cb.measure(clients.poplib_args(port, user)))
        if clients.checker:
            runs["checker"].append(cb.measure(clients.checker_args(port, user, cache=False)))
        if clients.use_mpop:
            runs["mpop"].append(cb.measure(mpop_args(clients.work_dir, port, user)))
    for label, rs in runs.items():
        for r in rs:
            failed(label, r)
    m = {label: median(rs) for label, rs in runs.items()}
    print(f"\n{count} messages, loopback: wall / CPU / peak")
    for label in ("checker", "poplib", "mpop"):
        print(f"  {label:8} {fmt_run(m[label])}")
    c, p = m["checker"], m["poplib"]
    if c and p:
        print(f"  checker / poplib: wall {ratio(c.wall, p.wall)}, CPU {ratio(c.cpu, p.cpu)},"
              f" peak {ratio(c.peak_mb, p.peak_mb)}")
    return m


def measured_with_trips(proxy, args):
    proxy.drain()
    run = cb.measure(args)
    return run, proxy.round_trips()


def run_slow(clients, proxy, user, count, repeat, with_poplib, label):
    port = proxy.port
    rows = {"checker first": [], "checker re-check": [], "poplib": [], "mpop": []}
    for _ in range(repeat):
        if clients.checker:
            clients.forget_cache(port, user)
            rows["checker first"].append(measured_with_trips(proxy, clients.checker_args(port, user)))
            rows["checker re-check"].append(
                measured_with_trips(proxy, clients.checker_args(port, user)))
        if with_poplib:
            rows["poplib"].append(measured_with_trips(proxy, clients.poplib_args(port, user)))
        if clients.use_mpop:
            rows["mpop"].append(measured_with_trips(proxy, mpop_args(clients.work_dir, port, user)))
    print(f"\n{count} messages, {label}: wall / CPU / peak / round trips")
    result = {}
    for name, pairs in rows.items():
        if not pairs:
            continue
        for r, _t in pairs:
            failed(name.split()[0], r)
        pairs.sort(key=lambda rt: rt[0].wall)
        run, trips = pairs[len(pairs) // 2]
        result[name] = (run, trips)
        print(f"  {name:17} {fmt_run(run, trips)}")
    return result


def main(argv):
    parser = argparse.ArgumentParser(description="Check speed over loopback and a slow link.")
    parser.add_argument("--checker")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--delay-ms", type=float, default=25.0)
    parser.add_argument("--rows", default=",".join(ALL_ROWS))
    parser.add_argument("--slow-poplib", action="store_true")
    options = parser.parse_args(argv[1:])
    rows = [r for r in options.rows.split(",") if r]
    checker = os.path.abspath(options.checker) if options.checker else None
    if checker and cb.built_with_sanitizers(checker):
        print(f"note: {checker} is built with sanitizers; its figures are not the real ones")
    use_mpop = os.path.exists("/usr/bin/mpop")
    if not use_mpop:
        print("note: /usr/bin/mpop is not installed; its column stays empty")
    cb.become_subreaper()
    repeat = max(1, options.repeat)

    work_dir = tempfile.mkdtemp(prefix="prv-speed-bench-")
    instance = DovecotInstance(os.path.join(work_dir, "dovecot"))
    server = None
    proxies = []
    try:
        ports, server = instance.start(foreground=True)
        pop3 = ports["pop3_port"]
        clients = Clients(checker, work_dir, use_mpop)
        if clients.checker:
            print(f"checker: {checker}"
                  + (" (with its header cache file)" if clients.cache else " (no header cache)"))
        users = {}

        def mailbox(count):
            if count not in users:
                user = f"speed{count}"
                instance.add_user(user, PASSWORD)
                cb.fill_mailbox(instance, user, count)
                cb.reference_client(pop3, user, PASSWORD)  # Dovecot builds its index now
                users[count] = user
            return users[count]

        for row in rows:
            if row.startswith("loop"):
                count = int(row[4:])
                run_loopback(clients, pop3, mailbox(count), count, repeat)
            elif row.startswith("slow") or row.startswith("nocapa"):
                refuse = row.startswith("nocapa")
                count = int(row[6:] if refuse else row[4:])
                proxy = Proxy(pop3, options.delay_ms, refuse_capa=refuse)
                proxies.append(proxy)
                with_poplib = count <= 1000 or options.slow_poplib
                label = (f"{options.delay_ms:g} ms each way"
                         + (", the server refuses CAPA" if refuse else ""))
                run_slow(clients, proxy, mailbox(count), count,
                         1 if count > 1000 else repeat, with_poplib and not refuse, label)
                if not with_poplib and not refuse:
                    print(f"  poplib            skipped: {count + 5} round trips,"
                          f" about {(count + 5) * 2 * options.delay_ms / 1000:.0f} s (--slow-poplib)")
    finally:
        for p in proxies:
            p.stop()
        if server is not None:
            instance.stop_foreground(server)
        shutil.rmtree(work_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
