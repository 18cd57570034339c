"""The speed benchmark's mailbox: mail as a busy inbox holds it.

Messages of 2 to 30 KB (log-uniform, so most are small), each with a header
of about 2 KB: several Received lines and a DKIM signature, one to eight
recipients, a Cc now and then, replies with their References, list mail
with its List-* fields, and now and then an encoded sender or subject.
The same seed gives the same mailbox.
"""

import email.utils
import math
import random
import time

from check_benchmark import BASE64_ALPHABET, ENCODED_SUBJECTS, MaildirNamer, person

TOPICS = ["the release schedule", "invoice {n}", "your order #{n}", "the weekly report",
          "photos from the trip", "the build farm", "quarterly numbers", "lunch on Friday",
          "the new office", "travel plans for March", "the migration to the new servers",
          "access to the shared drive", "the design review", "ticket {n}", "the budget draft"]
LISTS = ["project-dev", "announce", "users", "kernel-builds", "team-berlin"]
WORDS = ("the of and to in is that for it as with was on be at by this had not are but from or"
         " have an they which one you were her all she there would their we him been has when who"
         " will more no if out so said what up its about into than them can only other new some"
         " could time these two may then do first any my now such like our over man me even most"
         " made after also did many before must through back years where much your way well down"
         " should because each just those people how too little state good very make world still"
         " own see men work long get here between both life being under never day same another"
         " know while last might us great old year off come since against go came right used take"
         " three release build server report meeting budget draft review ticket order").split()


def message_id(rng, n, domain):
    return f"<{n}.{rng.getrandbits(48):012x}@{domain}>"


def folded(name, items, width=76):
    """A header field of comma-separated items, folded before `width`."""
    lines, line = [], f"{name}: "
    for i, item in enumerate(items):
        piece = item + ("," if i < len(items) - 1 else "")
        if len(line) + len(piece) + 1 > width and line.strip() != f"{name}:":
            lines.append(line.rstrip())
            line = "\t"
        line += piece + " "
    lines.append(line.rstrip())
    return lines


def addresses(rng, count):
    return [f"{name} <{address}>" for name, address in (person(rng) for _ in range(count))]


def body(rng, size, n):
    lines, total = ["Hello,", "", f"this is message {n} of the speed benchmark's mailbox."], 60
    while total < size:
        line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(8, 13)))
        lines.append(line)
        total += len(line) + 1
    return lines + ["", "Regards"]


def speed_message(rng, n, when, ids):
    name, address = person(rng)
    domain = address.split("@")[1]
    date = email.utils.formatdate(when, localtime=False)
    relay = rng.randint(1, 250)
    topic = rng.choice(TOPICS).format(n=n)
    subject = f"Question about {topic}" if rng.random() < 0.5 else topic.capitalize()
    on_list = rng.random() < 0.3
    if on_list:
        subject = f"[{rng.choice(LISTS)}] {subject}"
    if rng.random() < 0.15:
        subject = rng.choice(ENCODED_SUBJECTS).format(n=n)
    if rng.random() < 0.15:
        name = f"=?UTF-8?Q?{name.replace(' ', '_')}_=C3=A9?="
    signature = "".join(rng.choice(BASE64_ALPHABET) for _ in range(340))
    own_id = message_id(rng, n, domain)
    lines = [
        f"Return-Path: <{address}>",
        f"Delivered-To: {person(rng)[1]}",
    ]
    for hop in range(3):
        lines += [f"Received: from mx{relay + hop}.example.net (mx{relay + hop}.example.net"
                  f" [192.0.2.{relay}])",
                  f"\tby mail{hop}.example (Postfix) with ESMTPS id {n:08X}{hop}",
                  f"\tfor <{address}>; {date}"]
    lines += ["DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=example.com; s=mail;",
              "\tb=" + "\n\t".join(signature[i:i + 72] for i in range(0, len(signature), 72)),
              f"Message-ID: {own_id}"]
    if ids and rng.random() < 0.4:
        thread = rng.sample(ids, min(len(ids), rng.randint(1, 6)))
        subject = "Re: " + subject
        lines.append(f"In-Reply-To: {thread[-1]}")
        lines += folded("References", thread)
    lines += [f"Date: {date}", f'From: "{name}" <{address}>']
    lines += folded("To", addresses(rng, rng.randint(1, 8)))
    if rng.random() < 0.4:
        lines += folded("Cc", addresses(rng, rng.randint(1, 4)))
    lines.append(f"Subject: {subject}")
    if on_list:
        list_name = rng.choice(LISTS)
        lines += [f"List-Id: {list_name.capitalize()} discussion <{list_name}.lists.example.net>",
                  f"List-Unsubscribe: <https://lists.example.net/mailman/options/{list_name}>,",
                  f"\t<mailto:{list_name}-request@lists.example.net?subject=unsubscribe>",
                  f"List-Archive: <https://lists.example.net/pipermail/{list_name}/>",
                  "Precedence: list"]
    lines += ["MIME-Version: 1.0", "Content-Type: text/plain; charset=UTF-8",
              "Content-Transfer-Encoding: 8bit", "X-Mailer: Example Mail 4.2",
              f"X-Spam-Status: No, score=-{rng.randint(0, 40) / 10:.1f} required=5.0"
              " tests=BAYES_00,DKIM_SIGNED,DKIM_VALID,SPF_PASS autolearn=ham", ""]
    ids.append(own_id)
    if len(ids) > 200:
        del ids[:100]
    size = int(math.exp(rng.uniform(math.log(2048), math.log(30720))))
    return ("\n".join(lines + body(rng, size - 2000, n)) + "\n").encode("utf-8")


def fill(instance, user, count, seed=2024):
    """Writes the Maildir files directly: far faster than SMTP or LMTP."""
    rng = random.Random(seed)
    namer = MaildirNamer()
    start = time.time() - count * 60
    ids = []
    for n in range(1, count + 1):
        instance.deliver(user, speed_message(rng, n, start + n * 60, ids), namer)
