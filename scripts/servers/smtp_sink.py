#!/usr/bin/python3
"""An SMTP server on loopback that keeps every mail it receives.

Usage (Debian's /usr/bin/python3, package python3-aiosmtpd):
  smtp_sink.py SPOOL_DIR [--watch-stdin] [--starttls CERT KEY | --tls CERT KEY]
               [--auth USER PASSWORD] [--refuse ADDRESS REPLY]...

--starttls offers STARTTLS and takes no mail before it; --tls speaks TLS from
the first byte; --auth takes mail only after AUTH PLAIN or LOGIN with that
user and password (after STARTTLS when --starttls is given).  Every AUTH attempt
is recorded in SPOOL_DIR/auth.log, one line "OK USER" or "BAD USER".  --refuse
answers RCPT TO for ADDRESS with REPLY (for example "550 5.1.1 No such user");
it may be given more than once.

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
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class SpoolHandler:
    def __init__(self, spool_dir, refused=None):
        self.spool_dir = spool_dir
        self.refused = {a.lower(): reply for a, reply in (refused or {}).items()}
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        reply = self.refused.get(address.lower())
        if reply:
            return reply
        envelope.rcpt_tos.append(address)
        return "250 OK"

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


class Authenticator:
    def __init__(self, spool_dir, user, password):
        self.log = os.path.join(spool_dir, "auth.log")
        self.user, self.password = user.encode(), password.encode()

    def __call__(self, server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == self.user
              and auth_data.password == self.password)
        login = auth_data.login.decode(errors="replace") if isinstance(auth_data, LoginPassword) else "?"
        with open(self.log, "a") as f:
            f.write(("OK " if ok else "BAD ") + login + "\n")
        # A refusal is answered by aiosmtpd ("535 ..."), not by us.
        return AuthResult(success=ok, handled=False)


async def serve(spool_dir, watch_stdin, tls_mode=None, cert=None, key=None, auth=None, refused=None):
    loop = asyncio.get_running_loop()
    handler = SpoolHandler(spool_dir, refused)
    context = None
    if tls_mode:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
    options = {"hostname": "sink.localhost"}
    if tls_mode == "starttls":
        options.update(tls_context=context, require_starttls=True)
    if auth:
        options.update(authenticator=Authenticator(spool_dir, *auth), auth_required=True,
                       auth_require_tls=tls_mode == "starttls")
    server = await loop.create_server(lambda: SMTP(handler, **options), host="127.0.0.1", port=0,
                                      ssl=context if tls_mode == "tls" else None)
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
    tls_mode = cert = key = auth = None
    refused = {}
    try:
        while len(args) > 1 and args[1].startswith("--"):
            option = args.pop(1)
            if option in ("--starttls", "--tls"):
                tls_mode, cert, key = option[2:], args.pop(1), args.pop(1)
            elif option == "--auth":
                auth = (args.pop(1), args.pop(1))
            elif option == "--refuse":
                address = args.pop(1)
                refused[address] = args.pop(1)
            else:
                raise IndexError(option)
    except IndexError:
        args = []
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(args[0], exist_ok=True)
    asyncio.run(serve(args[0], "--watch-stdin" in argv[1:], tls_mode, cert, key, auth, refused))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
