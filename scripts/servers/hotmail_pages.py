#!/usr/bin/python3
"""Our own stand-in for the Hotmail pages of 1999, for the tests.

Usage: hotmail_pages.py DIR [--watch-stdin]

GET /                   the home page with the log-in form (its action host
                        is config "login_host", else this server)
POST /cgi-bin/start     the log-in form: "login" and "passwd" checked against
                        config "accounts"; a 302 to the inbox with the session
                        in the query and two Set-Cookie lines, or "Login Failed"
GET /cgi-bin/HoTMaiL    the inbox: the folder summary "T messages, N new" and
                        one table row per message; "We're Sorry, We Cannot"
                        without a valid session
config "inbox": {"total": T, "new": N, "rows": [{"id", "unread", "from",
"subject", "date"}]} (T and N default to the rows).  config "fault" makes the
server misbehave: "status_404" (every answer a 404), "no_html_end" (the
inbox page never says </html>), "cut_mid_line" (the inbox page comes in two
pieces, cut inside a line), "never_answer" (requests are read, nothing is
said), "redirect_loop" (the log-in redirects to itself for ever),
"login_closes" (the log-in answer has neither a Location nor a count),
"bad_location" (the log-in answer's Location holds a control byte),
"location_in_body" (the inbox page holds "Location: " lines of its own).
Each request is recorded (page_server_base).
"""

import sys

import page_server_base as base

SESSION = "s7f3a"


def home_page(config, own):
    host = config.get("login_host", own)
    return base.page("200 OK", [
        "<html><head><title>Hotmail</title></head><body>",
        "<p>Welcome to the free web-based e-mail service.</p>",
        '<form name="passwordform" action="http://%s/cgi-bin/start" method=post>' % host,
        '<input type=text name="login"> <input type=password name="passwd">',
        '<input type=submit name="enter" value="Enter"></form>',
    ])


def log_in(request, config, own):
    fields = base.form_fields(request["body"])
    accounts = config.get("accounts", {})
    user = fields.get("login", "")
    if user not in accounts or accounts[user] != fields.get("passwd"):
        return base.page("200 OK", ["<html><body>", "<h2>Login Failed</h2>", "<p>Sign in again.</p>"])
    if config.get("fault") == "login_closes":
        return base.page("200 OK", ["<html><body>", "<p>One moment, please.</p>"])
    target = "/loop" if config.get("fault") == "redirect_loop" else \
        "/cgi-bin/HoTMaiL?curmbox=ACTIVE&sid=%s" % SESSION
    location = "http://%s%s" % (own, target)
    if config.get("fault") == "bad_location":
        location = "http://mail.invalid/inbox\x01x"
    return base.page("302 Moved Temporarily", ["<html><body>", '<a href="%s">Continue</a>' % target],
                     headers=["Set-Cookie: MSPAuth=%s; path=/" % SESSION,
                              "Set-Cookie: MSPProf=p1; path=/",
                              "Location: " + location])


def inbox(request, config):
    if "sid=" + SESSION not in request["line"]:
        return base.page("200 OK", ["<html><body>", "<h2>We're Sorry, We Cannot</h2>",
                                    "<p>sign you in without cookies.</p>"])
    box = config.get("inbox", {})
    rows = box.get("rows", [])
    unread = sum(1 for r in rows if r.get("unread"))
    total = box.get("total", len(rows))
    new = box.get("new", unread)
    lines = ["<html><head><title>Hotmail - Inbox</title></head><body>",
             '<table><tr><td><a href="/cgi-bin/folders">Inbox</a></td>'
             '<td><font color="#000080">%d messages, %d new</font></td></tr></table>' % (total, new),
             "<table>"]
    if config.get("fault") == "location_in_body":
        lines.append("Location: http://127.0.0.1:1/elsewhere")
    for r in rows:
        image = '<img src="/newmail.gif">' if r.get("unread") else '<img src="/blank.gif">'
        lines.append('<tr><td>%s</td><td><input type=checkbox name="%s"></td>'
                     '<td><a href="/cgi-bin/getmsg?msg=%s&curmbox=ACTIVE">%s</a></td>'
                     "<td>%s</td><td>%s</td></tr>"
                     % (image, r["id"], r["id"], r.get("from", ""), r.get("date", ""), r.get("subject", "")))
    lines.append("</table>")
    data = base.page("200 OK", lines, end_html=config.get("fault") != "no_html_end")
    if config.get("fault") == "cut_mid_line":
        cut = data.index(b"messages,") + 3
        return base.Answer(pieces=[data[:cut], data[cut:]])
    return base.Answer(data)


def answer(request, config, own):
    fault = config.get("fault")
    if fault == "never_answer":
        return base.Answer(silent=True)
    if fault == "status_404":
        return base.Answer(base.page("404 Not Found", ["<html><body>", "<p>Not here.</p>"]))
    words = request["line"].split(" ")
    method, target = words[0], words[1] if len(words) > 1 else "/"
    if target.startswith("http://"):  # through a proxy that passed the URL on
        target = "/" + target[7:].split("/", 1)[-1]
    path = target.split("?", 1)[0]
    if method == "GET" and path == "/":
        return base.Answer(home_page(config, own))
    if method == "POST" and path == "/cgi-bin/start":
        return base.Answer(log_in(request, config, own))
    if method == "GET" and path == "/cgi-bin/HoTMaiL":
        return inbox(request, config)
    if method == "GET" and path == "/loop":
        return base.Answer(base.page("302 Moved Temporarily", ["<html><body>"],
                                     headers=["Location: http://%s/loop" % own], end_html=False))
    return base.Answer(base.page("404 Not Found", ["<html><body>", "<p>No such page.</p>"]))


if __name__ == "__main__":
    sys.exit(base.serve(answer, sys.argv))
