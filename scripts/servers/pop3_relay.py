#!/usr/bin/python3
"""A relay in front of a POP3 server that leaves PIPELINING out of the
server's capability list: the same server as one that does not pipeline.

Usage (Debian's /usr/bin/python3):
  pop3_relay.py TARGET_PORT [--watch-stdin]

Listens on a free port of 127.0.0.1, prints {"port": P, "pid": N}, and
passes each connection on to TARGET_PORT of 127.0.0.1 byte for byte both
ways, except that the line "PIPELINING" of the reply to CAPA is dropped.
Stops on SIGTERM, SIGINT or, with --watch-stdin, when stdin closes.
"""

import socket
import socketserver
import sys
import threading

from loopback_serving import serve_until_stopped


class Connection:
    """One client and its server; the reply to CAPA is read line by line."""

    def __init__(self, client, server):
        self.client = client
        self.server = server
        self.capa_asked = threading.Event()
        self.pending = b""

    def from_client(self):
        line = b""
        while True:
            data = self.client.recv(65536)
            if not data:
                break
            line += data
            while b"\r\n" in line:
                command, line = line.split(b"\r\n", 1)
                if command.strip().upper() == b"CAPA":
                    self.capa_asked.set()
            self.server.sendall(data)
        try:
            self.server.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    def from_server(self):
        in_list = False
        while True:
            data = self.server.recv(65536)
            if not data:
                break
            if not self.capa_asked.is_set() and not in_list:
                self.client.sendall(data)
                continue
            self.pending += data
            out = b""
            while b"\r\n" in self.pending and (self.capa_asked.is_set() or in_list):
                line, self.pending = self.pending.split(b"\r\n", 1)
                if not in_list:
                    # The status line of the reply to CAPA.
                    self.capa_asked.clear()
                    in_list = line.startswith(b"+OK")
                elif line == b".":
                    in_list = False
                elif line.strip().upper() == b"PIPELINING":
                    continue
                out += line + b"\r\n"
            if not self.capa_asked.is_set() and not in_list:
                out += self.pending
                self.pending = b""
            self.client.sendall(out)
        try:
            self.client.shutdown(socket.SHUT_WR)
        except OSError:
            pass


class Handler(socketserver.BaseRequestHandler):
    target_port = 0

    def handle(self):
        try:
            server = socket.create_connection(("127.0.0.1", self.target_port))
        except OSError:
            return
        link = Connection(self.request, server)
        upstream = threading.Thread(target=link.from_client, daemon=True)
        upstream.start()
        try:
            link.from_server()
        except OSError:
            pass
        upstream.join(timeout=30)
        server.close()


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    Handler.target_port = int(args[0])
    return serve_until_stopped(Server(("127.0.0.1", 0), Handler), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
