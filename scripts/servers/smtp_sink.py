#!/usr/bin/python3
"""An SMTP server on loopback that keeps every mail it receives.

Usage (Debian's /usr/bin/python3, package python3-aiosmtpd):
  smtp_sink.py SPOOL_DIR [--watch-stdin]

Listens on 127.0.0.1 on a free port and prints {"port": P, "pid": N}.  Each
accepted mail becomes two files in SPOOL_DIR: NNNNNN.eml with the data as
received and NNNNNN.json with {"sender": ..., "recipients": [...],
"data_file": "NNNNNN.eml"}; the JSON file appears last, so a reader that sees
it finds the whole mail.  Stops on SIGTERM or SIGINT, and with --watch-stdin
also when stdin closes (the parent has gone).
"""

import asyncio
import json
import os
import signal
import sys

from aiosmtpd.smtp import SMTP


class SpoolHandler:
    def __init__(self, spool_dir):
        self.spool_dir = spool_dir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = os.path.join(self.spool_dir, f"{self.count:06d}")
        with open(stem + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        record = {
            "sender": envelope.mail_from,
            "recipients": list(envelope.rcpt_tos),
            "data_file": os.path.basename(stem) + ".eml",
        }
        with open(stem + ".json.tmp", "w") as f:
            json.dump(record, f)
        os.rename(stem + ".json.tmp", stem + ".json")
        return "250 Message accepted for delivery"


async def serve(spool_dir, watch_stdin):
    loop = asyncio.get_running_loop()
    handler = SpoolHandler(spool_dir)
    server = await loop.create_server(lambda: SMTP(handler, hostname="sink.localhost"),
                                      host="127.0.0.1", port=0)
    stopped = asyncio.Event()
    for signum in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(signum, stopped.set)
    if watch_stdin:
        def on_stdin():
            if not os.read(sys.stdin.fileno(), 4096):
                stopped.set()
        loop.add_reader(sys.stdin.fileno(), on_stdin)
    port = server.sockets[0].getsockname()[1]
    print(json.dumps({"port": port, "pid": os.getpid()}), flush=True)
    await stopped.wait()
    server.close()
    await server.wait_closed()


def main(argv):
    args = [a for a in argv[1:] if a != "--watch-stdin"]
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(args[0], exist_ok=True)
    asyncio.run(serve(args[0], "--watch-stdin" in argv[1:]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
