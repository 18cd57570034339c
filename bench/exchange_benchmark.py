#!/usr/bin/python3
"""Speed and memory of one check of an Exchange mailbox over IMAP.

Checks a private Dovecot account whose unread messages are spread over 20
ticked folders, at 1,000 and at 5,000 messages, with the headless checker
showing 9 body lines a message, and prints the wall time, the CPU time
(user + sys) and the peak memory (max RSS) of the checker's process. In the
same run a Python imaplib client does the same work (every folder's unread
headers and the first 2 KB of their text). Both run once on loopback and
once through the delay proxy (bench/delay_proxy.py, 25 ms each way), which
counts the round trips. The goals:
  growth       time from the smaller to the larger count about linear
  memory       peak under 60 MB at 5,000 messages
  round trips  at most 2 a folder plus a constant
It only prints; it never fails because a goal is missed.

Run it on a build without sanitizers, from the source tree:
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRV_BUILD_TESTS=OFF
  cmake --build build/release --target prvln32-check
  /usr/bin/python3 bench/exchange_benchmark.py --checker build/release/bin/prvln32-check

Options:
  --checker PATH     the headless checker (required)
  --sizes 1000,5000  message counts
  --folders 20       folders the messages are spread over
  --repeat 3         runs per size; the median run is shown
  --delay-ms 25      one-way delay of the proxied runs (0: no proxied runs)

The checker is copied into a temporary program directory, where its folder
selection file lies; its IMAP profile is written to a temporary
configuration directory. Everything (Dovecot included) runs on loopback in a
temporary directory that is removed at the end.
"""

import argparse
import imaplib
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scripts", "servers"))
from check_benchmark import (benchmark_message, become_subreaper, built_with_sanitizers,  # noqa: E402
                             last_line, measure, median_run, verdict)
from dovecot_instance import DovecotInstance, MaildirNamer  # noqa: E402
from speed_benchmark import Proxy  # noqa: E402

MEMORY_GOAL_MB = 60.0
PASSWORD = "bench-pass"
MAILBOX_ID = "EXCHANGEBENCH001"


def fill_account(instance, user, count, folders, seed=2026):
    rng = random.Random(seed)
    namer = MaildirNamer()
    start = time.time() - count * 60
    names = [f"Folder{i:02d}" for i in range(1, folders + 1)]
    for n in range(count):
        instance.deliver(user, benchmark_message(rng, n + 1, start + n * 60), namer, folder=names[n % folders])
    return names


def warm_up(port, user, names):
    """The first visit builds Dovecot's indexes; the checker should not pay for it."""
    imap = imaplib.IMAP4("127.0.0.1", port)
    imap.login(user, PASSWORD)
    unread = 0
    for name in names:
        imap.select(name, readonly=True)
        _typ, data = imap.search(None, "UNSEEN")
        unread += len(data[0].split())
    imap.logout()
    return unread


# The same work with Python's imaplib: headers and the first 2 KB of text of
# every unread message of each folder, one folder after another.
IMAPLIB_PEER = """
import imaplib, sys
port, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3]
imap = imaplib.IMAP4("127.0.0.1", port)
imap.login(user, password)
unread = 0
for name in sys.argv[4:]:
    imap.select(name, readonly=True)
    _typ, data = imap.uid("SEARCH", None, "UNSEEN")
    uids = data[0].split()
    unread += len(uids)
    if uids:
        imap.uid("FETCH", b",".join(uids).decode(),
                 "(UID RFC822.SIZE INTERNALDATE BODY.PEEK[HEADER.FIELDS (FROM TO CC SUBJECT DATE)]"
                 " BODY.PEEK[TEXT]<0.2048>)")
imap.logout()
print(unread, "unread")
"""


