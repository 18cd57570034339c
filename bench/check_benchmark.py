#!/usr/bin/python3
"""Speed and memory of one check against a large POP3 mailbox.

Checks a private Dovecot mailbox of 1,000 and of 10,000 messages with
ordinary mail headers, once with the headless checker and once with a
reference client (Python's poplib doing USER, PASS, STAT, LIST, TOP n 1 for
each message and QUIT), in the same run, and prints for each the wall time,
the CPU time (user + sys) and the peak memory (max RSS) of that process,
side by side, with the goals:
  wall time   at most the reference's plus two ticks of 300 ms (0.6 s)
  CPU time    at most a third of the reference's
  CPU growth  from 1,000 to 10,000 messages about linear (x10)
  memory      peak under 40 MB at 10,000 messages
Then a web mailbox (kind Hotmail, our own page server on loopback) whose
inbox page has 1,000 and 4,000 unread rows, read by the headless checker
with headers: wall time, CPU time, peak memory and the page's size, with the
goals
  CPU growth  about linear in the page size
  memory      peak under 40 MB
It only prints; it never fails because a goal is missed.

Run it on a build without sanitizers (Release or RelWithDebInfo), from the
source tree:
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRV_BUILD_TESTS=OFF
  cmake --build build/release --target prvln32-check
  /usr/bin/python3 bench/check_benchmark.py --checker build/release/bin/prvln32-check

Options:
  --checker PATH     the headless checker; without it only the reference runs
  --sizes 1000,10000 mailbox sizes
  --repeat 3         runs of each client per size; the median run is shown
  --web-sizes 1000,4000  unread rows of the web mailbox's inbox page
  --web-only         only the web mailbox; --no-web: only POP3

Each check's settings are made with "PATH --import FILE SETTINGS_DIR".
Needs Debian's /usr/bin/python3 and the packages dovecot-pop3d and
dovecot-imapd.  Everything (Dovecot included) runs on loopback in a temporary
directory that is removed at the end.
"""

import argparse
import ctypes
import email.utils
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scripts", "servers"))
from dovecot_instance import DovecotInstance, MaildirNamer  # noqa: E402

TICK_SECONDS = 0.3
MEMORY_GOAL_MB = 40.0
PASSWORD = "bench-pass"

# -- the mailbox -------------------------------------------------------------
FIRST_NAMES = ["Anna", "Ben", "Clara", "David", "Eva", "Frank", "Greta", "Hugo", "Ines", "Jon",
               "Karin", "Luis", "Mona", "Nils", "Olga", "Paul"]
LAST_NAMES = ["Adams", "Berger", "Costa", "Dubois", "Evans", "Fischer", "Garcia", "Hansen",
              "Ivanova", "Jensen", "Kowalski", "Larsen", "Moreau", "Novak", "Olsen", "Petrov"]
DOMAINS = ["mail.example", "example.com", "example.org", "lists.example.net", "corp.example"]
SUBJECTS = ["Meeting notes", "Invoice {n}", "Re: your order #{n}", "Weekly report",
            "Fwd: photos", "Question about the release", "[list] digest, vol {n}",
            "Build {n} succeeded", "Lunch on Friday?", "Travel plans"]
ENCODED_SUBJECTS = ["=?UTF-8?Q?Caf=C3=A9_{n}?=", "=?ISO-8859-1?Q?R=E9union_{n}?=",
                    "=?UTF-8?B?R3LDvMOfZSBhdXMgQmVybGlu?= {n}"]
BASE64_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
BODY = ("Hello,\n\nthis is message {n} of the benchmark mailbox. It has a few lines\n"
        "of ordinary text so that TOP has a body line to send.\n\nRegards\n")


def person(rng):
    first, last = rng.choice(FIRST_NAMES), rng.choice(LAST_NAMES)
    return f"{first} {last}", f"{first.lower()}.{last.lower()}@{rng.choice(DOMAINS)}"


def benchmark_message(rng, n, when):
    """One message with the header lines real mail carries (about 1.5 KB)."""
    name, address = person(rng)
    to_name, to_address = person(rng)
    subject = rng.choice(ENCODED_SUBJECTS if rng.random() < 0.15 else SUBJECTS).format(n=n)
    relay = rng.randint(1, 250)
    date = email.utils.formatdate(when, localtime=False)
    signature = "".join(rng.choice(BASE64_ALPHABET) for _ in range(340))
    folded = "\n\t".join(signature[i:i + 72] for i in range(0, len(signature), 72))
    lines = [
        f"Return-Path: <{address}>",
        f"Delivered-To: {to_address}",
        f"Received: from mx{relay}.example.net (mx{relay}.example.net [192.0.2.{relay}])",
        f"\tby mail.example (Postfix) with ESMTPS id {n:08X}",
        f"\tfor <{to_address}>; {date}",
        f"Received: from [198.51.100.{relay}] by mx{relay}.example.net with ESMTPSA;",
        f"\t{date}",
        "DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=example.com; s=mail;",
        f"\tb={folded}",
        f"Message-ID: <{n}.{relay}.bench@{address.split('@')[1]}>",
        f"Date: {date}",
        f'From: "{name}" <{address}>',
        f"To: {to_name} <{to_address}>",
        f"Subject: {subject}",
        "MIME-Version: 1.0",
        "Content-Type: text/plain; charset=UTF-8",
        "Content-Transfer-Encoding: 8bit",
        "X-Mailer: Example Mail 4.2",
        "",
    ]
    return ("\n".join(lines) + "\n" + BODY.format(n=n)).encode("utf-8")


