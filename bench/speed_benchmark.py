#!/usr/bin/python3
"""A check over loopback, over a slow link and over TLS, beside other POP3 clients.

Runs on the same private Dovecot mailboxes, of messages of 2 to 30 KB with
headers as a busy inbox has them (bench/speed_mailbox.py):
  checker   the headless checker (prvln32-check); on the slow link with its
            header cache file, so that the re-check shows what the cache saves
  floor     the fewest round trips a client can make: the greeting, then
            USER, PASS and STAT in one write, then LIST, UIDL, TOP n 1 of
            every message and QUIT in one write (written while the replies
            are read, so that neither side stalls); it only counts the replies
  poplib    Python's poplib: USER, PASS, STAT, LIST, TOP n 1 of every
            message, QUIT
  mpop      Debian's mpop reading every header (a filter that skips every
            message, so it sends TOP n 0 for each and keeps the mail)
and prints, per row, wall time, CPU time (user + sys) and peak RSS of each
client process, and over the delay proxy (bench/delay_proxy.py, a fixed delay
each way) the round trips it counted and the bytes each side sent.

Rows:
  loopN     N messages over loopback (20, 1,000, 10,000, 50,000)
  slowN     N messages at 25 ms each way, first check and unchanged re-check
            (200, 5,000, 10,000, 50,000)
  nocapa200 200 messages at 25 ms through a proxy that refuses CAPA (a
            server without it: one command at a time)
  tls1000   1,000 messages in the clear, over POP3S with SSL_CERT_FILE unset
            and set (to the system's bundle), and over STLS
The idle cost of the desktop program is measured by bench/desktop_benchmark.py.

Goals (printed beside the figures, never enforced):
  slow200    first check <= 0.5 s and ahead of mpop; re-check <= 0.35 s
  slowN      first check wall <= 1.4 x the floor's; re-check <= 10 round
             trips and wall <= 1.3 x the floor's
  slow50000  first check <= 8 round trips
  slow10000  re-check CPU <= 1/2 of the first check's
  loop20     wall no more than poplib's
  loop1000, loop10000  CPU <= 1/3 of poplib's; peak RSS at 10,000 <= 16 MiB
  tls1000    POP3S CPU <= 1.5 x the clear check's, with and without
             SSL_CERT_FILE

Run it on a build without sanitizers:
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRV_BUILD_TESTS=OFF
  cmake --build build/release --target prvln32-check
  /usr/bin/python3 bench/speed_benchmark.py --checker build/release/bin/prvln32-check

Options:
  --checker PATH   the headless checker
  --repeat 3       runs per client and row; the median run is shown (rows
                   above 1,000 messages over the slow link run once)
  --delay-ms 25    one-way delay of the proxy
  --rows LIST      which rows, by name (default all of the above)
  --slow-poplib    also run poplib on the slow rows above 1,000 messages
                   (one round trip per message: minutes)
  --mpop-above     also run mpop on the rows above 10,000 messages (it
                   starts its filter for each message: minutes)
  --no-mpop        leave mpop out

Needs /usr/bin/python3, dovecot-pop3d, dovecot-imapd, openssl and mpop
(Debian; scripts/deps.sh bench). Everything runs on loopback in a temporary
directory removed at the end.
"""

import argparse
import os
import queue
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scripts", "servers"))
import check_benchmark as cb  # noqa: E402
import speed_mailbox  # noqa: E402
import test_certificates  # noqa: E402
import tls_benchmark  # noqa: E402
from check_benchmark import DovecotInstance  # noqa: E402

PASSWORD = cb.PASSWORD
SYSTEM_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"
MPOP_MAX = 10000  # above it only with --mpop-above

ALL_ROWS = ["loop20", "loop1000", "loop10000", "loop50000", "slow200", "slow5000", "slow10000",
            "slow50000", "nocapa200", "tls1000"]


