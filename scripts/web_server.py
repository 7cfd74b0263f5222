"""Serves the built site as a static host should: the one server of `scripts/web.sh` and of
the page's tests, Python's standard library only.

Usage: web_server.py PORT SITE_FOLDER      (on 127.0.0.1; port 0 takes a free one)

Every response carries the page's security policy as a header (the one index.html declares,
and frame-ancestors, which a <meta> policy cannot set), X-Content-Type-Options: nosniff and
Referrer-Policy: no-referrer. What the build names by a hash of its bytes (everything under
assets/) is cached for good; every other file (index.html, sw.js, the manifest, the icon,
the licence) is asked again at each load, with an ETag of its bytes, so a redeploy is what
the next load gets.
"""

import hashlib
import html.parser
import http.server
import io
import os
import sys
import threading
import urllib.parse

ASSETS = "/assets/"
FOREVER = "public, max-age=31536000, immutable"
AGAIN = "no-cache"
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json",
    ".txt": "text/plain; charset=utf-8",
    ".png": "image/png",
}


class _Policy(html.parser.HTMLParser):
    """The Content-Security-Policy of a page's <meta http-equiv>."""

    def __init__(self):
        super().__init__()
        self.policy = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "meta" and (attrs.get("http-equiv") or "").lower() == "content-security-policy":
            self.policy = attrs.get("content")


def security_policy(folder):
    """The policy index.html declares, with framing by any site refused; framing alone when
    the page declares none."""
    parser = _Policy()
    try:
        with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
            parser.feed(f.read())
    except OSError:
        pass
    policy = (parser.policy or "").strip().rstrip(";")
    return (policy + "; " if policy else "") + "frame-ancestors 'none'"


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """GET and HEAD of the files in `directory`, a folder's index.html for the folder; no
    listing of folders."""

    # HTTP/1.0: each response closes its connection, so a stopped server serves nothing more
    # over a connection a browser kept open.
    quiet = False

    def end_headers(self):
        # Read for each response: a redeploy over the folder may change the page's policy.
        self.send_header("Content-Security-Policy", security_policy(self.directory))
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Referrer-Policy", "no-referrer")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        address = urllib.parse.urlsplit(self.path)
        route = address.path
        if os.path.isdir(path):
            if not route.endswith("/"):
                self.send_response(301)
                self.send_header("Location", urllib.parse.urlunsplit(
                    ("", "", route + "/", address.query, "")))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            path = os.path.join(path, "index.html")
        try:
            with open(path, "rb") as f:
                body = f.read()
        except OSError:
            self.send_error(404, "Not found")
            return None
        # A validator of the bytes themselves: a file's time says nothing of a redeploy made
        # within the same second, or of one that kept the old times.
        tag = '"' + hashlib.sha256(body).hexdigest()[:32] + '"'
        unchanged = tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        self.send_response(304 if unchanged else 200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1].lower(),
                                                   "application/octet-stream"))
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", FOREVER if route.startswith(ASSETS) else AGAIN)
        if unchanged:
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)


class Site:
    """The server of `folder` on 127.0.0.1 at `port` (0: a free one), in a thread of its own
    while in a `with` block; `url` is its address."""

    def __init__(self, folder, port=0, quiet=True):
        folder = os.path.abspath(folder)
        handler = type("Handler", (SiteHandler,), {"quiet": quiet})

        def make(*args, **kwargs):
            return handler(*args, directory=folder, **kwargs)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), make)
        self.server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit() or not os.path.isdir(sys.argv[2]):
        raise SystemExit(__doc__)
    site = Site(sys.argv[2], int(sys.argv[1]), quiet=False)
    print(f"Brassvane in a browser: {site.url} (Ctrl-C stops the server)", flush=True)
    try:
        site.server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        site.server.server_close()


if __name__ == "__main__":
    main()
