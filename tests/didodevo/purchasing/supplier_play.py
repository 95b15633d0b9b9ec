# A supplier's web program for the reply table: HTTPS servers on 127.0.0.1
# that play the supplier well and badly. It makes its own certificates in
# its folder: ca.pem (the authority the test trusts) and four servers, whose
# ports it writes to "ports" in this order: good (made out to 127.0.0.1 by
# the authority), untrusted (self-signed), wrong host (made out to
# elsewhere.example by the authority), expired (by the authority, out of
# date). Every server answers a POST as the file "mode" says:
#   reply      200 with the bytes of reply.bin
#   slow       the same after five seconds
#   truncated  a Content-Length 100 bytes past what is sent, then closed
#   huge       20 MB streamed without a length
#   redirect   302 to another host, with an empty body
#   empty      200 with an empty body
# Usage: folder.
import datetime
import http.server
import ipaddress
import os
import socketserver
import ssl
import sys
import threading
import time

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import NameOID

folder = sys.argv[1]
now = datetime.datetime.now(datetime.timezone.utc)


def name(text):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, text)])


def make(subject, san, issuer_name, issuer_key, start, end, ca=False):
    key = ec.generate_private_key(ec.SECP256R1())
    b = (x509.CertificateBuilder().subject_name(name(subject)).issuer_name(issuer_name or name(subject))
         .public_key(key.public_key()).serial_number(x509.random_serial_number())
         .not_valid_before(start).not_valid_after(end)
         .add_extension(x509.BasicConstraints(ca=ca, path_length=None), critical=True))
    if san is not None:
        b = b.add_extension(x509.SubjectAlternativeName(san), critical=False)
    cert = b.sign(issuer_key or key, hashes.SHA256())
    return cert, key


def write(base, cert, key):
    with open(os.path.join(folder, base + ".pem"), "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    with open(os.path.join(folder, base + ".key"), "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))


day = datetime.timedelta(days=1)
ca, ca_key = make("Test Authority", None, None, None, now - day, now + day, ca=True)
write("ca", ca, ca_key)
local = [x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]
servers = {
    "good": make("127.0.0.1", local, ca.subject, ca_key, now - day, now + day),
    "untrusted": make("127.0.0.1", local, None, None, now - day, now + day),
    "wronghost": make("elsewhere.example", [x509.DNSName("elsewhere.example")], ca.subject, ca_key, now - day,
                      now + day),
    "expired": make("127.0.0.1", local, ca.subject, ca_key, now - 10 * day, now - 5 * day),
}


def mode():
    with open(os.path.join(folder, "mode")) as f:
        return f.read().strip()


def reply():
    with open(os.path.join(folder, "reply.bin"), "rb") as f:
        return f.read()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        try:
            self.answer()
        except (OSError, ssl.SSLError):
            pass  # the client hung up (a reply too large, a time limit)

    def answer(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        m = mode()
        if m == "slow":
            time.sleep(5)
        if m == "redirect":
            self.send_response(302)
            self.send_header("Location", "https://elsewhere.example/")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = b"" if m == "empty" else reply()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if m == "huge":
            self.end_headers()
            chunk = b"x" * 65536
            for _ in range(20 * 16):
                self.wfile.write(chunk)
            return
        self.send_header("Content-Length", str(len(body) + (100 if m == "truncated" else 0)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


ports = []
for base, (cert, key) in servers.items():
    write(base, cert, key)
    server = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, base + ".pem"), os.path.join(folder, base + ".key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    ports.append(str(server.server_address[1]))
    threading.Thread(target=server.serve_forever, daemon=True).start()
with open(os.path.join(folder, "ports.tmp"), "w") as f:
    f.write(" ".join(ports))
os.rename(os.path.join(folder, "ports.tmp"), os.path.join(folder, "ports"))
while True:
    time.sleep(3600)
