#!/usr/bin/python3
"""The check over TLS beside the check in the clear, on one Dovecot mailbox.

Checks a private Dovecot mailbox of 1,000 messages (those of
check_benchmark.py) with the headless checker: in the clear, over POP3S (TLS
from the first byte) and over STLS, with a server certificate made at run
time by a test authority and accepted by its fingerprint as a user accepts
one; then over POP3S with SSL_CERT_FILE set, as many desktops and CI images
set it, to the system's bundle (the certificate still accepted by its
fingerprint), and to the test authority (the certificate trusted through it,
none accepted). Prints for each the wall time, the CPU time (user + sys) and
the peak memory of the checker process, and the goals (printed, never
enforced):
  CPU   POP3S at most 1.5 times the check in the clear, with SSL_CERT_FILE
        set and unset
  wall  POP3S within one extra round trip per connection of it (on loopback
        a round trip is well under a millisecond; the TLS handshake shows
        here as its CPU)

Run it on a build without sanitizers:
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRV_BUILD_TESTS=OFF
  cmake --build build/release --target prvln32-check
  /usr/bin/python3 bench/tls_benchmark.py --checker build/release/bin/prvln32-check

Options: --count 1000, --repeat 5 (the median run is shown).
Needs /usr/bin/python3, openssl, dovecot-pop3d and dovecot-imapd (Debian).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scripts", "servers"))
import check_benchmark as cb  # noqa: E402
import test_certificates  # noqa: E402
from dovecot_instance import DovecotInstance  # noqa: E402

MAILBOX_ID = "BENCH00000000001"
SYSTEM_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"


def settings_text(port, user, security, fingerprint):
    text = cb.checker_settings_text(port, user, cb.PASSWORD)
    text += f"sMailboxId={MAILBOX_ID}\n\n[ConnectionSecurity]\nMailbox.{MAILBOX_ID}={security}\n"
    return text + (f"Mailbox.{MAILBOX_ID}.certificate={fingerprint}\n" if fingerprint else "")


def fingerprint_of(path):
    out = subprocess.run(["openssl", "x509", "-in", path, "-noout", "-fingerprint", "-sha256"],
                         check=True, capture_output=True, text=True).stdout
    return out.strip().split("=", 1)[1]


def prepare(checker, work_dir, name, port, user, security, fingerprint):
    settings_dir = os.path.join(work_dir, "settings-" + name)
    os.makedirs(settings_dir, mode=0o700)
    settings_file = os.path.join(work_dir, name + ".ini")
    with open(settings_file, "w") as f:
        f.write(settings_text(port, user, security, fingerprint))
    subprocess.run([checker, "--import", settings_file, settings_dir], check=True,
                   capture_output=True)
    return settings_dir


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--checker", required=True)
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args(argv[1:])
    checker = os.path.abspath(args.checker)
    if cb.built_with_sanitizers(checker):
        print("warning: the checker is built with sanitizers; the figures mean little")
    cb.become_subreaper()
    work_dir = tempfile.mkdtemp(prefix="prv-tls-bench-")
    proc = None
    try:
        certs = test_certificates.make(os.path.join(work_dir, "certs"))
        os.environ.pop("SSL_CERT_FILE", None)
        fingerprint = fingerprint_of(certs["valid"]["cert"])
        instance = DovecotInstance(os.path.join(work_dir, "dovecot"),
                                   (certs["valid"]["cert"], certs["valid"]["key"], "yes"))
        ports, proc = instance.start(foreground=True)
        user = "tlsbench"
        instance.add_user(user, cb.PASSWORD)
        cb.fill_mailbox(instance, user, args.count)
        cb.reference_client(ports["pop3_port"], user, cb.PASSWORD)  # Dovecot builds its index
        # name, port, security, accepted fingerprint, SSL_CERT_FILE (None: unset)
        rows = [("clear", ports["pop3_port"], "none", fingerprint, None),
                ("POP3S", ports["pop3s_port"], "tls", fingerprint, None),
                ("STLS", ports["pop3_port"], "starttls", fingerprint, None)]
        if os.path.exists(SYSTEM_BUNDLE):
            rows.append(("POP3S, SSL_CERT_FILE=system bundle", ports["pop3s_port"], "tls", fingerprint,
                         SYSTEM_BUNDLE))
        rows.append(("POP3S, SSL_CERT_FILE=test authority", ports["pop3s_port"], "tls", "",
                     certs["ca"]["cert"]))
        dirs = {name: prepare(checker, work_dir, str(i), port, user, security, accepted)
                for i, (name, port, security, accepted, _) in enumerate(rows)}
        commands = {name: ["/usr/bin/env"] + (["SSL_CERT_FILE=" + cert_file] if cert_file else
                                              ["-u", "SSL_CERT_FILE"]) + [checker, dirs[name]]
                    for name, _, _, _, cert_file in rows}
        runs = {name: [] for name, *_ in rows}
        for _ in range(args.repeat):
            for name, *_ in rows:
                runs[name].append(cb.measure(commands[name]))
        median = {name: cb.median_run(r) for name, r in runs.items()}
        width = max(len(name) for name, *_ in rows)
        print(f"\n{args.count} messages, median of {args.repeat}")
        print(f"  {'':{width}} {'wall s':>8} {'CPU s':>8} {'peak MB':>8}  checker said")
        for name, *_ in rows:
            r = median[name]
            print(f"  {name:{width}} {r.wall:8.3f} {r.cpu:8.3f} {r.peak_mb:8.1f}  {cb.last_line(r.output)}")
        clear = median["clear"]
        for name, *_ in rows:
            if not name.startswith("POP3S"):
                continue
            ratio = median[name].cpu / clear.cpu if clear.cpu > 0 else float("inf")
            print(f"  {name} CPU: {ratio:.2f} x the clear check's, goal <= 1.5 ({cb.verdict(ratio <= 1.5)})")
        print(f"  POP3S wall: {median['POP3S'].wall - clear.wall:+.3f} s against the clear check")
    finally:
        if proc is not None:
            instance.stop_foreground(proc)
        shutil.rmtree(work_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
