#!/usr/bin/python3
"""Sets up the demo mailbox: a Dovecot instance of its own on loopback with a
user "demo" and a handful of ordinary-looking messages, and the settings text
that points the checker at it.

Usage (Debian's /usr/bin/python3):
  setup_demo.py STATE_DIR [--settings FILE]   start the instance, or reuse it
                                              when it runs; fill in the demo
                                              messages that are missing; write
                                              the settings text to FILE (mode
                                              0600) or print it
  setup_demo.py STATE_DIR --stop              stop the instance

Import the settings text with:  prvln32-check --import FILE SETTINGS_DIR
The mailbox holds one message from a sender on the reject list, so each check
deletes it on the server; the next set-up delivers it again.
"""

import email.utils
import os
import re
import secrets
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "servers"))
from dovecot_instance import (DovecotInstance, InstanceError, MaildirNamer,  # noqa: E402
                              header_block)

DEMO_USER = "demo"
REJECTED_SENDER = "winner@lucky-prizes.invalid"
IMPORTANT_SENDER = "m.hill@northwind.example"

# (sender, recipient, subject lines as they appear in the header, body);
# the subject may be folded over several lines.
DEMO_MESSAGES = [
    ('"Margaret Hill" <m.hill@northwind.example>', "demo@parvolant.example",
     "Re: Quarterly figures",
     "Thanks, the spreadsheet looks fine.\nI'll bring a printout on Monday.\n"),
    ("=?ISO-8859-1?B?SvxyZ2VuIE38bGxlcg==?= <j.mueller@beispiel.example>", "demo@parvolant.example",
     "Photos from the trip",
     "Hi,\nhere are the photos I promised. The big ones follow tomorrow.\n"),
    ("Sophie Laurent <sophie@bistro.example>", "demo@parvolant.example",
     "=?UTF-8?Q?Caf=C3=A9_meeting?= moved to Friday",
     "Same time, same place - just Friday instead of Thursday.\n"),
    ("Project Office <office@northwind.example>", "team@northwind.example",
     "Minutes of the steering committee meeting held on Tuesday, with the\n"
     " action items for the release, the budget review and the office move",
     "Please find the minutes below.\n\n1. Release date confirmed.\n"),
    ('"Prize Department" <' + REJECTED_SENDER + ">", "demo@parvolant.example",
     "Congratulations, you have been selected!!!",
     "Claim your prize now by replying with your bank details.\n"),
    ("Build Robot <builds@ci.example>", "demo@parvolant.example",
     "[nightly] build 1432 succeeded",
     "All 212 tests passed.\n"),
    ("Tom Baker <tom.baker@mail.example>", "demo@parvolant.example",
     "Lunch?",
     "Are you free at noon?\n"),
]


def message_id(index):
    return f"<demo-{index + 1}.prv32@demo.example>"


def demo_message(index, when):
    sender, recipient, subject, body = DEMO_MESSAGES[index]
    return (f"Return-Path: <{email.utils.parseaddr(sender)[1] or 'unknown@demo.example'}>\n"
            f"Message-ID: {message_id(index)}\n"
            f"Date: {email.utils.formatdate(when, localtime=True)}\n"
            f"From: {sender}\n"
            f"To: {recipient}\n"
            f"Subject: {subject}\n"
            "MIME-Version: 1.0\n"
            "Content-Type: text/plain; charset=UTF-8\n"
            "Content-Transfer-Encoding: 8bit\n"
            "\n" + body).encode("utf-8")


def present_message_ids(instance):
    found = set()
    for path, _size in instance.messages(DEMO_USER):
        m = re.search(rb"^Message-ID:\s*(\S+)", header_block(path), re.IGNORECASE | re.MULTILINE)
        if m:
            found.add(m.group(1).decode(errors="replace"))
    return found


def demo_password(state_dir):
    path = os.path.join(state_dir, "demo-password")
    try:
        with open(path) as f:
            return f.read().strip()
    except FileNotFoundError:
        password = secrets.token_urlsafe(12)
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        with os.fdopen(fd, "w") as f:
            f.write(password + "\n")
        return password


def settings_text(port, password):
    return f"""[Settings]
bGetHeaders=1
iTimeOut=30
bNews=0
bShowSize=1
iShowLines=2
bShowDeleted=1
bEmailRejection=1
bAutoRespond=0
bEmailNotify=0
bImportant=1
sEmailAddress={DEMO_USER}@parvolant.example

[Mailbox1]
sName=Demo mailbox
cKind=P
sUser={DEMO_USER}
sPass={password}
sServer=127.0.0.1:{port}
bDisabled=0

[RejectFromList]
1={REJECTED_SENDER}

[ImportantFromList]
1={IMPORTANT_SENDER}
"""


def write_private(path, text):
    tmp = path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as f:
        f.write(text)
    os.rename(tmp, path)


def set_up(state_dir):
    """Returns the settings text for the running demo instance."""
    os.makedirs(state_dir, mode=0o700, exist_ok=True)
    instance = DovecotInstance(os.path.join(state_dir, "dovecot"))
    ports = instance.running_ports()
    if ports is None:
        instance.stop()  # a master that runs but does not answer
        ports, _ = instance.start()
    password = demo_password(state_dir)
    instance.add_user(DEMO_USER, password)
    present = present_message_ids(instance)
    namer = MaildirNamer()
    now = time.time()
    for index in range(len(DEMO_MESSAGES)):
        if message_id(index) not in present:
            # Spread over the last two days, oldest first.
            when = now - (len(DEMO_MESSAGES) - index) * 7 * 3600
            instance.deliver(DEMO_USER, demo_message(index, when), namer)
    return settings_text(ports["pop3_port"], password)


def main(argv):
    args = argv[1:]
    if len(args) == 2 and args[1] == "--stop":
        DovecotInstance(os.path.join(args[0], "dovecot")).stop()
        return 0
    if len(args) not in (1, 3) or (len(args) == 3 and args[1] != "--settings"):
        sys.stderr.write(__doc__)
        return 2
    try:
        text = set_up(os.path.abspath(args[0]))
    except (InstanceError, OSError) as e:
        sys.stderr.write(f"setup_demo: {e}\n")
        return 1
    if len(args) == 3:
        write_private(args[2], text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
