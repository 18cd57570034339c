#!/usr/bin/python3
"""A TLS front for a plain loopback server, for tests of secure connections
(Debian's /usr/bin/python3): takes TLS with the given certificate and passes
the bytes on to 127.0.0.1:UPSTREAM_PORT and back.

Usage: tls_relay.py CERT_PEM KEY_PEM UPSTREAM_PORT [--watch-stdin]
Prints {"port": P, "pid": N} once it listens (see loopback_serving.py).
"""

import select
import socket
import socketserver
import ssl
import sys

from loopback_serving import serve_until_stopped


class Relay(socketserver.BaseRequestHandler):
    context = None
    upstream_port = 0

    def handle(self):
        try:
            client = self.context.wrap_socket(self.request, server_side=True)
        except (ssl.SSLError, OSError):
            return  # the client refused our certificate
        with client, socket.create_connection(("127.0.0.1", self.upstream_port)) as upstream:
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
    args = [a for a in argv[1:] if a != "--watch-stdin"]
    if len(args) != 3:
        sys.stderr.write(__doc__)
        return 2
    Relay.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    Relay.context.load_cert_chain(args[0], args[1])
    Relay.upstream_port = int(args[2])
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Relay)
    server.daemon_threads = True
    return serve_until_stopped(server, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
