#!/usr/bin/env python3
"""SMTP sink speaking TLS on 127.0.0.1 for the mail tests.

Listeners (their ports go to PORTS as NAME=PORT lines):
  starttls    plain greeting, STARTTLS offered, login offered inside TLS only
  tls         TLS from the first byte (implicit TLS)
  untrusted   implicit TLS with a certificate from an authority nobody trusts
  nostarttls  plain, offers a login but no STARTTLS
Every accepted message goes to OUT/<n>.eml with X-Sink-* lines before it;
every command line to OUT/commands.log as "NAME tls|plain LINE".
It stops by itself after LIFETIME seconds.
"""
import os
import socket
import ssl
import sys
import threading
import time

out, ports_file, cert, key, rogue_cert, rogue_key, lifetime = sys.argv[1:8]
lock = threading.Lock()
count = [0]


def context(c, k):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(c, k)
    return ctx


trusted = context(cert, key)
rogue = context(rogue_cert, rogue_key)


def log(name, secure, line):
    with lock, open(os.path.join(out, "commands.log"), "a") as f:
        f.write("%s %s %s\n" % (name, "tls" if secure else "plain", line))


class Session:
    def __init__(self, name, conn, secure):
        self.name, self.conn, self.secure = name, conn, secure
        self.buf = b""

    def send(self, text):
        self.conn.sendall(text.encode())

    def line(self):
        while b"\r\n" not in self.buf:
            data = self.conn.recv(4096)
            if not data:
                return None
            self.buf += data
        line, self.buf = self.buf.split(b"\r\n", 1)
        return line.decode("latin-1")

    def run(self):
        self.send("220 sink.test ESMTP ready\r\n")
        auth, rcpts, sender = "", [], ""
        while True:
            line = self.line()
            if line is None:
                return
            log(self.name, self.secure, line)
            cmd = line.upper()
            if cmd.startswith("EHLO"):
                ext = []
                if self.name == "starttls" and not self.secure:
                    ext.append("STARTTLS")
                else:
                    ext.append("AUTH PLAIN LOGIN")
                self.send("250-sink.test\r\n" + "".join("250-%s\r\n" % e for e in ext[:-1]) + "250 %s\r\n" % ext[-1])
            elif cmd == "STARTTLS" and self.name == "starttls" and not self.secure:
                self.send("220 go ahead\r\n")
                self.conn = trusted.wrap_socket(self.conn, server_side=True)
                self.secure, self.buf = True, b""
            elif cmd.startswith("AUTH"):
                auth = line
                self.send("235 accepted\r\n")
            elif cmd.startswith("MAIL FROM:"):
                sender, rcpts = line[10:].strip("<> "), []
                self.send("250 ok\r\n")
            elif cmd.startswith("RCPT TO:"):
                rcpts.append(line[8:].strip("<> "))
                self.send("250 ok\r\n")
            elif cmd == "DATA":
                self.send("354 go ahead\r\n")
                data = []
                while True:
                    l = self.line()
                    if l is None:
                        return
                    if l == ".":
                        break
                    data.append(l[1:] if l.startswith(".") else l)
                with lock:
                    count[0] += 1
                    n = count[0]
                head = "X-Sink-Listener: %s\r\nX-Sink-Tls: %s\r\nX-Sink-Auth: %s\r\nX-Sink-Rcpt: %s\r\n" % (
                    self.name, "yes" if self.secure else "no", auth, ",".join(rcpts))
                tmp = os.path.join(out, "%d.tmp" % n)
                with open(tmp, "w", newline="") as f:
                    f.write(head + "".join(l + "\r\n" for l in data))
                os.rename(tmp, os.path.join(out, "%d.eml" % n))
                self.send("250 queued as %d\r\n" % n)
            elif cmd == "QUIT":
                self.send("221 bye\r\n")
                return
            else:
                self.send("250 ok\r\n" if cmd in ("RSET", "NOOP") else "500 unknown\r\n")


def serve(name, listener):
    while True:
        conn, _ = listener.accept()
        conn.settimeout(30)

        def one(conn=conn):
            try:
                secure = name in ("tls", "untrusted")
                if secure:
                    conn = (rogue if name == "untrusted" else trusted).wrap_socket(conn, server_side=True)
                Session(name, conn, secure).run()
            except (OSError, ssl.SSLError) as e:
                log(name, False, "! " + str(e).replace("\n", " "))
            finally:
                conn.close()

        threading.Thread(target=one, daemon=True).start()


lines = []
for name in ("starttls", "tls", "untrusted", "nostarttls"):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    lines.append("%s=%d" % (name, s.getsockname()[1]))
    threading.Thread(target=serve, args=(name, s), daemon=True).start()
with open(ports_file + ".tmp", "w") as f:
    f.write("\n".join(lines) + "\n")
os.rename(ports_file + ".tmp", ports_file)
time.sleep(float(lifetime))
