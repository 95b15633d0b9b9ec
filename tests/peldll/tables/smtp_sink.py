"""A local SMTP server for the mail tests: listens on 127.0.0.1, keeps each
message it receives in a folder, and stops when its standard input closes
(or after 60 seconds).

usage: smtp_sink.py OUT_DIR MODE [CERT KEY]
  MODE plain       no TLS, no AUTH
       plain-auth  AUTH offered without TLS (to see that no client uses it)
       tls         STARTTLS offered; AUTH only after it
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


class Handler:
    async def handle_DATA(self, server, session, envelope):
        n = len([f for f in os.listdir(out) if f.endswith(".eml")])
        with open(os.path.join(out, "msg%d.eml" % n), "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(os.path.join(out, "msg%d.json" % n), "w") as f:
            json.dump({"from": envelope.mail_from, "rcpt": envelope.rcpt_tos,
                       "tls": session.ssl is not None, "auth": bool(session.authenticated)}, f)
        return "250 OK"


def authenticator(server, session, envelope, mechanism, auth_data):
    with open(os.path.join(out, "auth.log"), "a") as f:
        f.write("%s tls=%s\n" % (mechanism, session.ssl is not None))
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"user" and auth_data.password == b"secret"
    return AuthResult(success=ok)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


port = free_port()
kwargs = {"hostname": "127.0.0.1", "port": port, "authenticator": authenticator}
if mode == "plain-auth":
    kwargs["auth_require_tls"] = False
if mode == "tls":
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(sys.argv[3], sys.argv[4])
    kwargs["tls_context"] = ctx
controller = Controller(Handler(), **kwargs)
controller.start()
print(port, flush=True)

done = threading.Event()
threading.Thread(target=lambda: (sys.stdin.read(), done.set()), daemon=True).start()
done.wait(60)
controller.stop()