def fill_mailbox(instance, user, count, seed=1999):
    """Writes the Maildir files directly: far faster than SMTP or LMTP."""
    rng = random.Random(seed)
    namer = MaildirNamer()
    start = time.time() - count * 60
    for n in range(1, count + 1):
        instance.deliver(user, benchmark_message(rng, n, start + n * 60), namer)


# -- the reference client ----------------------------------------------------
def reference_client(port, user, password):
    """USER, PASS, STAT, LIST, TOP n 1 for every message, QUIT; returns the count."""
    import poplib
    pop = poplib.POP3("127.0.0.1", port, timeout=60)
    pop.user(user)
    pop.pass_(password)
    count, _size = pop.stat()
    pop.list()
    for n in range(1, count + 1):
        pop.top(n, 1)
    pop.quit()
    return count


# -- measuring ---------------------------------------------------------------
class Run:
    def __init__(self, wall, usage, status, output):
        self.wall, self.user, self.sys = wall, usage.ru_utime, usage.ru_stime
        self.cpu, self.peak_mb = self.user + self.sys, usage.ru_maxrss / 1024.0
        self.status, self.output = status, output


PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def measure(args, env=None):
    """Runs one process (with env, else ours); its wall time, CPU time and
    peak memory from wait4.

    A process forked from this script would start with this script's memory
    as its peak (Linux keeps the largest resident size across exec), so the
    measured process is forked by a small shell instead; the shell leaves it
    to us (we are its subreaper) and wait4 reports it alone.
    """
    with tempfile.NamedTemporaryFile() as out:
        started = time.monotonic()
        shell = subprocess.Popen(
            ["/bin/sh", "-c", 'out=$1; shift; "$@" </dev/null >"$out" 2>&1 & echo $!', "sh",
             out.name] + args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, env=env)
        pid = int(shell.stdout.read().strip())
        shell.wait()
        _pid, status, usage = os.wait4(pid, 0)
        wall = time.monotonic() - started
        output = out.read().decode(errors="replace")
    return Run(wall, usage, os.waitstatus_to_exitcode(status), output)


def interpreter_start_up(repeat):
    """What the reference pays before its first command: Python and poplib."""
    return median_run([measure([sys.executable, "-c", "import poplib"]) for _ in range(repeat)])