# -- the floor client ----------------------------------------------------------
def floor_client(port, user, password):
    """Two writes after the greeting; reads to the server's close after QUIT.

    Every reply but the greeting's, USER's, PASS's, STAT's and QUIT's is a
    multi-line one, so the replies are counted by their ending line rather
    than parsed: what the floor costs is the link's, not its own.
    """
    sock = socket.create_connection(("127.0.0.1", port), timeout=300)
    reader = sock.makefile("rb", buffering=256 * 1024)
    if not reader.readline().startswith(b"+OK"):
        raise RuntimeError("no greeting")
    sock.sendall(f"USER {user}\r\nPASS {password}\r\nSTAT\r\n".encode())
    replies = [reader.readline() for _ in range(3)]
    if not all(r.startswith(b"+OK") for r in replies):
        raise RuntimeError(f"log-in refused: {replies}")
    count = int(replies[2].split()[1])
    commands = (b"LIST\r\nUIDL\r\n" + b"".join(b"TOP %d 1\r\n" % n for n in range(1, count + 1))
                + b"QUIT\r\n")
    writer = threading.Thread(target=sock.sendall, args=(commands,))
    writer.start()
    ends, tail, last = 0, b"", b""
    while True:
        data = reader.read1(256 * 1024)
        if not data:
            break
        # A match cannot lie within the four bytes kept, so none counts twice.
        ends += (tail + data).count(b"\r\n.\r\n")
        tail = data[-4:]
        last = (last + data)[-64:]
    writer.join()
    sock.close()
    if ends != count + 2 or b"\r\n+OK" not in last:
        raise RuntimeError(f"{ends} multi-line replies of {count + 2}, then {last[-30:]!r}")
    return count


# -- the delay proxy -----------------------------------------------------------
class Link:
    """What the proxy counted for the connections of one client run."""

    def __init__(self):
        self.round_trips, self.client_bytes, self.server_bytes = 0, 0, 0

    def text(self):
        return (f"{self.round_trips} RT, sent {self.client_bytes / 1024:.0f} KiB,"
                f" received {self.server_bytes / 1024 / 1024:.1f} MiB")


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

    def link(self, timeout=10):
        """The connections since the last call, summed; None when there were none."""
        total, deadline = None, time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                fields = self.lines.get(timeout=0.2)
            except queue.Empty:
                if total is not None:
                    return total
                continue
            total = total or Link()
            total.round_trips += int(fields[1])
            total.client_bytes += int(fields[2])
            total.server_bytes += int(fields[3])
        return total

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


# -- the clients -----------------------------------------------------------------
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
    def __init__(self, checker, work_dir, use_mpop, mpop_max):
        self.checker = checker
        self.work_dir = work_dir
        self.cache = checker is not None and checker_has_cache(checker)
        self.use_mpop = use_mpop
        self.mpop_max = mpop_max
        self.settings = {}

    def mpop_for(self, count):
        return self.use_mpop and count <= self.mpop_max

    def checker_args(self, port, user, cache=True):
        key = (port, user)
        if key not in self.settings:
            # One settings directory per port: the same mailbox behind another proxy.
            port_dir = os.path.join(self.work_dir, f"port{port}")
            os.makedirs(port_dir, exist_ok=True)
            self.settings[key] = cb.prepare_checker(self.checker, port_dir, port, user, PASSWORD)
        args = [self.checker, self.settings[key]]
        return args + ["--header-cache"] if self.cache and cache else args

    def cache_files(self, port, user):
        settings_dir = self.settings.get((port, user))
        if not settings_dir:
            return []
        return [os.path.join(settings_dir, n) for n in os.listdir(settings_dir) if "cache" in n]

    def forget_cache(self, port, user):
        for path in self.cache_files(port, user):
            os.remove(path)

    def cache_bytes(self, port, user):
        return sum(os.path.getsize(p) for p in self.cache_files(port, user))

    def poplib_args(self, port, user):
        return [sys.executable, os.path.join(HERE, "check_benchmark.py"), "--reference-client",
                str(port), user, PASSWORD]

    def floor_args(self, port, user):
        return [sys.executable, os.path.abspath(__file__), "--floor-client", str(port), user,
                PASSWORD]


