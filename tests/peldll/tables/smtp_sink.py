"""A local SMTP server for the mail tests: listens on 127.0.0.1, keeps each
message it receives in a folder, and stops when its standard input closes
(or after 60 seconds).

usage: smtp_sink.py OUT_DIR MODE [CERT KEY]
  MODE plain       no TLS, no AUTH
       plain-auth  AUTH offered without TLS (to see that no client uses it)
       tls         STARTTLS offered; AUTH only after it
       smtps       TLS from the first byte (implicit TLS); AUTH over it
       small       as plain, but messages over 2048 bytes are refused (552)
       refuse      EHLO and HELO are refused (554)
       refuse-rcpt as plain, but a recipient whose address begins with
                   "refused" is refused (550)

The accepted log-on is "user" with the password "secret", or with the
password in the environment variable SMTP_SINK_PASSWORD when it is set.
"""
import json
import os
import socket
import ssl
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

out, mode = sys.argv[1], sys.argv[2]
password = os.environ.get("SMTP_SINK_PASSWORD", "secret").encode()


def on_tls(server, session):
    # STARTTLS sets session.ssl; implicit TLS shows only on the transport.
    return session.ssl is not None or server.transport.get_extra_info("sslcontext") is not None


class Handler:
    async def handle_DATA(self, server, session, envelope):
        n = len([f for f in os.listdir(out) if f.endswith(".eml")])
        with open(os.path.join(out, "msg%d.eml" % n), "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(os.path.join(out, "msg%d.json" % n), "w") as f:
            json.dump({"from": envelope.mail_from, "rcpt": envelope.rcpt_tos,
                       "tls": on_tls(server, session), "auth": bool(session.authenticated),
                       "helo": session.host_name}, f)
        return "250 OK"


class Refusing(Handler):
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        return ["554 5.7.1 Not welcome"]

    async def handle_HELO(self, server, session, envelope, hostname):
        return "554 5.7.1 Not welcome"


class RefusingSome(Handler):
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refused"):
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"


def authenticator(server, session, envelope, mechanism, auth_data):
    with open(os.path.join(out, "auth.log"), "a") as f:
        f.write("%s tls=%s\n" % (mechanism, on_tls(server, session)))
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"user" and auth_data.password == password
    # handled=False: a refused log-on is answered with 535, not left waiting.
    return AuthResult(success=ok, handled=False)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


port = free_port()
kwargs = {"hostname": "127.0.0.1", "port": port, "authenticator": authenticator}
if mode == "plain-auth":
    kwargs["auth_require_tls"] = False
if mode == "small":
    kwargs["data_size_limit"] = 2048
if mode in ("tls", "smtps"):
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(sys.argv[3], sys.argv[4])
    kwargs["tls_context" if mode == "tls" else "ssl_context"] = ctx
if mode == "smtps":
    kwargs["auth_require_tls"] = False  # the server does not count implicit TLS as TLS
handler = Refusing() if mode == "refuse" else RefusingSome() if mode == "refuse-rcpt" else Handler()
controller = Controller(handler, **kwargs)
controller.start()
print(port, flush=True)

done = threading.Event()
threading.Thread(target=lambda: (sys.stdin.read(), done.set()), daemon=True).start()
done.wait(60)
controller.stop()
