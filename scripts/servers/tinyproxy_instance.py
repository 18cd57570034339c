#!/usr/bin/python3
"""Debian's tinyproxy on loopback, for the tests of mailboxes reached
through an HTTP proxy.

Usage: tinyproxy_instance.py DIR

Writes DIR/tinyproxy.conf for a free port on 127.0.0.1 that only loopback
may use, starts tinyproxy in the foreground with its log in
DIR/tinyproxy.log, prints {"port": P, "pid": N} once it accepts
connections, and stops it when stdin closes or on SIGTERM.
"""

import json
import os
import signal
import subprocess
import sys
import time

from dovecot_instance import free_port, port_accepts

TINYPROXY = "/usr/bin/tinyproxy"
START_TIMEOUT = 20.0


def start(directory):
    """Starts tinyproxy on a free port; tries again when another process took it."""
    for _ in range(5):
        port = free_port()
        conf = os.path.join(directory, "tinyproxy.conf")
        with open(conf, "w") as f:
            f.write("Port %d\nListen 127.0.0.1\nTimeout 120\nMaxClients 50\n"
                    "LogFile \"%s\"\nLogLevel Info\nAllow 127.0.0.1\nDisableViaHeader Yes\n"
                    % (port, os.path.join(directory, "tinyproxy.log")))
        proc = subprocess.Popen([TINYPROXY, "-d", "-c", conf], stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline and proc.poll() is None:
            if port_accepts(port):
                return proc, port
            time.sleep(0.05)
        if proc.poll() is None:
            proc.kill()
        proc.wait()
    raise SystemExit("tinyproxy did not start; see " + os.path.join(directory, "tinyproxy.log"))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    directory = os.path.abspath(argv[1])
    os.makedirs(directory, exist_ok=True)
    proc, port = start(directory)

    def stop(*_):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    print(json.dumps({"port": port, "pid": proc.pid}), flush=True)
    while os.read(sys.stdin.fileno(), 4096):
        pass
    stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
