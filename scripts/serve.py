#!/usr/bin/env python3
"""Serves a folder of static files over HTTP on 127.0.0.1, as any static host
would (the right types for .wasm and .webmanifest, text compressed with gzip
for browsers that take it), without caching headers that would hide a new
build: serve.py [--port 8080] FOLDER. With --cache-forever, as a host that
tells browsers to keep every file a year."""
import argparse
import functools
import gzip
import http.server
import os
import sys

COMPRESSED = {".html", ".css", ".js", ".wasm", ".svg", ".webmanifest", ".txt", ".json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".svg": "image/svg+xml",
    }

    cache_control = "no-cache"

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or os.path.splitext(path)[1] not in COMPRESSED or not os.path.isfile(path):
            return super().do_GET()
        if os.path.isdir(self.translate_path(self.path)) and not self.path.split("?")[0].endswith("/"):
            return super().do_GET()  # the redirect to the folder's address
        with open(path, "rb") as file:
            body = gzip.compress(file.read(), 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        self.wfile.write(body)
        return None

    def end_headers(self):
        self.send_header("Cache-Control", self.cache_control)
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: the page is the output
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that closes a connection before the whole answer is
        # written (a reload, a page closed mid-load) is ordinary, not a fault.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--cache-forever", action="store_true")
    parser.add_argument("folder")
    options = parser.parse_args()
    if options.cache_forever:
        Handler.cache_control = "max-age=31536000"
    handler = functools.partial(Handler, directory=options.folder)
    server = Server(("127.0.0.1", options.port), handler)
    print(f"http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
