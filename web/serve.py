#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the built page on 127.0.0.1 only and prints its address.

    serve.py FOLDER [PORT]     PORT 0 or none: any free port

The wasm module and the manifest go out with their own media types (a wasm
module only compiles while it downloads under application/wasm), and every
answer asks the browser to check again, so a new build shows at the next
reload. Ctrl+C stops it.
"""

import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".xls": "application/vnd.ms-excel",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and not argv[2].isdigit()):
        print("usage: serve.py FOLDER [PORT]", file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=argv[1])
    port = int(argv[2]) if len(argv) == 3 else 0
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
