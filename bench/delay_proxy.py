#!/usr/bin/python3
"""A TCP proxy that delays every byte by a fixed time each way.

It stands for a real network link of the given one-way delay and unlimited
bandwidth: data read from one side is written to the other side `delay`
seconds after it was read, in order. It counts round trips on each
connection: one for every burst the client sends after the server has sent
something (the client's first burst included), which is the number of times
the client had to wait for the server.

  delay_proxy.py LISTEN_PORT TARGET_PORT DELAY_MS [--refuse-capa]

LISTEN_PORT 0 picks a free port; the proxy prints "port N" once listening,
then one line "connection ROUND_TRIPS CLIENT_BYTES SERVER_BYTES" as each
connection ends. With --refuse-capa it answers a POP3 client's "CAPA"
itself with "-ERR" and never passes it on: a server that knows no CAPA.
"""

import asyncio
import sys
import time


class Link:
    def __init__(self, refuse_capa):
        self.round_trips = 0
        self.client_bytes = 0
        self.server_bytes = 0
        self.server_spoke = True  # the greeting comes first; the first burst counts
        self.refuse_capa = refuse_capa
        self.pending = b""


async def pump(reader, writer, delay, on_data):
    """Copies reader to writer, each chunk `delay` seconds after it arrived."""
    queue = asyncio.Queue()

    async def deliver():
        while True:
            due, data = await queue.get()
            if data is None:
                break
            wait = due - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            writer.write(data)
            await writer.drain()
        try:
            writer.write_eof()
        except (OSError, RuntimeError):
            pass

    sender = asyncio.create_task(deliver())
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                break
            data = on_data(data)
            if data:
                queue.put_nowait((time.monotonic() + delay, data))
    except OSError:
        pass
    queue.put_nowait((0, None))
    try:
        await sender
    except OSError:
        pass


async def handle(client_reader, client_writer, target_port, delay, refuse_capa):
    try:
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
    except OSError:
        client_writer.close()
        return
    link = Link(refuse_capa)

    def refuse_capa_now():
        link.server_spoke = True
        client_writer.write(b"-ERR unknown command\r\n")

    def from_client(data):
        if link.server_spoke:
            link.round_trips += 1
            link.server_spoke = False
        link.client_bytes += len(data)
        if not link.refuse_capa:
            return data
        # Whole lines only; the refusal comes back after a full round trip,
        # as a server's would.
        lines = (link.pending + data).split(b"\r\n")
        link.pending = lines.pop()
        kept = []
        for line in lines:
            if line.upper() == b"CAPA":
                asyncio.get_running_loop().call_later(2 * delay, refuse_capa_now)
            else:
                kept.append(line + b"\r\n")
        return b"".join(kept)

    def from_server(data):
        link.server_spoke = True
        link.server_bytes += len(data)
        return data

    await asyncio.gather(pump(client_reader, server_writer, delay, from_client),
                         pump(server_reader, client_writer, delay, from_server))
    for w in (client_writer, server_writer):
        try:
            w.close()
        except OSError:
            pass
    print(f"connection {link.round_trips} {link.client_bytes} {link.server_bytes}", flush=True)


async def main(argv):
    refuse_capa = "--refuse-capa" in argv
    args = [a for a in argv[1:] if not a.startswith("--")]
    listen_port, target_port, delay_ms = int(args[0]), int(args[1]), float(args[2])
    delay = delay_ms / 1000.0
    server = await asyncio.start_server(
        lambda r, w: handle(r, w, target_port, delay, refuse_capa), "127.0.0.1", listen_port)
    print(f"port {server.sockets[0].getsockname()[1]}", flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main(sys.argv))
    except KeyboardInterrupt:
        pass
