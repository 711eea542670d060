#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the built page on 127.0.0.1 only and prints its address.

    serve.py FOLDER [PORT]     PORT 0 or none: any free port

The wasm module and the manifest go out with their own media types (a wasm
module only compiles while it downloads under application/wasm), every
answer asks the browser to check again, so a new build shows at the next
reload, and carries the page's content security policy as a header, the
very one of its meta tag. Ctrl+C stops it.
"""

import functools
import html
import http.server
import re
import sys
from pathlib import Path


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".xls": "application/vnd.ms-excel",
    }

    policy = ""

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Security-Policy", self.policy)
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and not argv[2].isdigit()):
        print("usage: serve.py FOLDER [PORT]", file=sys.stderr)
        return 2
    try:
        page = (Path(argv[1]) / "index.html").read_text(encoding="utf-8")
    except OSError as e:
        print(f"serve.py: {e}", file=sys.stderr)
        return 1
    found = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', page)
    if not found:
        print(f"serve.py: {argv[1]}/index.html has no content security policy", file=sys.stderr)
        return 1
    Handler.policy = html.unescape(found.group(1))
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