def prepare(checker, work_dir, port, user, names, label=""):
    program_dir = os.path.join(work_dir, f"program-{user}{label}")
    config_home = os.path.join(work_dir, f"config-{user}{label}")
    os.makedirs(program_dir, mode=0o700)
    os.makedirs(os.path.join(config_home, "parvolant32"), mode=0o700)
    copy = os.path.join(program_dir, "prvln32-check")
    shutil.copy2(checker, copy)
    with open(os.path.join(config_home, "parvolant32", "imap-profiles"), "w") as f:
        f.write(f"{user}\t127.0.0.1\t{port}\tnone\t{user}\n")
    store = f"{user}@127.0.0.1"
    lines = [f"{store}[=]{store}[=]{store}[=]0[=]0[=]"]
    lines += [f"    {name}[=]{name}[=]{store}[=]1[=]1[=]" for name in names]
    with open(os.path.join(program_dir, MAILBOX_ID + ".mpi"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    settings = os.path.join(work_dir, f"{user}{label}.ini")
    with open(settings, "w") as f:
        f.write(f"""[Settings]
bGetHeaders=1
iShowLines=9
iTimeOut=120
bNews=0
bEmailRejection=0
bEmailNotify=0
bImportant=0
iWaitMinutes=0
bCheckingLoggFile=0

[Mailbox1]
sName=Exchange benchmark
cKind=M
sUser={user}
sPass={PASSWORD}
sMailboxId={MAILBOX_ID}
bDisabled=0
""")
    settings_dir = os.path.join(work_dir, f"settings-{user}{label}")
    os.makedirs(settings_dir, mode=0o700)
    env = dict(os.environ, XDG_CONFIG_HOME=config_home)
    result = subprocess.run([copy, "--import", settings, settings_dir], capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise RuntimeError(f"--import failed ({result.returncode}):\n" + result.stdout + result.stderr)
    return ["/usr/bin/env", f"XDG_CONFIG_HOME={config_home}", copy, settings_dir]


def show(label, run, trips=None):
    text = f"  {label:9} wall {run.wall:.3f} s, CPU {run.cpu:.3f} s, peak {run.peak_mb:.1f} MB"
    if trips is not None:
        text += f", {trips} round trips"
    print(text, flush=True)


def measured(args, repeat, proxy=None):
    runs, trips = [], []
    for _ in range(repeat):
        if proxy:
            proxy.drain()
        runs.append(measure(args))
        if proxy:
            trips.append(proxy.round_trips())
    for run in runs:
        if run.status not in (0, 1):
            print(f"  failed (exit status {run.status}):\n{run.output}")
    run = median_run(runs)
    return run, (sorted(trips)[len(trips) // 2] if trips else None)


def run_benchmark(checker, sizes, folders, repeat, delay_ms):
    work_dir = tempfile.mkdtemp(prefix="prv-exchange-bench-")
    instance = DovecotInstance(os.path.join(work_dir, "dovecot"))
    proc = None
    proxy = None
    peer = os.path.join(work_dir, "imaplib_peer.py")
    with open(peer, "w") as f:
        f.write(IMAPLIB_PEER)
    try:
        ports, proc = instance.start(foreground=True)
        port = ports["imap_port"]
        if delay_ms > 0:
            proxy = Proxy(port, delay_ms)
        results = {}
        for count in sizes:
            user = f"exch{count}"
            instance.add_user(user, PASSWORD)
            started = time.monotonic()
            names = fill_account(instance, user, count, folders)
            unread = warm_up(port, user, names)
            print(f"\naccount of {unread} unread messages in {len(names)} folders ready"
                  f" in {time.monotonic() - started:.1f} s", flush=True)
            print(f"{count} messages, loopback:")
            run, _ = measured(prepare(checker, work_dir, port, user, names), repeat)
            results[count] = run
            show("checker", run)
            print(f"            checker said: {last_line(run.output)} (exit status {run.status})")
            peer_run, _ = measured([sys.executable, peer, str(port), user, PASSWORD] + names, repeat)
            show("imaplib", peer_run)
            if proxy:
                print(f"{count} messages, {delay_ms} ms each way:")
                slow, trips = measured(prepare(checker, work_dir, proxy.port, user, names, "-slow"), 1, proxy)
                show("checker", slow, trips)
                slow_peer, peer_trips = measured([sys.executable, peer, str(proxy.port), user, PASSWORD] + names, 1,
                                                 proxy)
                show("imaplib", slow_peer, peer_trips)
                if trips is not None:
                    print(f"            round trips: goal <= 2 x {len(names)} folders + 5 = {2 * len(names) + 5}"
                          f" ({verdict(trips <= 2 * len(names) + 5)})")
        sizes = sorted(results)
        if len(sizes) >= 2:
            small, large = results[sizes[0]], results[sizes[-1]]
            factor = sizes[-1] / sizes[0]
            wall, cpu = large.wall / small.wall, large.cpu / small.cpu if small.cpu > 0 else float("inf")
            print(f"\ngrowth {sizes[0]} -> {sizes[-1]} messages (x{factor:g}): wall x{wall:.1f}"
                  f" ({wall / factor:.2f} of linear), CPU x{cpu:.1f} ({cpu / factor:.2f} of linear)")
        peak = results[sizes[-1]].peak_mb
        print(f"peak memory at {sizes[-1]} messages: {peak:.1f} MB, goal < {MEMORY_GOAL_MB:.0f} MB"
              f" ({verdict(peak < MEMORY_GOAL_MB)})")
    finally:
        if proxy is not None:
            proxy.stop()
        if proc is not None:
            instance.stop_foreground(proc)
        shutil.rmtree(work_dir, ignore_errors=True)


def main(argv):
    parser = argparse.ArgumentParser(description="Speed and memory of one Exchange (IMAP) check.")
    parser.add_argument("--checker", required=True, help="path of prvln32-check")
    parser.add_argument("--sizes", default="1000,5000")
    parser.add_argument("--folders", type=int, default=20)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--delay-ms", type=int, default=25)
    options = parser.parse_args(argv[1:])
    checker = os.path.abspath(options.checker)
    if built_with_sanitizers(checker):
        print(f"note: {checker} is built with sanitizers; its figures are not the real ones")
    become_subreaper()
    run_benchmark(checker, [int(s) for s in options.sizes.split(",") if s], max(1, options.folders),
                  max(1, options.repeat), max(0, options.delay_ms))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
