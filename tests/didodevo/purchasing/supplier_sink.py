# A supplier's web program for the tests: an HTTPS server on 127.0.0.1 that
# keeps each request (path, headers, body) in its folder and answers with
# the bytes of reply.bin (Content-Type from type.txt); reply2.bin, when
# there is one, answers the request after. Usage: folder cert key.
import http.server
import os
import ssl
import sys

folder, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        n = int(self.headers.get("Content-Length", 0))
        body = self.rfile.read(n)
        with open(os.path.join(folder, "request.bin"), "wb") as f:
            f.write(body)
        with open(os.path.join(folder, "request.txt"), "w") as f:
            f.write(self.path + "\n" + str(self.headers))
        with open(os.path.join(folder, "reply.bin"), "rb") as f:
            reply = f.read()
        # A second answer waiting becomes the next one.
        if os.path.exists(os.path.join(folder, "reply2.bin")):
            os.replace(os.path.join(folder, "reply2.bin"), os.path.join(folder, "reply.bin"))
        kind = "application/octet-stream"
        if os.path.exists(os.path.join(folder, "type.txt")):
            with open(os.path.join(folder, "type.txt")) as f:
                kind = f.read().strip()
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
