#!/usr/bin/python3
"""Our own stand-in for the Yahoo mail pages of 1999, for the tests.

Usage: yahoo_pages.py DIR [--watch-stdin]

POST /config/login      the log-in form (".tries=1", "login", "passwd" checked
                        against config "accounts"): two Set-Cookie lines and a
                        302 to the portal's home page (config "portal_host",
                        else this server's "/"), or "Invalid Yahoo ID" /
                        "Invalid Password"
POST /                  the mail start page: the frame set with the main frame
POST /ym/Welcome        a page with the link to the inbox
POST /ym/ShowFolder     the inbox: "Inbox for: " and one table row of five
                        cells per message over several lines ("Folder Inbox
                        is Empty" without messages)
The log-in answer sets the cookie Y for the domain of this server's host, the
mail start page (which wants Y) the cookie T for its host alone, one an
answer, as a proxy may pass on only one; every later page wants both.  Without them a page is no inbox.  config "inbox": {"rows": [{"id", "unread", "from",
"subject", "date", "name"}]} ("name" of the checkbox: "mid" or "message").
config "fault": "status_404" (every answer "HTTP/1.0 404"), "no_inbox" (the
welcome page has no inbox link), "never_answer".  Each request is recorded.
"""

import sys

import page_server_base as base


def has_cookies(request, *names):
    cookies = base.cookies_of(request["headers"])
    wanted = {"Y": "v=1&n=3lq4", "T": "z=Ab9"}
    return all(cookies.get(n) == wanted[n] for n in names)


def log_in(request, config, own):
    fields = base.form_fields(request["body"])
    accounts = config.get("accounts", {})
    user = fields.get("login", "")
    if fields.get(".tries") != "1" or user not in accounts:
        return base.page("200 OK", ["<html><body>", "<p><big>Invalid Yahoo ID</big><p>"])
    if accounts[user] != fields.get("passwd"):
        return base.page("200 OK", ["<html><body>", "<p><big>Invalid Password</big><p>"])
    portal = config.get("portal_host", own)
    return base.page("302 Found", ["<html><body>", "<p>Moved.</p>"],
                     headers=["Set-Cookie: Y=v=1&n=3lq4; path=/; domain=.%s" % own.split(":")[0],
                              "Location: http://%s/" % portal])


def frame_set(own):
    return base.page("200 OK", headers=["Set-Cookie: T=z=Ab9; path=/"], lines=[
        "<html><head><title>Mail</title></head>",
        '<frameset rows="60,*">',
        '<frame name="wmailTop" src="http://%s/ym/Top">' % own,
        '<frame name="wmailMain" src="http://%s/ym/Welcome?.rand=42">' % own,
        "</frameset>",
    ], end_html=False) + b"</html>\r\n"


def welcome(config):
    lines = ["<html><body>", "<p>Welcome back.</p>"]
    if config.get("fault") != "no_inbox":
        lines.append('<td><a href="/ym/ShowFolder?rb=Inbox&.rand=7">Inbox</a></td>')
        lines.append('<td><a href="/ym/ShowFolder?rb=Sent">Check Mail</a></td>')
    return base.page("200 OK", lines)


def inbox(config, user):
    rows = config.get("inbox", {}).get("rows", [])
    lines = ["<html><body>", "<b>Inbox for: %s</b>" % user, "<table>"]
    if not rows:
        lines.append("<p>Folder Inbox is Empty</p>")
    for r in rows:
        subject = '<a href="/ym/ShowLetter?MsgId=%s">%s</a>' % (r["id"], r.get("subject", ""))
        if r.get("unread"):
            subject = "<b>" + subject + "</b>"
        lines += ['<tr valign=middle bgcolor="#eeeeee">',
                  '<td><input type=checkbox name="%s" value="%s"></td>' % (r.get("name", "mid"), r["id"]),
                  "<td>%s</td>" % r.get("from", ""),
                  "<td>%s</td>" % r.get("date", ""),
                  "<td>%s</td>" % r["id"],
                  "<td>%s</td>" % subject,
                  "</tr>"]
    lines.append("</table>")
    return base.page("200 OK", lines)


def answer(request, config, own):
    fault = config.get("fault")
    if fault == "never_answer":
        return base.Answer(silent=True)
    if fault == "status_404":
        return base.Answer(b"HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n"
                           b"<html><body>No.</body></html>\r\n")
    words = request["line"].split(" ")
    method, target = words[0], words[1] if len(words) > 1 else "/"
    if target.startswith("http://"):
        target = "/" + target[7:].split("/", 1)[-1]
    path = target.split("?", 1)[0]
    if method != "POST":
        return base.Answer(base.page("405 Method Not Allowed", ["<html><body>"]))
    if path == "/config/login":
        return base.Answer(log_in(request, config, own))
    sign_in_first = base.Answer(base.page("200 OK", ["<html><body>", "<p>Please sign in first.</p>"]))
    if path == "/":
        return base.Answer(frame_set(own)) if has_cookies(request, "Y") else sign_in_first
    if not has_cookies(request, "Y", "T"):
        return sign_in_first
    if path == "/ym/Welcome":
        return base.Answer(welcome(config))
    if path == "/ym/ShowFolder":
        user = next(iter(config.get("accounts", {"": ""})))
        return base.Answer(inbox(config, user))
    return base.Answer(base.page("404 Not Found", ["<html><body>"]))


if __name__ == "__main__":
    sys.exit(base.serve(answer, sys.argv))
