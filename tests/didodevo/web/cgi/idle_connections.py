#!/usr/bin/env python3
"""Opens COUNT connections to 127.0.0.1:PORT, SHARE from each source address
from 127.0.0.2 on (every one from 127.0.0.1 when SHARE is not given), each
of one KIND:
  nothing         sends nothing
  half-handshake  half a TLS handshake, then nothing
  half-request    half a request's headers over TLS, then nothing
  hello-bytes     a TLS ClientHello, a byte every two seconds
  header-bytes    a request's headers over TLS, a byte every two seconds
  slow-reader     200 requests over TLS at once, none of the answers read
  body-bytes      a log-on's header over TLS announcing a body of 900,000
                  bytes, then the body a byte every two seconds
  body-after-20k  the same, its first 20,000 bytes at once, then a byte
                  every two seconds
prints "ready <pid>" and keeps them going until killed (or for a minute)."""
import os
import socket
import ssl
import sys
import time

kind, port, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
share = int(sys.argv[4]) if len(sys.argv) > 4 else 0
context = ssl.create_default_context()
context.check_hostname = False
context.verify_mode = ssl.CERT_NONE
# A ClientHello record announced at 512 bytes: its first few, then zeros.
hello = bytes([0x16, 0x03, 0x01, 0x02, 0x00, 0x01, 0x00, 0x01, 0xFC, 0x03, 0x03]) + bytes(500)
header = b"GET /Brandlow.exe HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Waiting: "
post = (b"POST /Brandlow.exe HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        b"Content-Length: 900000\r\n\r\n")
body = b"nuserid=ANNE&npassword=" + b"x" * 900000
trickled = kind in ("hello-bytes", "header-bytes", "body-bytes", "body-after-20k")
held = []
for i in range(count):
    source = "127.0.0.%d" % (2 + i // share) if share else "127.0.0.1"
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=20, source_address=(source, 0))
        if kind == "half-handshake":
            s.sendall(hello[:11])
        elif kind == "half-request":
            s = context.wrap_socket(s, server_hostname="127.0.0.1")
            s.sendall(header)
        elif kind == "header-bytes":
            s = context.wrap_socket(s, server_hostname="127.0.0.1")
        elif kind in ("body-bytes", "body-after-20k"):
            s = context.wrap_socket(s, server_hostname="127.0.0.1")
            s.sendall(post + (body[:20000] if kind == "body-after-20k" else b""))
        elif kind == "slow-reader":
            s = context.wrap_socket(s, server_hostname="127.0.0.1")
            s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            s.sendall(b"GET /Brandlow.exe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" * 200)
        held.append(s)
    except (OSError, ssl.SSLError):
        pass
print("ready", os.getpid(), flush=True)
sent = 20000 if kind == "body-after-20k" else 0
until = time.time() + 60
while time.time() < until:
    time.sleep(2)
    if not trickled:
        continue
    text = {"hello-bytes": hello, "header-bytes": header + b"x" * 10000}.get(kind, body)
    for s in list(held):
        try:
            s.settimeout(1)
            s.send(text[sent:sent + 1])
        except (OSError, ssl.SSLError):
            held.remove(s)
    sent += 1
