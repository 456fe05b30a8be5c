#!/usr/bin/env python3
"""Serves the browser build's site (build/web/site) the way the game wants it served, with the
standard library only; scripts/web.sh and the browser tests use it.

    python3 scripts/serve.py [--host 127.0.0.1] [--port 8080] [--directory build/web/site]
                             [--cert FILE --key FILE]

- Each file goes out compressed when the build made a compressed copy beside it and the browser
  accepts that coding: FILE.br (brotli) first, then FILE.gz (gzip), with Content-Encoding and
  the original file's Content-Type (application/wasm for the WebAssembly, which browsers
  require to compile it as it streams in).
- Answers say "Vary: Accept-Encoding" and "Cache-Control: no-cache": a browser keeps a copy but
  asks each time whether it is current, so a new build is never hidden behind an old one and an
  unchanged one is not sent twice. The ETag names the very file on disk (its inode, size and
  time), so a build put back with older dates (a rollback, a copy that keeps times) still counts
  as changed, which a date comparison alone would miss.
- Folders are never listed; a folder's address serves its index.html.
- With --cert and --key (PEM files) it serves HTTPS: what a phone on the local network needs to
  install the game and play it offline (see the README).
"""
import argparse
import email.utils
import http.server
import os
import ssl
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".jpeg": "image/jpeg",
    ".txt": "text/plain; charset=utf-8",
    ".php": "text/plain; charset=utf-8",
    ".script": "text/plain; charset=utf-8",
}
# Best first.
CODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_codings(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    allowed = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        if not name:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            allowed.add(name)
    return allowed


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # Every answer has its length, so a browser keeps its connection for the next file.
    protocol_version = "HTTP/1.1"

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1].lower()) or super().guess_type(path)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            parts = urllib.parse.urlsplit(self.path)
            if not parts.path.endswith("/"):
                self.send_response(301)
                self.send_header("Location", urllib.parse.urlunsplit(
                    (parts[0], parts[1], parts[2] + "/", parts[3], parts[4])))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None

        allowed = accepted_codings(self.headers.get("Accept-Encoding"))
        chosen, coding = path, None
        for name, suffix in CODINGS:
            if name in allowed and os.path.isfile(path + suffix):
                chosen, coding = path + suffix, name
                break
        try:
            f = open(chosen, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            stat = os.fstat(f.fileno())
            tag = f'"{stat.st_ino:x}-{stat.st_size:x}-{stat.st_mtime_ns:x}-{coding or "identity"}"'
            unchanged = False
            match = self.headers.get("If-None-Match")
            since = self.headers.get("If-Modified-Since")
            if match:
                unchanged = tag in [t.strip() for t in match.split(",")] or match.strip() == "*"
            elif since:
                try:
                    when = email.utils.parsedate_to_datetime(since)
                    unchanged = int(stat.st_mtime) <= when.timestamp()
                except (TypeError, ValueError, OverflowError, IndexError):
                    pass
            if unchanged:
                f.close()
                self.send_response(304)
                self._common_headers(stat, tag)
                self.end_headers()
                return None
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_header("Content-Length", str(stat.st_size))
            self._common_headers(stat, tag)
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def _common_headers(self, stat, tag):
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build's site.")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--directory", default="build/web/site")
    parser.add_argument("--cert", help="a PEM certificate: serve HTTPS")
    parser.add_argument("--key", help="the certificate's PEM private key")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    if bool(args.cert) != bool(args.key):
        parser.error("--cert and --key go together")
    directory = os.path.abspath(args.directory)
    if not os.path.isfile(os.path.join(directory, "index.html")):
        sys.exit(f"serve.py: no index.html in {directory}: build the site first")

    class Handler(SiteHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=directory, **kw)

        def log_message(self, *a):
            if not args.quiet:
                super().log_message(*a)

    httpd = http.server.ThreadingHTTPServer((args.host, args.port), Handler)
    scheme = "http"
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
        scheme = "https"
    print(f"Serving {directory} on {scheme}://{args.host}:{httpd.server_address[1]}/ "
          "(Ctrl-C stops)", flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        httpd.server_close()


if __name__ == "__main__":
    main()
