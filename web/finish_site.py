#!/usr/bin/env python3
"""Finishes the browser build's site after the game is linked (standard library only):

    finish_site.py --site DIR --page web/index.html --worker web/sw.js
                   --manifest web/manifest.webmanifest --icons DIR

- copies the manifest and the icons it names into the site;
- names the build by a digest of everything in it, and writes the page and the service worker
  with that name, each file's digest (the worker checks what it caches) and the byte counts the
  page's progress bar counts against;
- compresses every file but the pictures once, here, so the server only picks: FILE.gz (gzip -9)
  always, FILE.br too when Debian's brotli is on the machine (a stale .br is removed otherwise).

The compressed copies are written only when their file changed, so a build that changed nothing
compresses nothing.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# What the page loads itself, counting the bytes for its progress bar.
GAME = ("carnival.js", "carnival.wasm", "carnival.data")
MANIFEST = "manifest.webmanifest"
PAGE = "index.html"
WORKER = "sw.js"
STILL_COMPRESSED = (".png", ".jpg", ".jpeg")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_if_changed(path, data):
    if os.path.exists(path) and read(path) == data:
        return False
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def compress(path, brotli):
    data = read(path)
    # The gzip copy says whether the file changed since the last build (both go together).
    gz = path + ".gz"
    fresh = os.path.exists(gz) and gzip.decompress(read(gz)) == data
    if not fresh:
        write_if_changed(gz, gzip.compress(data, 9, mtime=0))
    if brotli:
        if not fresh or not os.path.exists(path + ".br"):
            subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br", path], check=True)
    elif os.path.exists(path + ".br"):
        os.remove(path + ".br")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--worker", required=True)
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--icons", required=True)
    args = parser.parse_args()
    site = args.site

    manifest = read(args.manifest)
    icons = [icon["src"] for icon in json.loads(manifest)["icons"]]
    write_if_changed(os.path.join(site, MANIFEST), manifest)
    for icon in icons:
        write_if_changed(os.path.join(site, icon), read(os.path.join(args.icons, icon)))

    for name in GAME:
        if not os.path.exists(os.path.join(site, name)):
            sys.exit(f"finish_site: {name} is missing from {site}")
    page_template = read(args.page).decode()
    worker_template = read(args.worker).decode()

    # The build's name: everything it is made of, the templates included.
    files = list(GAME) + [MANIFEST] + icons
    contents = {name: read(os.path.join(site, name)) for name in files}
    build = hashlib.sha256()
    for name in files:
        build.update(name.encode() + b"\0" + hashlib.sha256(contents[name]).digest())
    build.update(page_template.encode() + worker_template.encode())
    build_id = build.hexdigest()[:16]

    sizes = {name: len(contents[name]) for name in GAME}
    page = (page_template.replace("@CARNIVAL_BUILD@", build_id)
            .replace("@CARNIVAL_SIZES@", json.dumps(sizes, sort_keys=True))).encode()
    contents[PAGE] = page
    digests = {name: hashlib.sha256(contents[name]).hexdigest() for name in [PAGE] + files}
    worker = (worker_template.replace("@CARNIVAL_BUILD@", build_id)
              .replace("@CARNIVAL_FILES@", json.dumps(digests, indent=2, sort_keys=True))).encode()
    write_if_changed(os.path.join(site, PAGE), page)
    write_if_changed(os.path.join(site, WORKER), worker)

    brotli = shutil.which("brotli")
    for name in [PAGE, WORKER] + files:
        if not name.endswith(STILL_COMPRESSED):
            compress(os.path.join(site, name), brotli)
    print(f"finish_site: build {build_id}" + ("" if brotli else " (no brotli: gzip only)"))


if __name__ == "__main__":
    main()
