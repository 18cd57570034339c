"""What the two web-mail page servers share (Debian's /usr/bin/python3).

A threading TCP server on 127.0.0.1 that reads one HTTP request per
connection byte-exactly (request line, header lines in their order, the body
by Content-Length and whatever CR LF pairs follow it), appends it as one JSON
line to DIR/requests.log, answers with what the service's `answer` function
returns, and closes the connection.  The behaviour is read from
DIR/config.json before each request, so a test changes it between checks.
Config "coding" sends every answer's page in codings joined by "+": "gzip"
and "deflate" (each only to a request that offers it in Accept-Encoding)
and "chunked" (in chunks of config "chunk_bytes", default 7).
Prints {"port": P, "pid": N} when ready; stops on SIGTERM, SIGINT or, with
--watch-stdin, when stdin closes.
"""

import gzip
import json
import os
import socket
import socketserver
import sys
import threading
import time
import urllib.parse
import zlib

from loopback_serving import serve_until_stopped


def form_fields(text):
    """The fields of an application/x-www-form-urlencoded body."""
    return {k: v[0] for k, v in urllib.parse.parse_qs(text, keep_blank_values=True).items()}


def cookies_of(headers):
    found = {}
    for name, value in headers:
        if name.lower() == "cookie":
            for part in value.split(";"):
                if "=" in part:
                    k, v = part.strip().split("=", 1)
                    found[k] = v
    return found


def page(status, lines, headers=(), end_html=True):
    """An answer: status line, header lines, the empty line, the page lines."""
    head = ["HTTP/1.1 " + status, "Content-Type: text/html"] + list(headers) + ["Connection: close", ""]
    body = list(lines) + (["</body></html>"] if end_html else [])
    return ("\r\n".join(head) + "\r\n" + "\r\n".join(body) + "\r\n").encode("latin-1")


def encoded(data, request, config):
    """The answer with its page in the codings config "coding" names."""
    codings = [c for c in config.get("coding", "").split("+") if c]
    if not codings or b"\r\n\r\n" not in data:
        return data
    head, body = data.split(b"\r\n\r\n", 1)
    headers = head.split(b"\r\n")
    offered = []
    for name, value in request["headers"]:
        if name.lower() == "accept-encoding":
            offered += [v.strip() for v in value.split(",")]
    for coding in codings:
        if coding in ("gzip", "deflate") and coding in offered:
            body = gzip.compress(body) if coding == "gzip" else zlib.compress(body)
            headers.append(b"Content-Encoding: " + coding.encode())
        elif coding == "chunked":
            size = config.get("chunk_bytes", 7)
            pieces = [body[i:i + size] for i in range(0, len(body), size)]
            body = b"".join(b"%x\r\n%s\r\n" % (len(p), p) for p in pieces) + b"0\r\n\r\n"
            headers.append(b"Transfer-Encoding: chunked")
    return b"\r\n".join(headers) + b"\r\n\r\n" + body


class Answer:
    """What to send: the bytes, optionally in pieces with pauses between
    them, or nothing at all (the connection is held open)."""

    def __init__(self, data=b"", pieces=None, silent=False):
        self.pieces = pieces if pieces is not None else [data]
        self.silent = silent


class Handler(socketserver.BaseRequestHandler):
    directory = "."
    answer = None  # answer(request, config, own_host) -> Answer
    lock = threading.Lock()

    def read_request(self):
        conn = self.request
        conn.settimeout(30)
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = conn.recv(65536)
            if not chunk:
                return None
            data += chunk
        head, rest = data.split(b"\r\n\r\n", 1)
        lines = head.decode("latin-1").split("\r\n")
        headers = []
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers.append([name, value.strip()])
        length = 0
        for name, value in headers:
            if name.lower() == "content-length":
                length = int(value)
        while len(rest) < length:
            chunk = conn.recv(65536)
            if not chunk:
                break
            rest += chunk
        body, trailing = rest[:length], rest[length:]
        if lines[0].startswith("POST") and len(trailing) < 4:
            # The two CR LF pairs after a form body come in the same write.
            conn.settimeout(0.3)
            try:
                while len(trailing) < 4:
                    chunk = conn.recv(4 - len(trailing))
                    if not chunk:
                        break
                    trailing += chunk
            except socket.timeout:
                pass
            conn.settimeout(30)
        return {"line": lines[0], "headers": headers, "body": body.decode("latin-1"),
                "trailing": trailing.decode("latin-1")}

    def handle(self):
        try:
            request = self.read_request()
        except (OSError, ValueError):
            return
        if request is None:
            return
        with Handler.lock:
            with open(os.path.join(self.directory, "requests.log"), "a") as f:
                f.write(json.dumps(request) + "\n")
            try:
                with open(os.path.join(self.directory, "config.json")) as f:
                    config = json.load(f)
            except (OSError, ValueError):
                config = {}
        own = "127.0.0.1:%d" % self.server.server_address[1]
        answer = type(self).answer(request, config, own)
        if answer.silent:
            time.sleep(600)
            return
        if config.get("coding"):
            answer.pieces = [encoded(b"".join(answer.pieces), request, config)]
        try:
            for i, piece in enumerate(answer.pieces):
                if i:
                    time.sleep(0.2)
                self.request.sendall(piece)
        except OSError:
            pass


def serve(answer, argv):
    args = [a for a in argv[1:] if a != "--watch-stdin"]
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    directory = os.path.abspath(args[0])
    os.makedirs(directory, exist_ok=True)
    handler = type("ServiceHandler", (Handler,), {"directory": directory, "answer": staticmethod(answer)})
    socketserver.ThreadingTCPServer.allow_reuse_address = True
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    return serve_until_stopped(server, argv)
