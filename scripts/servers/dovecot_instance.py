#!/usr/bin/python3
"""A private Dovecot instance (POP3, APOP, IMAP) on loopback, for tests, the
demo mailbox and the benchmark.

Usage (run with Debian's /usr/bin/python3):
  dovecot_instance.py start DIR            start in the background; prints
                                           {"pop3_port": P, "imap_port": I, "pid": N}
  dovecot_instance.py run DIR              as start, then stay in the foreground and
                                           stop Dovecot on SIGTERM or when stdin closes
  dovecot_instance.py run DIR --tls CERT KEY yes|required [weak]
                                           the same with TLS: STLS on the POP3 port and
                                           POP3S on a third port ("pop3s_port"); with
                                           "required" no log-in is taken in the clear;
                                           "weak" serves a certificate that OpenSSL's
                                           security level refuses (signed with SHA-1)
  dovecot_instance.py run DIR [--tls ...] --oauth2 URL [--submission PORT]
                                           also OAuth 2.0 log-ins (OAUTHBEARER, XOAUTH2)
                                           whose tokens Dovecot's oauth2 passdb checks by
                                           introspection (RFC 7662) at URL; with
                                           --submission, a submission service
                                           ("submission_port") relaying to 127.0.0.1:PORT
  dovecot_instance.py stop DIR
  dovecot_instance.py status DIR           the JSON line of a running instance, or exit 1
  dovecot_instance.py add-user DIR NAME PASSWORD
  dovecot_instance.py deliver DIR NAME FILE|- [FOLDER [FLAGS [RECEIVED]]]
                                           FOLDER is an IMAP name with "." between
                                           levels ("" for INBOX); FLAGS are Maildir
                                           flags ("S" read, "T" deleted; "-" none);
                                           RECEIVED the time of arrival (IMAP's
                                           INTERNALDATE) in seconds since 1970
  dovecot_instance.py folder DIR NAME create FOLDER
  dovecot_instance.py folder DIR NAME rename FOLDER NEW
  dovecot_instance.py folder DIR NAME remove FOLDER
  dovecot_instance.py flags DIR NAME [FOLDER]
                                           one line per message: its Maildir flags
  dovecot_instance.py list DIR NAME [--headers]

Everything lives under DIR: dovecot.conf, run/ (base_dir), state/, users/
(one passwd-file per user), mail/NAME/Maildir and dovecot.log.  Run as root,
Dovecot keeps its own dovecot/dovenull users and the mail belongs to the
"mail" user; run as anyone else, every process and file is that user's.

The module is also imported by the demo set-up and the benchmark.
"""

import json
import os
import pwd
import grp
import re
import select
import signal
import socket
import subprocess
import sys
import time

DOVECOT = "/usr/sbin/dovecot"
START_TIMEOUT = 20.0
STOP_TIMEOUT = 10.0
USER_NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9._-]{0,63}$")


class InstanceError(Exception):
    pass


def free_port():
    """A port that nothing listens on right now (Dovecot has no "any port")."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def port_accepts(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.5):
            return True
    except OSError:
        return False


def _pid_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # A zombie still answers kill(0); it has ended all the same.
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class MailOwner:
    """Who the mail files belong to, and who Dovecot's own processes run as."""

    def __init__(self):
        self.as_root = os.geteuid() == 0
        if self.as_root:
            mail = pwd.getpwnam("mail")
            self.uid, self.gid = mail.pw_uid, mail.pw_gid
            self.internal_user, self.internal_group = "dovecot", "dovecot"
            self.login_user = "dovenull"
        else:
            self.uid, self.gid = os.geteuid(), os.getegid()
            self.internal_user = pwd.getpwuid(self.uid).pw_name
            self.internal_group = grp.getgrgid(self.gid).gr_name
            self.login_user = self.internal_user

    def own(self, path):
        if self.as_root:
            os.chown(path, self.uid, self.gid)


