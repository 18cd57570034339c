#!/usr/bin/python3
"""A small OAuth 2.0 authorization server on loopback, for tests: the
authorization endpoint with PKCE (RFC 7636), the token endpoint (codes,
refresh tokens, device codes), the device authorization endpoint (RFC 8628)
and token introspection (RFC 7662), which Dovecot's oauth2 passdb asks.

Usage (Debian's /usr/bin/python3):
  oauth_server.py [--access-lifetime SECONDS] [--watch-stdin]
      listens on 127.0.0.1 on a free port and prints {"port": P, "pid": N}
  oauth_server.py post URL [NAME=VALUE ...]
      POSTs the form and prints the answer's body (for tests' set-up)
  oauth_server.py grant PORT LOGIN CLIENT_ID
      tokens for LOGIN through the device grant, as JSON
  oauth_server.py browse URL [allow|deny]
      what a browser does with an authorization URL: loads the page, sends
      its form with the user's answer, follows the redirect to the
      loopback address and prints that page's status and text

  GET  /authorize?response_type=code&client_id&redirect_uri&state
       &code_challenge&code_challenge_method=S256&scope[&login_hint]
       a page with a form (the account's name) whose POST to /authorize
       redirects to redirect_uri with code and state, as a provider's
       sign-in page would once the user agrees; "deny" in the form gives
       error=access_denied
  POST /token       grant_type authorization_code | refresh_token |
                    urn:ietf:params:oauth:grant-type:device_code
  POST /device      client_id, scope -> device_code, user_code, ...
  POST /device/approve   user_code, login: the user agrees on another device
  POST /introspect  token -> {"active": true, "username": ..., "scope": ...}
  POST /admin/revoke     login: every token of that account stops working
  POST /admin/expire     every access token expires now
  GET  /admin/log        the requests so far, one JSON object a line

Client ids are any non-empty text; a client registered with a secret is
named "confidential" and wants the secret "shh".  Codes are good once.
"""

import base64
import hashlib
import html
import html.parser
import http.server
import json
import secrets
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

from loopback_serving import serve_until_stopped

CONFIDENTIAL = ("confidential", "shh")


class State:
    def __init__(self, access_lifetime):
        self.lock = threading.Lock()
        self.access_lifetime = access_lifetime
        self.codes = {}      # code -> dict(client, redirect, challenge, login, scope)
        self.access = {}     # token -> dict(login, scope, expires)
        self.refresh = {}    # token -> dict(login, scope, client)
        self.devices = {}    # device_code -> dict(user_code, client, scope, login, expires, last_poll)
        self.log = []

    def grant(self, login, scope, client):
        access = "at-" + secrets.token_urlsafe(24)
        refresh = "rt-" + secrets.token_urlsafe(24)
        self.access[access] = {"login": login, "scope": scope,
                               "expires": time.time() + self.access_lifetime}
        self.refresh[refresh] = {"login": login, "scope": scope, "client": client}
        return {"access_token": access, "token_type": "Bearer", "expires_in": self.access_lifetime,
                "refresh_token": refresh, "scope": scope}


