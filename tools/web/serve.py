#!/usr/bin/env python3
"""Serves the browser build's page for `make play-web`: only the page's own files.

    tools/web/serve.py FOLDER [--bind ADDRESS] [--port N]

Only regular files directly in FOLDER with the page's kinds of name (index.html,
lumorra.js, .wasm, .data, the manifest, the service worker, the icons) are served; "/" is
index.html. Nothing else is: no folder listings, no sub-folders (the build's objects and
sources live there), no symbolic links, no other kinds of file. With --bind 0.0.0.0 the page
is on the network, so nothing of the build machine may show through it. Port 0 picks a free
port; the first line printed says where the page is.
"""
import argparse
import os
import re
import stat
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
}
# A plain file name of one of the page's kinds: no folders, no dot files.
NAME = re.compile(r"^[A-Za-z0-9][A-Za-z0-9_-]*(\.[A-Za-z0-9_-]+)*$")


def page_file(folder, path):
    """The open file and its size for a request path, or None when it is not served."""
    if path == "/":
        path = "/index.html"
    name = path[1:]
    if not NAME.match(name) or os.path.splitext(name)[1] not in TYPES:
        return None
    try:
        fd = os.open(os.path.join(folder, name), os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    except OSError:
        return None
    info = os.fstat(fd)
    if not stat.S_ISREG(info.st_mode):
        os.close(fd)
        return None
    return os.fdopen(fd, "rb"), info.st_size, TYPES[os.path.splitext(name)[1]]


class PageHandler(BaseHTTPRequestHandler):
    folder = "."

    def answer(self, body):
        try:
            path = unquote(urlsplit(self.path).path, errors="strict")
        except (UnicodeDecodeError, ValueError):
            self.send_error(400)
            return
        found = page_file(self.folder, path)
        if found is None:
            self.send_error(404)
            return
        file, size, kind = found
        with file:
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(size))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if body:
                while chunk := file.read(1 << 16):
                    self.wfile.write(chunk)

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build's page.")
    parser.add_argument("folder")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    PageHandler.folder = os.path.abspath(args.folder)
    try:
        server = ThreadingHTTPServer((args.bind, args.port), PageHandler)
    except OSError as e:
        print(f"serve.py: cannot listen on {args.bind}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    print(f"Lumorra at http://{args.bind}:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
