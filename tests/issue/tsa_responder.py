#!/usr/bin/env python3
"""A time-stamp service on the loopback address for the tests, answered by OpenSSL itself.

    tsa_responder.py --signer CERT --inkey KEY --chain CA NAME=CONFIG...

Listens on 127.0.0.1 at a free port and prints the port on its first line. A query POSTed to /NAME is answered by
`openssl ts -reply` with CONFIG (its [tsa] section), the certificate and key given, and the chain added to the
token; /garbage answers bytes that are no time-stamp reply, and /other/NAME a reply NAME gives to a query of its
own (another imprint, another nonce). Runs until it is stopped.
"""
import argparse
import http.server
import os
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--signer", required=True)
    parser.add_argument("--inkey", required=True)
    parser.add_argument("--chain", required=True)
    parser.add_argument("configs", nargs="+", help="NAME=CONFIG")
    options = parser.parse_args()
    configs = dict(pair.split("=", 1) for pair in options.configs)

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            name = self.path.strip("/")
            if name == "garbage":
                self.answer(b"this is not a time-stamp reply\n")
                return
            other = name.startswith("other/")
            config = configs.get(name[len("other/"):] if other else name)
            if config is None or self.headers.get("Content-Type") != "application/timestamp-query":
                self.send_error(404)
                return
            with tempfile.TemporaryDirectory() as work:
                query_file = os.path.join(work, "query.tsq")
                reply_file = os.path.join(work, "reply.tsr")
                if other:
                    subprocess.run(["openssl", "ts", "-query", "-data", __file__, "-sha256", "-cert",
                                    "-out", query_file], check=True, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
                else:
                    with open(query_file, "wb") as f:
                        f.write(query)
                made = subprocess.run(
                    ["openssl", "ts", "-reply", "-config", config, "-queryfile", query_file,
                     "-signer", options.signer, "-inkey", options.inkey, "-chain", options.chain,
                     "-out", reply_file],
                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                if made.returncode != 0 or not os.path.exists(reply_file):
                    sys.stderr.write(made.stderr.decode(errors="replace"))
                    self.send_error(500)
                    return
                with open(reply_file, "rb") as f:
                    self.answer(f.read())

        def answer(self, body):
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
