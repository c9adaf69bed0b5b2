#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1: the page, the game and the content package,
gzip-compressed for a browser that takes it (as any real host would send them).

  serve.py DIR [--port N] [--port-file FILE] [--quiet]

Port 0 takes a free one. Prints the address to open, then serves until stopped."""

import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
         ".txt": "text/plain; charset=utf-8", ".script": "text/plain; charset=utf-8"}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".txt", ".script"}


class Gzipped:
    """Compressed bodies, made once per file version."""

    def __init__(self):
        self.lock = threading.Lock()
        self.cache = {}

    def get(self, path):
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size)
        with self.lock:
            body = self.cache.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = gzip.compress(f.read(), compresslevel=6, mtime=0)
                self.cache = {k: v for k, v in self.cache.items() if k[0] != path}
                self.cache[key] = body
            return body


def make_handler(root, gz, quiet):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            if not quiet:
                sys.stderr.write("serve: " + (fmt % args) + "\n")

        def do_HEAD(self):
            self.respond(head=True)

        def do_GET(self):
            self.respond(head=False)

        def respond(self, head):
            rel = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
            path = os.path.realpath(os.path.join(root, rel))
            if not path.startswith(root + os.sep) or not os.path.isfile(path):
                body = b"not found\n"
                self.send_response(404)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                if not head:
                    self.wfile.write(body)
                return
            ext = os.path.splitext(path)[1]
            encoding = None
            if ext in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
                body = gz.get(path)
                encoding = "gzip"
            else:
                with open(path, "rb") as f:
                    body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.end_headers()
            if not head:
                self.wfile.write(body)

    return Handler


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dir")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--port-file")
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args()
    root = os.path.realpath(a.dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"serve.py: {root}: no index.html there (build the web preset first)")
    gz = Gzipped()
    # Compressed before the first visit, so that visit measures the download, not the compression.
    for name in ("homefix.data", "homefix.wasm", "homefix.js"):
        if os.path.isfile(os.path.join(root, name)):
            gz.get(os.path.join(root, name))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), make_handler(root, gz, a.quiet))
    port = server.server_address[1]
    if a.port_file:
        with open(a.port_file + ".tmp", "w") as f:
            f.write(f"{port}\n")
        os.replace(a.port_file + ".tmp", a.port_file)
    print(f"serving {root} at http://127.0.0.1:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
