"""An SMTP server for the mail tests: stores each message it receives as
<n>.eml in a folder, with the envelope in front, until its input closes.
Usage: smtp_sink.py FOLDER PORT"""
import asyncio
import os
import sys

from aiosmtpd.controller import Controller


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.folder, "%d.eml" % self.count)

        def store():
            with open(path + ".part", "wb") as f:
                f.write(b"X-Envelope-From: " + envelope.mail_from.encode() + b"\r\n")
                f.write(b"X-Envelope-To: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n")
                f.write(envelope.original_content)
            os.rename(path + ".part", path)

        # SMTP_SINK_STORE_LATE: the message is stored a moment after it is
        # accepted, as a busy server may, so a test must wait for it.
        if os.environ.get("SMTP_SINK_STORE_LATE"):
            asyncio.get_running_loop().call_later(0.5, store)
        else:
            store()
        return "250 Message accepted"


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    controller = Controller(Store(folder), hostname="127.0.0.1", port=port)
    controller.start()
    print("READY", flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
