#!/usr/bin/env python3
"""Clients of the portal's front on 127.0.0.1:PORT, each from a SOURCE address
of its own (any of 127.0.0.0/8):
  hold SOURCE PORT COUNT       opens COUNT connections sending nothing; prints
                               "held H refused R pid P" (refused: closed at
                               once) and holds them until killed
  post SOURCE PORT [LINE [HEADER]]  posts a log-on over TLS, LINE sent raw
                               before the handshake and HEADER among the
                               request's headers when given; prints "status N"
                               or "failed"
  big SOURCE PORT SIZE         posts a log-on of SIZE bytes over TLS, the
                               header and the whole body sent before a byte
                               is read (as a browser sends a form); prints
                               "status N", or "reset" when the connection
                               was reset before the answer was read
  silent SOURCE PORT SECONDS   sends nothing; prints "closed" when the front
                               closes it within SECONDS, else "open"
  burst SOURCE PORT COUNT      opens COUNT connections one after another, a
                               few at a time, each closed once seen held;
                               prints "opened O refused R seconds S" 
  rude SOURCE PORT             resets and half-closes connections in every
                               state; prints "done"
  pipelined SOURCE PORT COUNT  sends COUNT requests for the log-on page on
                               one connection at once, then reads the
                               answers; prints "answered N"
  each SOURCE PORT COUNT       the same, each request sent once the answer
                               before it is read, as a browser sends them"""
import os
import socket
import ssl
import struct
import sys
import time

mode, source, port = sys.argv[1], sys.argv[2], int(sys.argv[3])


def connect():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind((source, 0))
    s.settimeout(20)
    s.connect(("127.0.0.1", port))
    return s


def connect_or_refused():
    """A connection, or None when it was reset before connect returned."""
    try:
        return connect()
    except ConnectionError:
        return None


def closed(s):
    if s is None:
        return True
    s.setblocking(False)
    try:
        return s.recv(1) == b""
    except BlockingIOError:
        return False
    except OSError:
        return True


def reset(s):
    s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    s.close()


if mode == "hold":
    held = [connect_or_refused() for _ in range(int(sys.argv[4]))]
    time.sleep(0.5)
    refused = sum(1 for s in held if closed(s))
    print("held", len(held) - refused, "refused", refused, "pid", os.getpid(), flush=True)
    time.sleep(60)
elif mode in ("post", "big"):
    big = mode == "big"
    try:
        s = connect()
        if not big and len(sys.argv) > 4 and sys.argv[4]:
            s.sendall(sys.argv[4].encode() + b"\r\n")
        context = ssl.create_default_context()
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        t = context.wrap_socket(s, server_hostname="127.0.0.1")
        t.settimeout(60)
        body = b"nuserid=ANNE&npassword=x&G089=Log+On"
        if big:
            body += b"x" * (int(sys.argv[4]) - len(body))
        extra = (sys.argv[5] + "\r\n").encode() if len(sys.argv) > 5 else b""
        # The header and the whole body before a byte is read, as a browser
        # sends a form.
        t.sendall(b"POST /Brandlow.exe HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extra +
                  b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                  str(len(body)).encode() + b"\r\n\r\n" + body)
        answer = b""
        while True:
            part = t.recv(65536)
            if not part:
                break
            answer += part
        print("status", answer.split(b" ")[1].decode() if answer.startswith(b"HTTP/") else "none", flush=True)
    except (OSError, ssl.SSLError):
        print("reset" if big else "failed", flush=True)
elif mode == "burst":
    opened = refused = 0
    started = time.monotonic()
    left = int(sys.argv[4])
    while left > 0:
        # Batches well under the connections an address may hold, and large
        # enough that the burst stays inside the rate's period on a busy
        # machine.
        batch = [connect_or_refused() for _ in range(min(32, left))]
        left -= len(batch)
        time.sleep(0.05)
        for s in batch:
            if closed(s):
                refused += 1
            else:
                opened += 1
            if s is not None:
                s.close()
    print("opened", opened, "refused", refused, "seconds", int(time.monotonic() - started), flush=True)
elif mode in ("pipelined", "each"):
    count = int(sys.argv[4])
    context = ssl.create_default_context()
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    t = context.wrap_socket(connect(), server_hostname="127.0.0.1")
    t.settimeout(60)
    answers = t.makefile("rb")
    request = b"GET /Brandlow.exe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"

    def answered():
        """Reads one whole answer; whether it was a 200."""
        status = answers.readline()
        length, chunked = 0, False
        while True:
            line = answers.readline()
            if line in (b"\r\n", b""):
                break
            name, _, value = line.decode("latin-1").partition(":")
            if name.strip().lower() == "content-length":
                length = int(value)
            elif name.strip().lower() == "transfer-encoding" and "chunked" in value.lower():
                chunked = True
        if chunked:
            while True:
                size = int(answers.readline().split(b";")[0], 16)
                answers.read(size + 2)
                if size == 0:
                    break
        else:
            answers.read(length)
        return status.split(b" ")[1:2] == [b"200"]

    got = 0
    try:
        if mode == "pipelined":
            t.sendall(request * count)
            got = sum(1 for _ in range(count) if answered())
        else:
            for _ in range(count):
                t.sendall(request)
                got += answered()
                time.sleep(0.002)  # a browser's least: it shows the page first
    except (OSError, ssl.SSLError, ValueError):
        pass
    print("answered", got, flush=True)
elif mode == "silent":
    s = connect()
    s.settimeout(float(sys.argv[4]))
    try:
        print("closed" if s.recv(1) == b"" else "answered", flush=True)
    except socket.timeout:
        print("open", flush=True)
    except OSError:
        print("closed", flush=True)
elif mode == "rude":
    hello = bytes([0x16, 0x03, 0x01, 0x02, 0x00, 0x01, 0x00, 0x01, 0xFC, 0x03, 0x03])
    for _ in range(20):
        reset(connect())  # reset before a byte
        s = connect()
        s.sendall(hello)
        reset(s)  # reset half way through a handshake
        s = connect()
        s.sendall(hello)
        s.shutdown(socket.SHUT_WR)  # half-closed half way through
        s.settimeout(10)
        try:
            while s.recv(4096):
                pass
        except OSError:
            pass
        s.close()
        s = connect()
        s.shutdown(socket.SHUT_WR)  # half-closed before a byte
        s.close()
    print("done", flush=True)