def median_run(runs):
    by_wall = sorted(runs, key=lambda r: r.wall)
    return by_wall[len(by_wall) // 2]


def checker_settings_text(port, user, password):
    return f"""[Settings]
bGetHeaders=1
iShowLines=0
iTimeOut=60
bNews=0
bEmailRejection=0
bEmailNotify=0
bImportant=0
iWaitMinutes=0
bCheckingLoggFile=0

[Mailbox1]
sName=Benchmark mailbox
cKind=P
sUser={user}
sPass={password}
sServer=127.0.0.1:{port}
bDisabled=0
"""


def prepare_checker(checker, work_dir, port, user, password):
    settings_dir = os.path.join(work_dir, f"settings-{user}")
    os.makedirs(settings_dir, mode=0o700)
    settings_file = os.path.join(work_dir, f"{user}.ini")
    with open(settings_file, "w") as f:
        f.write(checker_settings_text(port, user, password))
    result = subprocess.run([checker, "--import", settings_file, settings_dir],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{checker} --import failed ({result.returncode}):\n"
                           + result.stdout + result.stderr)
    return settings_dir


def last_line(text):
    lines = [line for line in text.splitlines() if line.strip()]
    return lines[-1] if lines else "(no output)"


def built_with_sanitizers(path):
    try:
        result = subprocess.run(["ldd", path], capture_output=True, text=True)
    except OSError:
        return False
    return "libasan" in result.stdout or "libubsan" in result.stdout


# -- the report --------------------------------------------------------------
def verdict(ok):
    return "met" if ok else "MISSED"


def print_size_report(count, reference, checker):
    print(f"\n{count} messages")
    print(f"  {'':10} {'wall s':>8} {'CPU s':>8} {'(user':>8} {'+ sys)':>8} {'peak MB':>8}")
    for label, run in (("reference", reference), ("checker", checker)):
        if run is not None:
            print(f"  {label:10} {run.wall:8.3f} {run.cpu:8.3f} {run.user:8.3f} {run.sys:8.3f}"
                  f" {run.peak_mb:8.1f}")
    if checker is None:
        return
    wall_limit = reference.wall + 2 * TICK_SECONDS
    cpu_limit = reference.cpu / 3
    print(f"  wall: {checker.wall:.3f} s, goal <= {reference.wall:.3f} + {2 * TICK_SECONDS:.1f}"
          f" = {wall_limit:.3f} s ({verdict(checker.wall <= wall_limit)};"
          f" checker - reference = {checker.wall - reference.wall:+.3f} s)")
    ratio = checker.cpu / reference.cpu if reference.cpu > 0 else float("inf")
    print(f"  CPU:  {checker.cpu:.3f} s, goal <= {reference.cpu:.3f} / 3 = {cpu_limit:.3f} s"
          f" ({verdict(checker.cpu <= cpu_limit)}; checker / reference = {ratio:.2f})")
    print(f"  checker said: {last_line(checker.output)} (exit status {checker.status})")


def print_growth_report(results):
    sizes = sorted(results)
    if len(sizes) < 2:
        return
    small, large = sizes[0], sizes[-1]
    factor = large / small
    print(f"\nCPU growth {small} -> {large} messages (x{factor:g} messages):")
    for label in ("reference", "checker"):
        a, b = results[small].get(label), results[large].get(label)
        if a is None or b is None:
            continue
        growth = b.cpu / a.cpu if a.cpu > 0 else float("inf")
        print(f"  {label:10} x{growth:.1f}  ({growth / factor:.2f} of linear)")
    checker = results[large].get("checker")
    if checker is not None:
        print(f"peak memory at {large} messages: {checker.peak_mb:.1f} MB,"
              f" goal < {MEMORY_GOAL_MB:.0f} MB ({verdict(checker.peak_mb < MEMORY_GOAL_MB)})")


# -- the web mailbox ---------------------------------------------------------
WEB_ACCOUNT = "bench"


def web_rows(count):
    rng = random.Random(count)
    rows = []
    for n in range(1, count + 1):
        name, _address = person(rng)
        subject = rng.choice(SUBJECTS).format(n=n)
        rows.append({"id": str(n), "unread": True, "from": name, "subject": subject,
                     "date": f"Dec {1 + n % 28}, 1999"})
    return rows


def web_settings_text(port):
    return f"""[Settings]
bGetHeaders=1
iShowLines=0
iTimeOut=60
bNews=0
bEmailNotify=0
bImportant=0
iWaitMinutes=0
bCheckingLoggFile=0

[Mailbox1]
sName=Web benchmark mailbox
cKind=H
sUser={WEB_ACCOUNT}
sPass={PASSWORD}
sServer=
bDisabled=0

[Program]
HotmailHost=127.0.0.1:{port}
"""


def run_web_benchmark(checker, sizes, repeat):
    work_dir = tempfile.mkdtemp(prefix="prv-bench-web-")
    pages_dir = os.path.join(work_dir, "pages")
    server = subprocess.Popen(
        [sys.executable, os.path.join(HERE, "..", "scripts", "servers", "hotmail_pages.py"), pages_dir,
         "--watch-stdin"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        port = json.loads(server.stdout.readline())["port"]
        results = {}
        for count in sizes:
            with open(os.path.join(pages_dir, "config.json"), "w") as f:
                json.dump({"accounts": {WEB_ACCOUNT: PASSWORD}, "inbox": {"rows": web_rows(count)}}, f)
            inbox = f"http://127.0.0.1:{port}/cgi-bin/HoTMaiL?curmbox=ACTIVE&sid=s7f3a"
            page_kb = len(urllib.request.urlopen(inbox, timeout=30).read()) / 1024.0
            settings_dir = os.path.join(work_dir, f"settings-{count}")
            os.makedirs(settings_dir, mode=0o700)
            settings_file = os.path.join(work_dir, f"web-{count}.ini")
            with open(settings_file, "w") as f:
                f.write(web_settings_text(port))
            imported = subprocess.run([checker, "--import", settings_file, settings_dir],
                                      capture_output=True, text=True)
            if imported.returncode != 0:
                raise RuntimeError(f"{checker} --import failed:\n{imported.stdout}{imported.stderr}")
            runs = [measure([checker, settings_dir]) for _ in range(repeat)]
            for run in runs:
                if run.status not in (0, 1):
                    print(f"  the checker failed (exit status {run.status}):\n{run.output}")
            run = median_run(runs)
            results[count] = (run, page_kb)
            print(f"\nweb mailbox, {count} unread rows (inbox page {page_kb:.0f} KB)")
            print(f"  checker: wall {run.wall:.3f} s, CPU {run.cpu:.3f} s (user {run.user:.3f} + sys"
                  f" {run.sys:.3f}), peak {run.peak_mb:.1f} MB")
            print(f"  checker said: {web_title_line(run.output)}")
        sizes_done = sorted(results)
        if len(sizes_done) >= 2:
            (small, small_kb), (large, large_kb) = results[sizes_done[0]], results[sizes_done[-1]]
            factor = large_kb / small_kb
            growth = large.cpu / small.cpu if small.cpu > 0 else float("inf")
            print(f"\nweb CPU growth x{growth:.1f} for a page x{factor:.1f} as large"
                  f" ({growth / factor:.2f} of linear)")
        peak = max(run.peak_mb for run, _kb in results.values())
        print(f"web peak memory {peak:.1f} MB, goal < {MEMORY_GOAL_MB:.0f} MB"
              f" ({verdict(peak < MEMORY_GOAL_MB)})")
    finally:
        server.stdin.close()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(work_dir, ignore_errors=True)


def web_title_line(text):
    for line in text.splitlines():
        if line.startswith("Web benchmark mailbox"):
            return line
    return last_line(text)


# -- main --------------------------------------------------------------------
def run_benchmark(checker, sizes, repeat):
    work_dir = tempfile.mkdtemp(prefix="prv-bench-")
    instance = DovecotInstance(os.path.join(work_dir, "dovecot"))
    proc = None
    try:
        ports, proc = instance.start(foreground=True)
        port = ports["pop3_port"]
        start_up = interpreter_start_up(repeat)
        print(f"reference start-up alone (Python, import poplib): wall {start_up.wall:.3f} s,"
              f" CPU {start_up.cpu:.3f} s, peak {start_up.peak_mb:.1f} MB (included below)")
        results = {}
        for count in sizes:
            user = f"bench{count}"
            instance.add_user(user, PASSWORD)
            started = time.monotonic()
            fill_mailbox(instance, user, count)
            # The first log-in moves the new mail to cur/ and builds Dovecot's
            # index; neither client should pay for that.
            seen = reference_client(port, user, PASSWORD)
            print(f"mailbox of {seen} messages ready in {time.monotonic() - started:.1f} s",
                  flush=True)
            if seen != count:
                print(f"  warning: the mailbox holds {seen} messages, not {count}")
            reference_args = [sys.executable, os.path.abspath(__file__),
                              "--reference-client", str(port), user, PASSWORD]
            checker_args = None
            if checker:
                checker_args = [checker, prepare_checker(checker, work_dir, port, user, PASSWORD)]
            runs = {"reference": [], "checker": []}
            # Alternate the clients so that both meet the same conditions.
            for _ in range(repeat):
                runs["reference"].append(measure(reference_args))
                if checker_args:
                    runs["checker"].append(measure(checker_args))
            for run in runs["reference"]:
                if run.status != 0:
                    print(f"  the reference client failed:\n{run.output}")
            for run in runs["checker"]:
                if run.status not in (0, 1):  # neither mail waiting nor no mail
                    print(f"  the checker failed (exit status {run.status}):\n{run.output}")
            results[count] = {label: median_run(r) for label, r in runs.items() if r}
            print_size_report(count, results[count]["reference"], results[count].get("checker"))
        print_growth_report(results)
    finally:
        if proc is not None:
            instance.stop_foreground(proc)
        shutil.rmtree(work_dir, ignore_errors=True)


def main(argv):
    if len(argv) == 5 and argv[1] == "--reference-client":
        reference_client(int(argv[2]), argv[3], argv[4])
        return 0
    parser = argparse.ArgumentParser(description="Speed and memory of one check.")
    parser.add_argument("--checker", help="path of prvln32-check")
    parser.add_argument("--sizes", default="1000,10000")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--web-sizes", default="1000,4000")
    parser.add_argument("--web-only", action="store_true")
    parser.add_argument("--no-web", action="store_true")
    options = parser.parse_args(argv[1:])
    sizes = [int(s) for s in options.sizes.split(",") if s]
    checker = os.path.abspath(options.checker) if options.checker else None
    if checker and built_with_sanitizers(checker):
        print(f"note: {checker} is built with sanitizers; its figures are not the real ones")
    if not checker:
        print("no --checker given: measuring the reference client only")
    become_subreaper()
    if not options.web_only:
        run_benchmark(checker, sizes, max(1, options.repeat))
    if checker and not options.no_web:
        web_sizes = [int(s) for s in options.web_sizes.split(",") if s]
        run_web_benchmark(checker, web_sizes, max(1, options.repeat))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