# -- the report ------------------------------------------------------------------
class Goals:
    """Every goal's line, printed with its row and again at the end."""

    def __init__(self):
        self.lines = []

    def check(self, row, figure, value, limit, text):
        if value is None or limit is None:
            line = f"{row:10} {figure:34} {'-':>8}   goal {text}  (not measured)"
        else:
            line = (f"{row:10} {figure:34} {value:8.3f}   goal {text}"
                    f"  ({cb.verdict(value <= limit)})")
        self.lines.append(line)
        print("  goal: " + line)

    def summary(self):
        if self.lines:
            print("\nGoals")
            for line in self.lines:
                print("  " + line)


def failed(label, run):
    ok = run.status in (0, 1) if label == "checker" else run.status == 0
    if not ok:
        print(f"    {label} failed (exit status {run.status}): {cb.last_line(run.output)}")
    return not ok


def fmt_run(run):
    if run is None:
        return "-"
    return f"{run.wall:7.3f} s / {run.cpu:6.3f} s / {run.peak_mb:6.1f} MiB"


def ratio(a, b):
    return a / b if a is not None and b else None


def median(runs):
    return cb.median_run(runs) if runs else None


def run_loopback(clients, port, user, count, repeat, goals):
    row = f"loop{count}"
    runs = {"checker": [], "floor": [], "poplib": [], "mpop": []}
    for _ in range(repeat):
        runs["floor"].append(cb.measure(clients.floor_args(port, user)))
        runs["poplib"].append(cb.measure(clients.poplib_args(port, user)))
        if clients.checker:
            runs["checker"].append(cb.measure(clients.checker_args(port, user, cache=False)))
        if clients.mpop_for(count):
            runs["mpop"].append(cb.measure(mpop_args(clients.work_dir, port, user)))
    for label, rs in runs.items():
        for r in rs:
            failed(label, r)
    m = {label: median(rs) for label, rs in runs.items()}
    print(f"\n{count} messages, loopback: wall / CPU / peak")
    for label in ("checker", "floor", "poplib", "mpop"):
        print(f"  {label:8} {fmt_run(m[label])}")
    c, p = m["checker"], m["poplib"]
    if not c:
        return
    if count <= 20:
        goals.check(row, "wall / poplib's", ratio(c.wall, p.wall), 1.0, "<= 1")
    elif count <= 10000:
        goals.check(row, "CPU / poplib's", ratio(c.cpu, p.cpu), 1 / 3, "<= 0.333")
    else:
        print(f"  checker / poplib: wall {ratio(c.wall, p.wall):.2f}, CPU {ratio(c.cpu, p.cpu):.2f}")
    if count == 10000:
        goals.check(row, "peak MiB, default settings", c.peak_mb, 16.0, "<= 16")


def measured_with_link(proxy, args):
    proxy.drain()
    run = cb.measure(args)
    return run, proxy.link()


