#!/usr/bin/python3
"""A plain HTTP server on loopback for the news file.

Usage (Debian's /usr/bin/python3):
  news_server.py ROOT_DIR [--watch-stdin]

Listens on 127.0.0.1 on a free port, prints {"port": P, "pid": N} and serves
the files below ROOT_DIR.  A bare request line of two words such as
"GET /infoprv32.txt" is answered at once with the file's bytes and nothing
else (the HTTP/0.9 form, no status line, no headers), then the connection is
closed; an HTTP/1.x request gets a normal response.  Every request line is
appended to ROOT_DIR/../requests.log (outside the served files).  Stops on
SIGTERM or SIGINT, and with --watch-stdin also when stdin closes.
"""

import email.message
import http.server
import os
import sys

from loopback_serving import serve_until_stopped


class NewsHandler(http.server.BaseHTTPRequestHandler):
    root = "."
    request_log = None

    def parse_request(self):
        words = str(self.raw_requestline, "iso-8859-1").rstrip("\r\n").split()
        if len(words) == 2 and words[0] == "GET":
            # The stock handler would now wait for header lines that an
            # HTTP/0.9 client never sends.
            self.command, self.path = words
            self.request_version = "HTTP/0.9"
            self.requestline = " ".join(words)
            self.close_connection = True
            self.headers = email.message.Message()
            return True
        return super().parse_request()

    def do_GET(self):
        if self.request_log:
            with open(self.request_log, "a") as f:
                f.write(self.requestline + "\n")
        body = self._file_bytes()
        if self.request_version == "HTTP/0.9":
            if body is not None:
                self.wfile.write(body)
            return
        if body is None:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _file_bytes(self):
        path = self.path.split("?", 1)[0]
        parts = [p for p in path.split("/") if p]
        if any(p in (".", "..") for p in parts) or not parts:
            return None
        full = os.path.join(self.root, *parts)
        try:
            with open(full, "rb") as f:
                return f.read()
        except OSError:
            return None

    def log_message(self, format, *args):
        pass  # the request log above is enough


def main(argv):
    args = [a for a in argv[1:] if a != "--watch-stdin"]
    if len(args) != 1:
        sys.stderr.write(__doc__)
        return 2
    root = os.path.abspath(args[0])
    os.makedirs(root, exist_ok=True)
    NewsHandler.root = root
    NewsHandler.request_log = os.path.join(os.path.dirname(root), "requests.log")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), NewsHandler)
    server.daemon_threads = True
    return serve_until_stopped(server, argv)

if __name__ == "__main__":
    sys.exit(main(sys.argv))