class Handler(http.server.BaseHTTPRequestHandler):
    state = None

    def log_message(self, *_):
        pass

    # -- plumbing --------------------------------------------------------
    def reply(self, status, body, content_type="application/json", headers=()):
        data = (json.dumps(body) if content_type == "application/json" else body).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def error(self, code, status=400):
        self.reply(status, {"error": code})

    def form(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length).decode("utf-8", "replace")
        return {k: v[0] for k, v in urllib.parse.parse_qs(raw, keep_blank_values=True).items()}

    def note(self, fields):
        with self.state.lock:
            self.state.log.append({"method": self.command, "path": urllib.parse.urlsplit(self.path).path,
                                   "fields": sorted(fields)})

    def client_ok(self, fields):
        client = fields.get("client_id", "")
        if not client:
            return False
        if client == CONFIDENTIAL[0]:
            return fields.get("client_secret") == CONFIDENTIAL[1]
        return True

    # -- endpoints -------------------------------------------------------
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = {k: v[0] for k, v in urllib.parse.parse_qs(url.query).items()}
        self.note(query)
        if url.path == "/authorize":
            return self.authorize_page(query)
        if url.path == "/admin/log":
            with self.state.lock:
                lines = "".join(json.dumps(e) + "\n" for e in self.state.log)
            return self.reply(200, lines, "text/plain")
        self.reply(404, "not found", "text/plain")

    def do_POST(self):
        path = urllib.parse.urlsplit(self.path).path
        fields = self.form()
        self.note(fields)
        handler = {"/authorize": self.authorize_answer, "/token": self.token, "/device": self.device,
                   "/device/approve": self.device_approve, "/introspect": self.introspect,
                   "/admin/revoke": self.revoke, "/admin/expire": self.expire}.get(path)
        if handler is None:
            return self.reply(404, "not found", "text/plain")
        handler(fields)

    def authorize_page(self, q):
        if q.get("response_type") != "code" or not q.get("client_id") or \
                not q.get("redirect_uri", "").startswith("http://127.0.0.1:") or \
                q.get("code_challenge_method") != "S256" or not q.get("code_challenge"):
            return self.reply(400, "bad authorization request", "text/plain")
        hidden = "".join(f'<input type="hidden" name="{html.escape(k)}" value="{html.escape(v)}">'
                         for k, v in q.items())
        page = (f'<html><body><form method="post" action="/authorize">{hidden}'
                f'<input name="login" value="{html.escape(q.get("login_hint", ""))}">'
                f'<button name="answer" value="allow">Allow</button>'
                f'<button name="answer" value="deny">Deny</button></form></body></html>')
        self.reply(200, page, "text/html")

    def authorize_answer(self, f):
        redirect = f.get("redirect_uri", "")
        if not redirect.startswith("http://127.0.0.1:"):
            return self.reply(400, "bad redirect", "text/plain")
        if f.get("answer") != "allow":
            query = {"error": "access_denied", "state": f.get("state", "")}
        else:
            code = "code-" + secrets.token_urlsafe(16)
            with self.state.lock:
                self.state.codes[code] = {"client": f.get("client_id"), "redirect": redirect,
                                          "challenge": f.get("code_challenge"),
                                          "login": f.get("login"), "scope": f.get("scope", "")}
            query = {"code": code, "state": f.get("state", "")}
        self.reply(302, "", "text/plain", [("Location", redirect + "?" + urllib.parse.urlencode(query))])

    def token(self, f):
        if not self.client_ok(f):
            return self.error("invalid_client", 401)
        grant = f.get("grant_type")
        s = self.state
        with s.lock:
            if grant == "authorization_code":
                entry = s.codes.pop(f.get("code", ""), None)
                if entry is None or entry["client"] != f["client_id"] or entry["redirect"] != f.get("redirect_uri"):
                    return self.error("invalid_grant")
                verifier = f.get("code_verifier", "")
                digest = base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()
                if digest != entry["challenge"]:
                    return self.error("invalid_grant")
                return self.reply(200, s.grant(entry["login"], entry["scope"], entry["client"]))
            if grant == "refresh_token":
                entry = s.refresh.get(f.get("refresh_token", ""))
                if entry is None or entry["client"] != f["client_id"]:
                    return self.reply(400, {"error": "invalid_grant",
                                            "error_description": "Token has been expired or revoked."})
                answer = s.grant(entry["login"], entry["scope"], entry["client"])
                # The old refresh token stays good; a new one is given all the same.
                return self.reply(200, answer)
            if grant == "urn:ietf:params:oauth:grant-type:device_code":
                entry = s.devices.get(f.get("device_code", ""))
                if entry is None or entry["client"] != f["client_id"]:
                    return self.error("invalid_grant")
                if time.time() > entry["expires"]:
                    return self.error("expired_token")
                now = time.time()
                too_soon = now - entry["last_poll"] < entry["interval"] - 0.5
                entry["last_poll"] = now
                if entry.get("denied"):
                    return self.error("access_denied")
                if entry["login"] is None:
                    return self.error("slow_down" if too_soon else "authorization_pending")
                del s.devices[f["device_code"]]
                return self.reply(200, s.grant(entry["login"], entry["scope"], entry["client"]))
        self.error("unsupported_grant_type")

    def device(self, f):
        if not f.get("client_id"):
            return self.error("invalid_client", 401)
        code = "dev-" + secrets.token_urlsafe(16)
        user_code = secrets.token_hex(2).upper() + "-" + secrets.token_hex(2).upper()
        port = self.server.server_address[1]
        with self.state.lock:
            self.state.devices[code] = {"user_code": user_code, "client": f["client_id"],
                                        "scope": f.get("scope", ""), "login": None, "interval": 1,
                                        "expires": time.time() + 600, "last_poll": 0}
        self.reply(200, {"device_code": code, "user_code": user_code,
                         "verification_uri": f"http://127.0.0.1:{port}/device",
                         "expires_in": 600, "interval": 1})

    def device_approve(self, f):
        with self.state.lock:
            for entry in self.state.devices.values():
                if entry["user_code"] == f.get("user_code"):
                    if f.get("answer") == "deny":
                        entry["denied"] = True
                    else:
                        entry["login"] = f.get("login")
                    return self.reply(200, {"approved": True})
        self.error("invalid_request", 404)

    def introspect(self, f):
        with self.state.lock:
            entry = self.state.access.get(f.get("token", ""))
            if entry is None or time.time() >= entry["expires"]:
                return self.reply(200, {"active": False})
            self.reply(200, {"active": True, "username": entry["login"], "scope": entry["scope"],
                             "exp": int(entry["expires"])})

    def revoke(self, f):
        login = f.get("login")
        with self.state.lock:
            for table in (self.state.access, self.state.refresh):
                for token in [t for t, e in table.items() if e["login"] == login]:
                    del table[token]
        self.reply(200, {"revoked": login})

    def expire(self, _f):
        with self.state.lock:
            for entry in self.state.access.values():
                entry["expires"] = 0
        self.reply(200, {"expired": True})


