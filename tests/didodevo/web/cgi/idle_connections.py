#!/usr/bin/env python3
"""Opens COUNT connections to 127.0.0.1:PORT that send nothing, half a TLS
handshake, or half a request's headers over TLS, SHARE from each source
address from 127.0.0.2 on (every one from 127.0.0.1 when SHARE is not
given); prints "ready <pid>" and holds them until killed (or for a
minute)."""
import socket
import ssl
import sys
import time

kind, port, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
share = int(sys.argv[4]) if len(sys.argv) > 4 else 0
context = ssl.create_default_context()
context.check_hostname = False
context.verify_mode = ssl.CERT_NONE
held = []
for i in range(count):
    source = "127.0.0.%d" % (2 + i // share) if share else "127.0.0.1"
    s = socket.create_connection(("127.0.0.1", port), timeout=20, source_address=(source, 0))
    if kind == "half-handshake":
        # A ClientHello record announced at 512 bytes, its first few sent.
        s.sendall(bytes([0x16, 0x03, 0x01, 0x02, 0x00, 0x01, 0x00, 0x01, 0xFC, 0x03, 0x03]))
    elif kind == "half-request":
        s = context.wrap_socket(s, server_hostname="127.0.0.1")
        s.sendall(b"GET /Brandlow.exe HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Waiting: ")
    held.append(s)
print("ready", __import__("os").getpid(), flush=True)
time.sleep(60)
