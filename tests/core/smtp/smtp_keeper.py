"""A real SMTP server on loopback that keeps what it receives.

Usage: python3 smtp_keeper.py FOLDER
Prints the port it listens on, then serves until killed. Mail n is kept as
FOLDER/n.envelope (sender, then one recipient a line) and FOLDER/n.eml (the
data as the server understood it, dot transparency undone).
"""
import asyncio
import os
import sys

from aiosmtpd.smtp import SMTP


class Keeper:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def _write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.rename(path + ".tmp", path)

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        lines = [envelope.mail_from] + list(envelope.rcpt_tos)
        self._write(f"{self.count}.eml", envelope.original_content)
        self._write(f"{self.count}.envelope", "\n".join(lines).encode())
        return "250 OK kept"


async def main(folder):
    keeper = Keeper(folder)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(keeper, hostname="keeper.example"), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1]))