class DovecotInstance:
    def __init__(self, directory, tls=None, oauth2=None, submission_relay=None):
        self.dir = os.path.abspath(directory)
        self.owner = MailOwner()
        # (certificate file, key file, "yes" or "required"[, "weak"]) or None
        self.tls = tls
        self.pop3s_port = None
        self.oauth2 = oauth2  # the introspection URL, or None
        self.submission_relay = submission_relay  # the SMTP port submission relays to, or None
        self.submission_port = None

    # -- paths ---------------------------------------------------------------
    @property
    def conf_path(self):
        return os.path.join(self.dir, "dovecot.conf")

    @property
    def base_dir(self):
        return os.path.join(self.dir, "run")

    @property
    def log_path(self):
        return os.path.join(self.dir, "dovecot.log")

    @property
    def ports_path(self):
        return os.path.join(self.dir, "ports.json")

    @property
    def console_path(self):
        return os.path.join(self.dir, "dovecot.out")

    def console_text(self):
        try:
            with open(self.console_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def user_file(self, name):
        return os.path.join(self.dir, "users", name)

    def home(self, name):
        return os.path.join(self.dir, "mail", name)

    def maildir(self, name, folder=""):
        # Maildir++: a folder "A.B" is the directory ".A.B" beside cur/.
        base = os.path.join(self.home(name), "Maildir")
        if not folder:
            return base
        if "/" in folder or folder.startswith(".") or ".." in folder:
            raise InstanceError(f"unusable folder name: {folder!r}")
        return os.path.join(base, "." + folder)

    # -- configuration -------------------------------------------------------
    def write_config(self, pop3_port, imap_port):
        o = self.owner
        d = self.dir
        if o.as_root:
            # Log-in and mail processes chroot (to base_dir/login and to
            # mail/, the "/./" in the home), and auth runs as root, so no
            # directory above DIR needs to be open to Dovecot's own users.
            home = f"{d}/mail/./%u"
            privileges = f"""valid_chroot_dirs = {d}/mail
service auth {{
  user = root
}}
"""
        else:
            home = f"{d}/mail/%u"
            privileges = """service anvil {
  chroot =
}
service pop3-login {
  chroot =
}
service imap-login {
  chroot =
}
"""
        conf = f"""# Private instance; written by dovecot_instance.py.
instance_name = prv-{os.getpid()}-{int(time.time())}
base_dir = {self.base_dir}
state_dir = {d}/state
log_path = {self.log_path}
protocols = pop3 imap{" submission" if self.submission_relay else ""}
listen = 127.0.0.1
{self._ssl_settings()}
auth_mechanisms = plain apop{" login oauthbearer xoauth2" if self.oauth2 else ""}
auth_failure_delay = 0
default_internal_user = {o.internal_user}
default_internal_group = {o.internal_group}
default_login_user = {o.login_user}
mail_uid = {o.uid}
mail_gid = {o.gid}
first_valid_uid = {o.uid}
last_valid_uid = {o.uid}
first_valid_gid = {o.gid}
last_valid_gid = {o.gid}
mail_location = maildir:~/Maildir
pop3_uidl_format = %08Xu%08Xv

# One passwd-file per user: Dovecot re-reads a changed passwd-file at most
# once a second, so a user appended to a shared file could stay unknown to a
# log-in made in the same second; a new file is read at once.  Plain
# passwords make Dovecot offer the APOP time stamp.
passdb {{
  driver = passwd-file
  args = scheme=PLAIN {d}/users/%u
}}
{self._oauth2_passdb()}userdb {{
  driver = static
  args = uid={o.uid} gid={o.gid} home={home}
}}

service pop3-login {{
  inet_listener pop3 {{
    address = 127.0.0.1
    port = {pop3_port}
  }}
  inet_listener pop3s {{
    address = 127.0.0.1
    port = {self.pop3s_port or 0}
  }}
}}
service imap-login {{
  inet_listener imap {{
    address = 127.0.0.1
    port = {imap_port}
  }}
  inet_listener imaps {{
    port = 0
  }}
}}
# Without this, every log-in after a failed one waits out the penalty.
service anvil {{
  unix_listener anvil-auth-penalty {{
    mode = 0
  }}
}}
{self._submission_service()}{privileges}"""
        with open(self.conf_path, "w") as f:
            f.write(conf)

    def _oauth2_passdb(self):
        if not self.oauth2:
            return ""
        # Every token is asked about; a token that is not active is refused.
        with open(os.path.join(self.dir, "oauth2.conf.ext"), "w") as f:
            f.write(f"""introspection_mode = post
introspection_url = {self.oauth2}
force_introspection = yes
username_attribute = username
active_attribute = active
active_value = true
""")
        return f"""passdb {{
  driver = oauth2
  mechanisms = xoauth2 oauthbearer
  args = {self.dir}/oauth2.conf.ext
}}
"""

    def _submission_service(self):
        if not self.submission_relay:
            return ""
        return f"""hostname = localhost
submission_relay_host = 127.0.0.1
submission_relay_port = {self.submission_relay}
submission_relay_trusted = yes
service submission-login {{
  inet_listener submission {{
    address = 127.0.0.1
    port = {self.submission_port}
  }}
}}
"""

    def _ssl_settings(self):
        if not self.tls:
            return "ssl = no\ndisable_plaintext_auth = no"
        cert, key, mode = self.tls[:3]
        plaintext = "yes" if mode == "required" else "no"
        weak = "\nssl_cipher_list = DEFAULT:@SECLEVEL=0" if self.tls[3:] == ("weak",) else ""
        return (f"ssl = {mode}\nssl_cert = <{cert}\nssl_key = <{key}\n"
                f"disable_plaintext_auth = {plaintext}{weak}")

    def _ports_accept(self, pop3_port, imap_port):
        return (port_accepts(pop3_port) and port_accepts(imap_port)
                and (self.pop3s_port is None or port_accepts(self.pop3s_port))
                and (self.submission_port is None or port_accepts(self.submission_port)))

    def _prepare_dirs(self):
        if re.search(r"[\s%\"]", self.dir):
            # Dovecot splits arguments at blanks and expands "%" in them.
            raise InstanceError(f"unusable directory for Dovecot: {self.dir!r}")
        # Passwords and mail stay private; mail/ is the mail processes' root.
        for sub in ("", "state", "run", "users"):
            os.makedirs(os.path.join(self.dir, sub), mode=0o700, exist_ok=True)
        mail = os.path.join(self.dir, "mail")
        os.makedirs(mail, exist_ok=True)
        os.chmod(mail, 0o711)

    # -- running -------------------------------------------------------------
    def master_pid(self):
        try:
            with open(os.path.join(self.base_dir, "master.pid")) as f:
                pid = int(f.read().strip())
        except (OSError, ValueError):
            return None
        return pid if _pid_alive(pid) else None

    def running_ports(self):
        """The ports of the instance if it runs and answers, else None."""
        pid = self.master_pid()
        if pid is None:
            return None
        try:
            with open(self.ports_path) as f:
                ports = json.load(f)
        except (OSError, ValueError):
            return None
        if not (port_accepts(ports["pop3_port"]) and port_accepts(ports["imap_port"])):
            return None
        ports["pid"] = pid
        return ports

    def _previous_ports(self):
        try:
            with open(self.ports_path) as f:
                ports = json.load(f)
            pop3_port, imap_port = int(ports["pop3_port"]), int(ports["imap_port"])
        except (OSError, ValueError, KeyError, TypeError):
            return None, None
        if pop3_port == imap_port or port_accepts(pop3_port) or port_accepts(imap_port):
            return None, None
        return pop3_port, imap_port

    def log_since(self, offset):
        try:
            with open(self.log_path, errors="replace") as f:
                f.seek(offset)
                return f.read()
        except OSError:
            return ""

    def log_tail(self, lines=40):
        try:
            with open(self.log_path, errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return "(no log written)\n"

    def start(self, foreground=False):
        """Starts Dovecot; returns (ports dict, Popen or None)."""
        if self.master_pid() is not None:
            raise InstanceError(f"a Dovecot instance already runs in {self.dir}")
        if not os.access(DOVECOT, os.X_OK):
            raise InstanceError(f"{DOVECOT} is missing (packages dovecot-pop3d, dovecot-imapd)")
        self._prepare_dirs()
        last_error = ""
        # A port chosen free can be taken before Dovecot binds it: try again.
        # A restarted instance first tries its old ports, so that settings
        # pointing at it stay right.
        for attempt in range(3):
            pop3_port, imap_port = self._previous_ports() if attempt == 0 else (None, None)
            if not pop3_port:
                pop3_port, imap_port = free_port(), free_port()
                while imap_port == pop3_port:
                    imap_port = free_port()
            if self.tls:
                self.pop3s_port = free_port()
                while self.pop3s_port in (pop3_port, imap_port):
                    self.pop3s_port = free_port()
            if self.submission_relay:
                self.submission_port = free_port()
                while self.submission_port in (pop3_port, imap_port, self.pop3s_port):
                    self.submission_port = free_port()
            self.write_config(pop3_port, imap_port)
            log_start = os.path.getsize(self.log_path) if os.path.exists(self.log_path) else 0
            args = [DOVECOT, "-c", self.conf_path] + (["-F"] if foreground else [])
            # Early errors (a bad setting) go to the terminal, not to the log.
            with open(self.console_path, "wb") as console:
                proc = subprocess.Popen(args, stdin=subprocess.DEVNULL,
                                        stdout=console, stderr=subprocess.STDOUT)
            if not foreground:
                # The daemon's parent returns once the master has forked.
                if proc.wait(timeout=START_TIMEOUT) != 0:
                    raise InstanceError("dovecot failed to start:\n"
                                        + self.console_text() + self.log_tail())
                proc = None
            started = time.monotonic()
            deadline = started + START_TIMEOUT
            while time.monotonic() < deadline:
                if self._ports_accept(pop3_port, imap_port):
                    pid = proc.pid if proc else self.master_pid()
                    ports = {"pop3_port": pop3_port, "imap_port": imap_port, "pid": pid}
                    if self.pop3s_port:
                        ports["pop3s_port"] = self.pop3s_port
                    if self.submission_port:
                        ports["submission_port"] = self.submission_port
                    with open(self.ports_path, "w") as f:
                        json.dump(ports, f)
                    return ports, proc
                if proc is not None and proc.poll() is not None:
                    break
                if proc is None and self.master_pid() is None and time.monotonic() > started + 2:
                    break  # the daemon has written no pid file, or has died
                time.sleep(0.05)
            last_error = self.console_text() + self.log_since(log_start)
            self._stop_pid(proc.pid if proc else self.master_pid(), proc)
            if "Address already in use" not in last_error:
                break
        raise InstanceError("dovecot did not come up:\n" + (last_error or self.log_tail()))

    def _stop_pid(self, pid, proc=None):
        if pid is None:
            return
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + STOP_TIMEOUT
        while time.monotonic() < deadline:
            if proc is not None:
                if proc.poll() is not None:
                    return
            elif not _pid_alive(pid):
                return
            time.sleep(0.05)
        os.kill(pid, signal.SIGKILL)
        if proc is not None:
            proc.wait()

    def stop(self):
        self._stop_pid(self.master_pid())

    def stop_foreground(self, proc):
        """Stops an instance started with foreground=True."""
        self._stop_pid(proc.pid, proc)

    # -- users and mail ------------------------------------------------------
    def add_user(self, name, password):
        if not USER_NAME.match(name):
            raise InstanceError(f"unusable user name: {name!r}")
        if any(c in password for c in ":\r\n\0"):
            raise InstanceError("a password may not hold ':', CR, LF or NUL")
        self._prepare_dirs()
        o = self.owner
        maildir = self.maildir(name)
        for path in (self.home(name), maildir) + tuple(
                os.path.join(maildir, sub) for sub in ("tmp", "new", "cur")):
            os.makedirs(path, mode=0o700, exist_ok=True)
            o.own(path)
        # Written whole and renamed, so Dovecot never reads half a line.
        path = self.user_file(name)
        tmp = path + ".tmp"
        fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "w") as f:
            # "nodelay" answers a refused APOP log-in at once.
            f.write(f"{name}:{password}::::::nodelay\n")
        os.rename(tmp, path)

    def has_user(self, name):
        return os.path.exists(self.user_file(name))

    def deliver(self, name, message, namer=None, folder="", flags="", received=None):
        """Puts one message (bytes) into the user's Maildir/new (into cur/
        with its Maildir flags when it has some); returns its file name.
        Dovecot takes the file's time as the time of arrival."""
        if not os.path.isdir(self.maildir(name)):
            raise InstanceError(f"no such user: {name!r}")
        if folder and not os.path.isdir(self.maildir(name, folder)):
            self.create_folder(name, folder)
        namer = namer or MaildirNamer()
        data = message.replace(b"\r\n", b"\n")
        # S= and W= spare Dovecot reading every file to answer LIST.
        virtual_size = len(data) + data.count(b"\n")
        base = namer.next_name() + f",S={len(data)},W={virtual_size}"
        maildir = self.maildir(name, folder)
        tmp = os.path.join(maildir, "tmp", base)
        fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        self.owner.own(tmp)
        if received is not None:
            os.utime(tmp, (received, received))
        if flags:
            if not re.fullmatch(r"[A-Za-z]+", flags):
                raise InstanceError(f"unusable Maildir flags: {flags!r}")
            base += ":2," + "".join(sorted(flags))
            os.rename(tmp, os.path.join(maildir, "cur", base))
        else:
            os.rename(tmp, os.path.join(maildir, "new", base))
        return base

    def create_folder(self, name, folder):
        maildir = self.maildir(name, folder)
        for path in (maildir,) + tuple(os.path.join(maildir, sub) for sub in ("tmp", "new", "cur")):
            os.makedirs(path, mode=0o700, exist_ok=True)
            self.owner.own(path)
        marker = os.path.join(maildir, "maildirfolder")
        open(marker, "a").close()
        self.owner.own(marker)

    def rename_folder(self, name, folder, new):
        """Renames the folder and every folder below it."""
        self.maildir(name, new)  # checks the name
        base = self.maildir(name)
        for entry in sorted(os.listdir(base)):
            if entry == "." + folder or entry.startswith("." + folder + "."):
                os.rename(os.path.join(base, entry), os.path.join(base, "." + new + entry[len(folder) + 1:]))

    def remove_folder(self, name, folder):
        import shutil
        base = self.maildir(name)
        for entry in sorted(os.listdir(base)):
            if entry == "." + folder or entry.startswith("." + folder + "."):
                shutil.rmtree(os.path.join(base, entry))

    def flags(self, name, folder=""):
        """The Maildir flags of each message of the folder, in delivery order."""
        maildir = self.maildir(name, folder)
        found = []
        for sub in ("new", "cur"):
            for entry in os.listdir(os.path.join(maildir, sub)):
                flags = entry.split(":2,", 1)[1] if ":2," in entry else ""
                found.append((maildir_sort_key(entry), flags))
        found.sort()
        return [flags for _key, flags in found]

    def messages(self, name):
        """(file path, size) of every message, in the order POP3 numbers them."""
        maildir = self.maildir(name)
        if not os.path.isdir(maildir):
            raise InstanceError(f"no such user: {name!r}")
        # Dovecot moves files from new/ to cur/ and renames them for flags:
        # new/ is read first so that a move is seen in cur/, and a file gone
        # meanwhile means reading both again.
        for attempt in range(5):
            found = []
            try:
                for sub in ("new", "cur"):
                    for entry in os.scandir(os.path.join(maildir, sub)):
                        found.append((maildir_sort_key(entry.name), entry.path,
                                      entry.stat().st_size))
            except FileNotFoundError:
                if attempt == 4:
                    raise
                continue
            found.sort()
            return [(path, size) for _key, path, size in found]


class MaildirNamer:
    """Unique Maildir names "sec.M<usec>P<pid>Q<n>.host", strictly increasing
    in time, because Dovecot numbers new mail by the time in the name."""

    _last = 0

    def __init__(self):
        self.host = socket.gethostname().replace("/", "\\057").replace(":", "\\072")
        self.count = 0

    def next_name(self):
        now = time.time_ns() // 1000
        if now <= MaildirNamer._last:
            now = MaildirNamer._last + 1
        MaildirNamer._last = now
        self.count += 1
        sec, usec = divmod(now, 1_000_000)
        return f"{sec}.M{usec:06d}P{os.getpid()}Q{self.count}.{self.host}"


def maildir_sort_key(file_name):
    m = re.match(r"(\d+)\.M(\d+)", file_name)
    if m:
        return (int(m.group(1)), int(m.group(2)), file_name)
    m = re.match(r"(\d+)", file_name)
    return (int(m.group(1)) if m else 0, 0, file_name)


def header_block(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.find(b"\n\n")
    return data if end < 0 else data[:end + 1]


# -- command line ------------------------------------------------------------
def _run_foreground(instance):
    ports, proc = instance.start(foreground=True)
    stopping = []

    def on_signal(_signum, _frame):
        stopping.append(True)

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    print(json.dumps(ports), flush=True)
    try:
        while not stopping and proc.poll() is None:
            try:
                ready, _, _ = select.select([sys.stdin], [], [], 0.5)
            except InterruptedError:
                continue
            if ready and not os.read(sys.stdin.fileno(), 4096):
                break  # our parent has gone
    finally:
        instance.stop_foreground(proc)
    return 0


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    command, directory = argv[1], argv[2]
    tls = oauth2 = relay = None
    if command == "run" and "--oauth2" in argv[3:]:
        # The sign-in options come last: --oauth2 URL [--submission PORT].
        at = argv.index("--oauth2")
        rest = argv[at + 1:]
        if len(rest) not in (1, 3) or (len(rest) == 3 and rest[1] != "--submission"):
            sys.stderr.write(__doc__)
            return 2
        oauth2 = rest[0]
        relay = int(rest[2]) if len(rest) == 3 else None
        argv = argv[:at]
    if (command == "run" and len(argv) in (7, 8) and argv[3] == "--tls" and argv[6] in ("yes", "required")
            and argv[7:] in ([], ["weak"])):
        tls = (os.path.abspath(argv[4]), os.path.abspath(argv[5]), argv[6], *argv[7:])
        argv = argv[:3]
    instance = DovecotInstance(directory, tls, oauth2, relay)
    try:
        if command == "start" and len(argv) == 3:
            ports, _ = instance.start()
            print(json.dumps(ports), flush=True)
        elif command == "run" and len(argv) == 3:
            return _run_foreground(instance)
        elif command == "stop" and len(argv) == 3:
            instance.stop()
        elif command == "status" and len(argv) == 3:
            ports = instance.running_ports()
            if ports is None:
                return 1
            print(json.dumps(ports))
        elif command == "add-user" and len(argv) == 5:
            instance.add_user(argv[3], argv[4])
        elif command == "deliver" and 5 <= len(argv) <= 8:
            if argv[4] == "-":
                message = sys.stdin.buffer.read()
            else:
                with open(argv[4], "rb") as f:
                    message = f.read()
            folder = argv[5] if len(argv) > 5 else ""
            flags = argv[6] if len(argv) > 6 and argv[6] != "-" else ""
            received = int(argv[7]) if len(argv) > 7 else None
            print(instance.deliver(argv[3], message, folder=folder, flags=flags, received=received))
        elif command == "folder" and len(argv) >= 6:
            action, folder = argv[4], argv[5]
            if action == "create" and len(argv) == 6:
                instance.create_folder(argv[3], folder)
            elif action == "rename" and len(argv) == 7:
                instance.rename_folder(argv[3], folder, argv[6])
            elif action == "remove" and len(argv) == 6:
                instance.remove_folder(argv[3], folder)
            else:
                sys.stderr.write(__doc__)
                return 2
        elif command == "flags" and len(argv) in (4, 5):
            for flags in instance.flags(argv[3], argv[4] if len(argv) == 5 else ""):
                print(flags)
        elif command == "list" and len(argv) in (4, 5):
            headers = len(argv) == 5 and argv[4] == "--headers"
            if len(argv) == 5 and not headers:
                sys.stderr.write(__doc__)
                return 2
            for path, size in instance.messages(argv[3]):
                print(f"{os.path.basename(path)} {size}")
                if headers:
                    sys.stdout.write(header_block(path).decode(errors="replace") + "\n")
        else:
            sys.stderr.write(__doc__)
            return 2
    except (InstanceError, OSError) as e:
        sys.stderr.write(f"dovecot_instance: {e}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
