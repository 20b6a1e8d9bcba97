#!/usr/bin/env python3
"""Serves the built page (build/web/ by default) with Python's own static server: .wasm as
application/wasm, nothing kept in the browser's HTTP cache (the page's worker keeps the offline copy),
the page cross-origin isolated.
Prints the page's address once it listens. Usage: serve-web.py [--bind ADDRESS] [--port N] [DIR]"""
import argparse
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        # Cross-origin isolated, the page's clock reads to microseconds rather than a tenth of a
        # millisecond: the benchmark times frames of a fraction of one. Everything served is our own.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: one line per file is noise beside the game's own
        pass


def main():
    parser = argparse.ArgumentParser(description="Serves the game's page.")
    parser.add_argument("--bind", default="127.0.0.1", help="the address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8080, help="the port (default 8080; 0: any free one)")
    parser.add_argument("dir", nargs="?", default="build/web", help="the folder of the page")
    args = parser.parse_args()
    handler = functools.partial(PageHandler, directory=args.dir)
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    except OSError as e:
        sys.exit(f"serve-web: cannot listen on {args.bind}:{args.port}: {e.strerror}")
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"Skyblade is served at http://{shown}:{port}/ (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