def post(url, fields):
    data = urllib.parse.urlencode(fields).encode()
    try:
        with urllib.request.urlopen(urllib.request.Request(url, data=data), timeout=30) as answer:
            return answer.read().decode()
    except urllib.error.HTTPError as e:
        return e.read().decode()


def grant(port, login, client):
    base = f"http://127.0.0.1:{port}"
    device = json.loads(post(base + "/device", {"client_id": client, "scope": "mail"}))
    post(base + "/device/approve", {"user_code": device["user_code"], "login": login})
    return post(base + "/token", {"client_id": client, "device_code": device["device_code"],
                                  "grant_type": "urn:ietf:params:oauth:grant-type:device_code"})


class _FormReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.fields = {}

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "input" and "name" in a:
            self.fields[a["name"]] = a.get("value", "")


def browse(url, answer):
    with urllib.request.urlopen(url, timeout=30) as page:
        reader = _FormReader()
        reader.feed(page.read().decode())
    fields = dict(reader.fields, answer=answer)
    target = urllib.parse.urljoin(url, "/authorize")
    # urllib follows the 302 to the loopback redirect with a GET, as a browser does.
    try:
        with urllib.request.urlopen(urllib.request.Request(
                target, data=urllib.parse.urlencode(fields).encode()), timeout=30) as final:
            return f"{final.status} {final.read().decode()}"
    except urllib.error.HTTPError as e:
        return f"{e.code} {e.read().decode()}"


def main(argv):
    if len(argv) >= 3 and argv[1] == "post":
        print(post(argv[2], dict(a.split("=", 1) for a in argv[3:])))
        return 0
    if len(argv) == 5 and argv[1] == "grant":
        print(grant(int(argv[2]), argv[3], argv[4]))
        return 0
    if len(argv) in (3, 4) and argv[1] == "browse":
        print(browse(argv[2], argv[3] if len(argv) == 4 else "allow"))
        return 0
    lifetime = 3600
    if "--access-lifetime" in argv:
        lifetime = int(argv[argv.index("--access-lifetime") + 1])
    Handler.state = State(lifetime)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    return serve_until_stopped(server, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
