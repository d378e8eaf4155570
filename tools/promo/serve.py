#!/usr/bin/env python3
"""Serves a promotion tree (build_tree.py) on loopback, for trying the game against it.

Usage:
  python3 tools/promo/serve.py TREE [--port 8765]

Then start the game with the promotion server and the internet check pointed
at it:

  SMOOTHIE_PROMOTION_SERVER=http://127.0.0.1:8765/ \\
  SMOOTHIE_INTERNET_CHECK=http://127.0.0.1:8765/check ./run

"/check" answers 200 for the internet check; everything else is a file of
the tree or 404. Only 127.0.0.1 is listened on. Stop it with Ctrl-C.
"""

import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/check":
            body = b"ok"
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("tree")
    ap.add_argument("--port", type=int, default=8765)
    args = ap.parse_args()
    handler = functools.partial(Handler, directory=args.tree)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        # --port 0 takes a free port; this line names the one taken.
        print("serving %s at http://127.0.0.1:%d/" % (args.tree, server.server_port), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
