"""Running a test server of ours until it is told to stop (Debian's
/usr/bin/python3): prints {"port": P, "pid": N} once it listens, stops on
SIGTERM, SIGINT or, with --watch-stdin among the arguments, when stdin
closes."""

import json
import os
import signal
import sys
import threading


def serve_until_stopped(server, argv):
    def stop(*_):
        threading.Thread(target=server.shutdown).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    if "--watch-stdin" in argv[1:]:
        def watch():
            while os.read(sys.stdin.fileno(), 4096):
                pass
            stop()
        threading.Thread(target=watch, daemon=True).start()
    print(json.dumps({"port": server.server_address[1], "pid": os.getpid()}), flush=True)
    server.serve_forever()
    server.server_close()
    return 0
