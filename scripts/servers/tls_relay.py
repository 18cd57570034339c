#!/usr/bin/python3
"""A TLS front for a plain loopback server, for tests of secure connections
(Debian's /usr/bin/python3): takes TLS with the given certificate and passes
the bytes on to 127.0.0.1:UPSTREAM_PORT and back. With --starttls the
connection starts plain and an IMAP "STARTTLS" command of the client is
answered here and turns it to TLS; everything else passes through.

Usage: tls_relay.py CERT_PEM KEY_PEM UPSTREAM_PORT [--starttls] [--watch-stdin]
Prints {"port": P, "pid": N} once it listens (see loopback_serving.py).
"""

import re
import select
import socket
import socketserver
import ssl
import sys

from loopback_serving import serve_until_stopped


STARTTLS = re.compile(rb"^(\S+) STARTTLS\r\n$", re.IGNORECASE)


class Relay(socketserver.BaseRequestHandler):
    context = None
    upstream_port = 0
    starttls = False

    def handle(self):
        with socket.create_connection(("127.0.0.1", self.upstream_port)) as upstream:
            client = self.request
            if self.starttls and not self.plain_until_starttls(client, upstream):
                return
            try:
                client = self.context.wrap_socket(client, server_side=True)
            except (ssl.SSLError, OSError):
                return  # the client refused our certificate
            self.relay(client, upstream)

    def plain_until_starttls(self, client, upstream):
        pending = b""
        while True:
            ready = select.select([client, upstream], [], [], 60)[0]
            if not ready:
                return False
            for s in ready:
                data = s.recv(65536)
                if not data:
                    return False
                if s is upstream:
                    client.sendall(data)
                    continue
                pending += data
                while b"\n" in pending:
                    line, pending = pending.split(b"\n", 1)
                    match = STARTTLS.match(line + b"\n")
                    if match:
                        client.sendall(match.group(1) + b" OK Begin TLS negotiation now\r\n")
                        return True
                    upstream.sendall(line + b"\n")

    def relay(self, client, upstream):
        with client:
            peers = {client: upstream, upstream: client}
            while True:
                # Bytes the TLS layer holds already are not seen by select.
                ready = [client] if client.pending() else select.select(list(peers), [], [], 60)[0]
                if not ready:
                    return
                for s in ready:
                    try:
                        data = s.recv(65536)
                    except (ssl.SSLError, OSError):
                        return
                    if not data:
                        return
                    peers[s].sendall(data)


def main(argv):
    args = [a for a in argv[1:] if a not in ("--watch-stdin", "--starttls")]
    if len(args) != 3:
        sys.stderr.write(__doc__)
        return 2
    Relay.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    Relay.context.load_cert_chain(args[0], args[1])
    Relay.upstream_port = int(args[2])
    Relay.starttls = "--starttls" in argv[1:]
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Relay)
    server.daemon_threads = True
    return serve_until_stopped(server, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
