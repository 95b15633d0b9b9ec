# A supplier's portal program for the tests: answers every POST with a fixed
# stock reply and keeps the decoded request body. Arguments: a folder for
# its port file and the bodies, and "slow" to never answer or "refuse" to
# answer as a refused log-on does.
import http.server
import os
import sys
import time
import urllib.parse

folder = sys.argv[1]
slow = len(sys.argv) > 2 and sys.argv[2] == "slow"
refuse = len(sys.argv) > 2 and sys.argv[2] == "refuse"


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        raw = self.rfile.read(length).decode("latin-1")
        with open(os.path.join(folder, "request.txt"), "w") as f:
            f.write(self.path + "\n" + urllib.parse.unquote_plus(raw.split("=", 1)[1]))
        if slow:
            time.sleep(30)
        body = b"R3T81.50B40.00S42.25C60.00R99T1B1S1C1R4T70.00B30.00S31.00C45.00E"
        if refuse:
            body = b"No match Password\r\n"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