def median_with_link(pairs):
    pairs = sorted(pairs, key=lambda rl: rl[0].wall)
    return pairs[len(pairs) // 2]


def run_slow(clients, proxy, user, count, repeat, with_poplib, refuses_capa, goals):
    port = proxy.port
    row = f"{'nocapa' if refuses_capa else 'slow'}{count}"
    rows = {"checker first": [], "checker re-check": [], "floor": [], "poplib": [], "mpop": []}
    cache_sizes = []
    for _ in range(repeat):
        if clients.checker:
            clients.forget_cache(port, user)
            rows["checker first"].append(measured_with_link(proxy, clients.checker_args(port, user)))
            cache_sizes.append(clients.cache_bytes(port, user))
            rows["checker re-check"].append(
                measured_with_link(proxy, clients.checker_args(port, user)))
        if not refuses_capa:
            rows["floor"].append(measured_with_link(proxy, clients.floor_args(port, user)))
        if with_poplib:
            rows["poplib"].append(measured_with_link(proxy, clients.poplib_args(port, user)))
        if clients.mpop_for(count):
            rows["mpop"].append(measured_with_link(proxy, mpop_args(clients.work_dir, port, user)))
    label = f"{proxy_delay_ms:g} ms each way" + (", the server refuses CAPA" if refuses_capa else "")
    print(f"\n{count} messages, {label}: wall / CPU / peak / round trips and bytes")
    m = {}
    for name, pairs in rows.items():
        if not pairs:
            continue
        for r, _l in pairs:
            failed(name.split()[0], r)
        m[name] = median_with_link(pairs)
        run, link = m[name]
        print(f"  {name:17} {fmt_run(run)} / {link.text() if link else '-'}")
    if not with_poplib and not refuses_capa:
        print(f"  poplib            skipped: {count + 5} round trips,"
              f" about {(count + 5) * 2 * proxy_delay_ms / 1000:.0f} s (--slow-poplib)")
    if cache_sizes and clients.cache:
        print(f"  header cache file after the first check: {max(cache_sizes) / 1024 / 1024:.1f} MiB")
    if "checker first" not in m:
        return
    (first, first_link), (again, again_link) = m["checker first"], m["checker re-check"]
    floor = m.get("floor", (None, None))[0]
    if refuses_capa:
        print(f"  (one command at a time: {first_link.round_trips if first_link else '-'}"
              f" round trips for {count} messages)")
        return
    goals.check(row, "first check wall / floor's", ratio(first.wall, floor and floor.wall), 1.4,
                "<= 1.4")
    goals.check(row, "re-check wall / floor's", ratio(again.wall, floor and floor.wall), 1.3,
                "<= 1.3")
    goals.check(row, "re-check round trips", again_link and again_link.round_trips, 10, "<= 10")
    if count == 200:
        goals.check(row, "first check wall s", first.wall, 0.5, "<= 0.5")
        goals.check(row, "re-check wall s", again.wall, 0.35, "<= 0.35")
        if "mpop" in m:
            goals.check(row, "first check wall / mpop's", ratio(first.wall, m["mpop"][0].wall),
                        1.0, "<= 1")
    if count >= 50000:
        goals.check(row, "first check round trips", first_link and first_link.round_trips, 8,
                    "<= 8")
    if count == 10000:
        goals.check(row, "re-check CPU / first check's", ratio(again.cpu, first.cpu), 0.5,
                    "<= 0.5")


proxy_delay_ms = 25.0


def run_tls(checker, work_dir, count, repeat, goals):
    """The clear check, POP3S without and with SSL_CERT_FILE, and STLS."""
    tls_dir = os.path.join(work_dir, "tls")
    certs = test_certificates.make(os.path.join(tls_dir, "certs"))
    fingerprint = tls_benchmark.fingerprint_of(certs["valid"]["cert"])
    instance = DovecotInstance(os.path.join(tls_dir, "dovecot"),
                               (certs["valid"]["cert"], certs["valid"]["key"], "yes"))
    ports, proc = instance.start(foreground=True)
    try:
        user = "tlsbench"
        instance.add_user(user, PASSWORD)
        speed_mailbox.fill(instance, user, count)
        cb.reference_client(ports["pop3_port"], user, PASSWORD)  # Dovecot builds its index
        # The certificate is one the user accepted, the way it is with the
        # system's authorities alone.
        without = {k: v for k, v in os.environ.items() if k != "SSL_CERT_FILE"}
        with_bundle = dict(without, SSL_CERT_FILE=SYSTEM_BUNDLE)
        kinds = [("clear", ports["pop3_port"], "none", without),
                 ("POP3S", ports["pop3s_port"], "tls", without),
                 ("POP3S, SSL_CERT_FILE set", ports["pop3s_port"], "tls", with_bundle),
                 ("STLS", ports["pop3_port"], "starttls", without)]
        dirs = {}
        for name, port, security, _env in kinds:
            if security not in dirs:
                dirs[security] = tls_benchmark.prepare(checker, tls_dir, security, port, user,
                                                       security, fingerprint)
        runs = {name: [] for name, _, _, _ in kinds}
        for _ in range(repeat):
            for name, _port, security, env in kinds:
                runs[name].append(cb.measure([checker, dirs[security]], env=env))
        m = {name: median(r) for name, r in runs.items()}
        print(f"\n{count} messages over TLS, median of {repeat}: wall / CPU / peak, checker said")
        for name, _, _, _ in kinds:
            failed("checker", m[name])
            print(f"  {name:25} {fmt_run(m[name])}  {cb.last_line(m[name].output)}")
        clear = m["clear"]
        for name in ("POP3S", "POP3S, SSL_CERT_FILE set"):
            goals.check("tls1000", f"{name} CPU / clear's", ratio(m[name].cpu, clear.cpu), 1.5,
                        "<= 1.5")
    finally:
        instance.stop_foreground(proc)


def main(argv):
    global proxy_delay_ms
    if len(argv) == 5 and argv[1] == "--floor-client":
        floor_client(int(argv[2]), argv[3], argv[4])
        return 0
    parser = argparse.ArgumentParser(description="Check speed over loopback, a slow link and TLS.")
    parser.add_argument("--checker")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--delay-ms", type=float, default=25.0)
    parser.add_argument("--rows", default=",".join(ALL_ROWS))
    parser.add_argument("--slow-poplib", action="store_true")
    parser.add_argument("--mpop-above", action="store_true")
    parser.add_argument("--no-mpop", action="store_true")
    options = parser.parse_args(argv[1:])
    rows = [r for r in options.rows.split(",") if r]
    unknown = [r for r in rows if r not in ALL_ROWS]
    if unknown:
        parser.error(f"unknown rows: {','.join(unknown)} (known: {','.join(ALL_ROWS)})")
    proxy_delay_ms = options.delay_ms
    checker = os.path.abspath(options.checker) if options.checker else None
    if checker and cb.built_with_sanitizers(checker):
        print(f"note: {checker} is built with sanitizers; its figures are not the real ones")
    use_mpop = os.path.exists("/usr/bin/mpop") and not options.no_mpop
    if not use_mpop and not options.no_mpop:
        print("note: /usr/bin/mpop is not installed; its column stays empty")
    cb.become_subreaper()
    repeat = max(1, options.repeat)
    goals = Goals()

    work_dir = tempfile.mkdtemp(prefix="prv-speed-bench-")
    instance = DovecotInstance(os.path.join(work_dir, "dovecot"))
    server = None
    proxies = []
    try:
        ports, server = instance.start(foreground=True)
        pop3 = ports["pop3_port"]
        clients = Clients(checker, work_dir, use_mpop,
                          float("inf") if options.mpop_above else MPOP_MAX)
        if clients.checker:
            print(f"checker: {checker}"
                  + (" (with its header cache file)" if clients.cache else " (no header cache)"))
        users = {}

        def mailbox(count):
            if count not in users:
                user = f"speed{count}"
                instance.add_user(user, PASSWORD)
                started = time.monotonic()
                speed_mailbox.fill(instance, user, count)
                cb.reference_client(pop3, user, PASSWORD)  # Dovecot builds its index now
                print(f"(mailbox of {count} messages ready in {time.monotonic() - started:.0f} s)",
                      flush=True)
                users[count] = user
            return users[count]

        for row in rows:
            if row.startswith("loop"):
                count = int(row[4:])
                run_loopback(clients, pop3, mailbox(count), count, repeat, goals)
            elif row.startswith("slow") or row.startswith("nocapa"):
                refuse = row.startswith("nocapa")
                count = int(row[6:] if refuse else row[4:])
                proxy = Proxy(pop3, options.delay_ms, refuse_capa=refuse)
                proxies.append(proxy)
                with_poplib = (count <= 1000 or options.slow_poplib) and not refuse
                run_slow(clients, proxy, mailbox(count), count, 1 if count > 1000 else repeat,
                         with_poplib, refuse, goals)
            elif row.startswith("tls") and checker:
                run_tls(checker, work_dir, int(row[3:]), repeat, goals)
            sys.stdout.flush()
        goals.summary()
    finally:
        for p in proxies:
            p.stop()
        if server is not None:
            instance.stop_foreground(server)
        shutil.rmtree(work_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
