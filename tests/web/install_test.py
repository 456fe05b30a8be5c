#!/usr/bin/env python3
"""The browser build as an app a phone installs, in headless Chromium: its manifest and icons,
Chromium's installability check, offline play from the service worker's cache, a new build
replacing the cache whole, compressed transfer, and the loading bar.

    python3 tests/web/install_test.py --site build/web/site     [-k NAME]

Each test has a browser and a profile of its own (the service worker and its caches are the
profile's), and the site is served by scripts/serve.py's handler, as scripts/web.sh serves it.
Exits 0 when every test passed, 1 otherwise.
"""
import argparse
import functools
import gzip
import hashlib
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import cdp  # noqa: E402
import serve  # noqa: E402
from web_test import SCRIPTS, Failure, check, own_browser  # noqa: E402

GAME = ("carnival.js", "carnival.wasm", "carnival.data")
CONFIG_PATH = "Android/TumboVivuriz8/config.php"


def menu_night():
    """The main menu's background colour, as the game's palette has it."""
    with open(os.path.join(ROOT, "scenes", "palette.h")) as f:
        m = re.search(r"kNight = platform::Color::FromBytes\((\d+), (\d+), (\d+)\)", f.read())
    check(m, "scenes/palette.h no longer names the menu's night colour (kNight)")
    return "#%02x%02x%02x" % tuple(int(v) for v in m.groups())


def build_of(site):
    with open(os.path.join(site, "index.html")) as f:
        return re.search(r'<meta name="carnival-build" content="([0-9a-f]+)">', f.read()).group(1)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Site:
    """A site served on 127.0.0.1 from a folder that can be swapped while it runs (a server
    being updated); every request's path is kept."""

    def __init__(self, folder):
        self.folder = folder
        self.requests = []
        site = self

        class Handler(serve.SiteHandler):
            def translate_path(self, path):
                clean = urllib.parse.urlsplit(path).path
                site.requests.append(clean)
                if clean.startswith("/tests/"):
                    return os.path.join(SCRIPTS, os.path.basename(clean))
                return os.path.join(site.folder, clean.lstrip("/"))

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        self.origin = f"http://127.0.0.1:{self.port}"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, **params):
        # These tests are about the site (its files, cache, manifest, transfers), not the world's
        # pixels: the world is drawn at half scale, as in the page's own tests.
        params.setdefault("render-scale", "0.5")
        query = urllib.parse.urlencode(params)
        return f"{self.origin}/" + (f"?{query}" if query else "")

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def evaluate(page, expression, timeout=30):
    """Runtime.evaluate, awaiting a promise; a thrown error fails the test with its text."""
    r = page.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                       "returnByValue": True}, timeout=timeout)
    if "exceptionDetails" in r:
        d = r["exceptionDetails"]
        raise Failure(f"in the page: {d.get('exception', {}).get('description', d.get('text'))}")
    return r.get("result", {}).get("value")


WORKER_STATE = """(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return { active: !!(r && r.active && r.active.state === "activated"),
           installing: !!(r && r.installing), waiting: !!(r && r.waiting),
           caches: (await caches.keys()).sort() };
})()"""


def wait_worker(page, cache_names, timeout=60):
    """Waits until an activated worker controls the site and exactly these caches exist."""
    state = {}

    def ready():
        state.update(evaluate(page, WORKER_STATE))
        return state["active"] and state["caches"] == sorted(cache_names)
    check(page.wait_for(ready, timeout, step=0.25),
          f"the service worker did not settle on {cache_names}: {state}")


def cache_digests(page, cache_name):
    """{path: sha256} of everything in one of the site's caches."""
    return evaluate(page, """(async () => {
      const cache = await caches.open(%s);
      const out = {};
      for (const request of await cache.keys()) {
        const body = await (await cache.match(request)).arrayBuffer();
        const digest = await crypto.subtle.digest("SHA-256", body);
        out[new URL(request.url).pathname.slice(1)] =
            Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
      }
      return out;
    })()""" % json.dumps(cache_name))


def site_digests(folder):
    with open(os.path.join(folder, "sw.js")) as f:
        listed = json.loads(re.search(r"const FILES = (\{.*?\});", f.read(), re.S).group(1))
    return {name: sha256(os.path.join(folder, name)) for name in listed}


def script_url(text):
    """A script the page can fetch with no network at all."""
    return "data:text/plain," + urllib.parse.quote(text)


class InstallSuite:
    def __init__(self, site):
        self.site = os.path.abspath(site)
        self.work = tempfile.mkdtemp(prefix="carnival-install-")

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def copy_site(self, name):
        folder = os.path.join(self.work, name)
        shutil.copytree(self.site, folder)
        return folder

    def another_build(self, base, name, marker):
        """The site built again with a changed page and manifest, by the build's own step."""
        folder = os.path.join(self.work, name)
        shutil.copytree(base, folder)
        page = os.path.join(self.work, f"{name}-index.html")
        with open(os.path.join(ROOT, "web", "index.html")) as f:
            text = f.read()
        with open(page, "w") as f:
            f.write(text.replace("<title>", f"<!-- {marker} -->\n<title>", 1))
        manifest = os.path.join(self.work, f"{name}.webmanifest")
        with open(os.path.join(ROOT, "web", "manifest.webmanifest")) as f:
            data = json.load(f)
        data["description"] += f" ({marker})"
        with open(manifest, "w") as f:
            json.dump(data, f, indent=2)
        subprocess.run([sys.executable, os.path.join(ROOT, "web", "finish_site.py"),
                        "--site", folder, "--page", page,
                        "--worker", os.path.join(ROOT, "web", "sw.js"),
                        "--manifest", manifest, "--icons", base],
                       check=True, stdout=subprocess.DEVNULL)
        return folder

    # --- the tests -------------------------------------------------------------------------

    def test_the_manifest_and_its_icons(self):
        site = Site(self.site)
        try:
            with own_browser("manifest") as (_, page):
                page.navigate(site.url(frames=30, prefs="manifest", mute=1))
                check(page.wait_exit(60) == 0, "the menu run failed")
                got = page.call("Page.getAppManifest")
                check(not got.get("errors"), f"the manifest has errors: {got.get('errors')}")
                check(got.get("url", "").endswith("/manifest.webmanifest"),
                      f"the page links {got.get('url')!r}")
                manifest = json.loads(got["data"])
                night = menu_night()
                for field, want in (("name", "Carnival Escape"), ("display", "fullscreen"),
                                    ("orientation", "landscape"), ("theme_color", night),
                                    ("background_color", night)):
                    check(manifest.get(field) == want,
                          f"manifest {field} is {manifest.get(field)!r}, wanted {want!r}")
                check(manifest.get("short_name"), "the manifest has no short_name")
                icons = manifest["icons"]
                wanted = {("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")}
                have = {(i["sizes"], i.get("purpose", "any")) for i in icons}
                check(wanted <= have, f"the icons are {sorted(have)}, wanted {sorted(wanted)}")
                sizes = evaluate(page, """Promise.all(%s.map((icon) => new Promise((ok, no) => {
                  const image = new Image();
                  image.onload = () => ok([icon.src, image.naturalWidth + "x" + image.naturalHeight]);
                  image.onerror = () => no(new Error(icon.src + " does not load"));
                  image.src = icon.src;
                })))""" % json.dumps(icons))
                for (src, size), icon in zip(sizes, icons):
                    check(size == icon["sizes"], f"{src} is {size}, the manifest says {icon['sizes']}")
                # The page's own colours are the menu's too: no flash between splash and game.
                colour = evaluate(page, "getComputedStyle(document.body).backgroundColor")
                rgb = "rgb(%d, %d, %d)" % tuple(int(night[i:i + 2], 16) for i in (1, 3, 5))
                check(colour == rgb, f"the page's background is {colour}, the menu's {rgb}")
        finally:
            site.close()

    def test_chromium_finds_it_installable(self):
        site = Site(self.site)
        try:
            with own_browser("installable") as (_, page):
                page.navigate(site.url(frames=30, prefs="installable", mute=1))
                check(page.wait_exit(60) == 0, "the menu run failed")
                wait_worker(page, [f"carnival-escape-{build_of(self.site)}"])
                errors = page.call("Page.getInstallabilityErrors")["installabilityErrors"]
                check(errors == [], f"installability errors: {errors}")
        finally:
            site.close()

    def test_it_plays_offline_after_a_first_load(self):
        folder = self.copy_site("offline")
        site = Site(folder)
        try:
            with own_browser("offline") as (_, page):
                with open(os.path.join(SCRIPTS, "save_level_start.script")) as f:
                    save = f.read()
                page.navigate(site.url(scene=4, script=script_url(save), prefs="offline", mute=1))
                check(page.wait_exit(60) == 0, f"the first load failed: {page.lines()[-8:]}")
                build = build_of(folder)
                wait_worker(page, [f"carnival-escape-{build}"])
                check(cache_digests(page, f"carnival-escape-{build}") == site_digests(folder),
                      "the cache does not hold exactly the build's files")

                page.call("Network.enable")
                page.call("Network.emulateNetworkConditions",
                          {"offline": True, "latency": 0, "downloadThroughput": -1,
                           "uploadThroughput": -1})
                served = []
                page.browser.on_event(lambda m: served.append(m["params"]) if (
                    m.get("sessionId") == page.session and
                    m.get("method") == "Network.responseReceived") else None)
                # The menu of a new page load, with no network at all: the saved keys are read
                # back, and the configuration (never kept by the worker) fails as it does with
                # no network.
                script = ("frames 2\nexpect scene 0\nexpect pref StartedGame 1\n"
                          "expect pref Lifes 5\nwait log Error .. 10\n")
                page.navigate(site.url(script=script_url(script), prefs="offline", mute=1))
                code = page.wait_exit(60)
                check(code == 0, f"offline: exit {code}:\n" + "\n".join(page.lines()[-10:]))
                said = "\n".join(page.lines())
                check(CONFIG_PATH in said,
                      f"the configuration's failure does not name the page's own server:\n{said}")
                from_worker = {urllib.parse.urlsplit(p["response"]["url"]).path
                               for p in served if p["response"].get("fromServiceWorker")}
                for name in ("/",) + tuple("/" + n for n in GAME):
                    check(name in from_worker, f"{name} was not served by the worker: {from_worker}")
        finally:
            site.close()

    def test_the_configuration_comes_from_the_pages_own_server_and_is_never_kept(self):
        folder = self.copy_site("config")
        os.makedirs(os.path.join(folder, os.path.dirname(CONFIG_PATH)))
        document = os.path.join(folder, CONFIG_PATH)
        with open(document, "w") as f:
            f.write("1\n")
        site = Site(folder)
        try:
            with own_browser("config") as (_, page):
                # No ?config-server: the build asks the host that served the page.
                page.navigate(site.url(script="/tests/config_allowed.script", prefs="cfg", mute=1))
                check(page.wait_exit(60) == 0, "the page's own server's configuration did not "
                      "reach the menu:\n" + "\n".join(page.lines()[-10:]))
                wait_worker(page, [f"carnival-escape-{build_of(folder)}"])
                # Gone from the server: the worker has no copy to hand out, the fetch fails.
                os.remove(document)
                page.navigate(site.url(script="/tests/config_refused.script", prefs="cfg", mute=1))
                check(page.wait_exit(60) == 0, "a removed configuration was still served:\n" +
                      "\n".join(page.lines()[-10:]))
                check(site.requests.count("/" + CONFIG_PATH) == 2,
                      f"the server saw {site.requests.count('/' + CONFIG_PATH)} configuration "
                      "requests, wanted 2")
        finally:
            site.close()

    def test_a_new_build_replaces_the_cache_whole(self):
        build_a = self.copy_site("build-a")
        build_b = self.another_build(build_a, "build-b", "build B")
        # A server half way through putting build B up: its page and worker, but build A's
        # manifest still.
        half = os.path.join(self.work, "half")
        shutil.copytree(build_b, half)
        for suffix in ("", ".gz", ".br"):
            name = "manifest.webmanifest" + suffix
            if os.path.exists(os.path.join(build_a, name)):
                shutil.copy(os.path.join(build_a, name), os.path.join(half, name))
        a, b = build_of(build_a), build_of(build_b)
        check(a != b, "the changed build has the same name")
        cache_a, cache_b = f"carnival-escape-{a}", f"carnival-escape-{b}"
        page_build = "document.querySelector('meta[name=carnival-build]').content"
        update = """(async () => {
          const r = await navigator.serviceWorker.getRegistration();
          try { await r.update(); } catch (e) { return String(e); }
          return "checked";
        })()"""
        site = Site(build_a)
        try:
            with own_browser("update") as (browser, page):
                page.navigate(site.url(frames=30, prefs="update", mute=1))
                check(page.wait_exit(60) == 0, "build A did not run")
                wait_worker(page, [cache_a])

                site.folder = half
                del site.requests[:]
                said = evaluate(page, update)
                state = {}
                # The install fetches every file (the manifest among them) before it gives up.
                check(page.wait_for(lambda: not state.update(evaluate(page, WORKER_STATE)) and
                                    "/manifest.webmanifest" in site.requests and
                                    not state["installing"], 30),
                      f"the half-updated build never finished installing: {state}, the server "
                      f"saw {site.requests}")
                check(not state["waiting"] and state["caches"] == [cache_a],
                      f"a build with another build's file was kept ({said}): {state}")

                site.folder = build_b
                del site.requests[:]
                said = evaluate(page, update)
                check(page.wait_for(lambda: evaluate(page, WORKER_STATE)["waiting"], 30),
                      f"build B was not installed ({said}): {evaluate(page, WORKER_STATE)}, "
                      f"the server saw {site.requests}")
                # Build A's page is still open: it goes on with its own build, B waits whole.
                check(evaluate(page, WORKER_STATE)["caches"] == sorted([cache_a, cache_b]),
                      f"caches: {evaluate(page, WORKER_STATE)}")
                check(cache_digests(page, cache_b) == site_digests(build_b),
                      "build B's cache does not hold exactly build B's files")
                check(cache_digests(page, cache_a) == site_digests(build_a),
                      "build A's cache changed while its page was open")
                page.navigate(site.url(frames=30, prefs="update", mute=1))
                check(page.wait_exit(60) == 0, "build A's page did not run again")
                check(evaluate(page, page_build) == a, "a page of build A's worker is not A's")

                # Once no page of build A is open, B takes over (its worker's state, as the
                # browser reports it, goes from installed to activated; no page of the site may
                # be open to ask, or it would hold A in place).
                versions = {}

                def on(m):
                    if m.get("method") == "ServiceWorker.workerVersionUpdated":
                        for v in m["params"]["versions"]:
                            versions[v["versionId"]] = v["status"]
                browser.on_event(on)
                page.call("ServiceWorker.enable")
                page.navigate("about:blank")

                def b_took_over():
                    states = list(versions.values())
                    return states.count("activated") == 1 and not any(
                        s in ("installed", "installing", "activating") for s in states)
                check(page.wait_for(b_took_over, 30, step=0.25),
                      f"build B never took over: {versions}")
                page.navigate(site.url(frames=30, prefs="update", mute=1))
                check(page.wait_exit(60) == 0, "build B did not run")
                check(evaluate(page, page_build) == b, "after the update the page is not B's")
                wait_worker(page, [cache_b])
                manifest = json.loads(page.call("Page.getAppManifest")["data"])
                check(manifest["description"].endswith("(build B)"),
                      f"the manifest served is not B's: {manifest['description']!r}")
        finally:
            site.close()

    def test_a_file_missing_or_of_another_build_is_refused_in_words(self):
        cases = [
            # (what the server has, what the page must say)
            ("carnival.wasm", "missing", "carnival.wasm could not be loaded (HTTP 404)"),
            ("carnival.data", "another build's", "carnival.data does not belong to this page"),
            ("carnival.js", "another build's", "carnival.js does not belong to this page"),
        ]
        for name, how, said in cases:
            folder = self.copy_site(f"broken-{name}-{how.split()[0]}")
            for suffix in ("", ".gz", ".br"):
                if os.path.exists(os.path.join(folder, name + suffix)):
                    os.remove(os.path.join(folder, name + suffix))
            if how != "missing":
                with open(os.path.join(self.site, name), "rb") as f:
                    data = f.read()
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(data + b"\0" * 4096)
            site = Site(folder)
            try:
                with own_browser("broken") as (_, page):
                    page.navigate(site.url(frames=30, prefs="broken", mute=1))
                    code = page.wait_exit(60)
                    shown = evaluate(page, "document.getElementById('message').textContent")
                    check(code == 1 and said in shown,
                          f"{name} {how}: exit {code}, the page says {shown!r}")
            finally:
                site.close()

    def test_files_go_out_compressed_with_their_types(self):
        site = Site(self.site)
        types = {"index.html": "text/html", "carnival.js": "text/javascript",
                 "carnival.wasm": "application/wasm", "carnival.data": "application/octet-stream",
                 "manifest.webmanifest": "application/manifest+json", "sw.js": "text/javascript",
                 "icon-512.png": "image/png"}
        brotli = shutil.which("brotli")
        try:
            for name, kind in types.items():
                with open(os.path.join(self.site, name), "rb") as f:
                    raw = f.read()
                for accept in ("", "gzip, deflate", "gzip, deflate, br", "br;q=0, gzip"):
                    request = urllib.request.Request(f"{site.origin}/{name}",
                                                     headers={"Accept-Encoding": accept})
                    with urllib.request.urlopen(request) as answer:
                        body = answer.read()
                        coding = answer.headers.get("Content-Encoding")
                        got_type = answer.headers.get("Content-Type", "")
                    check(got_type.split(";")[0] == kind,
                          f"{name}: Content-Type {got_type!r}, wanted {kind}")
                    if name.endswith(".png"):
                        want = None
                    elif "br" in accept and "br;q=0" not in accept and brotli:
                        want = "br"
                    elif "gzip" in accept:
                        want = "gzip"
                    else:
                        want = None
                    check(coding == want, f"{name} with Accept-Encoding {accept!r}: "
                          f"Content-Encoding {coding!r}, wanted {want!r}")
                    if coding == "gzip":
                        body = gzip.decompress(body)
                    elif coding == "br":
                        body = subprocess.run([brotli, "-d", "-c"], input=body, check=True,
                                              stdout=subprocess.PIPE).stdout
                    check(body == raw, f"{name} ({coding}) does not decode to the built file")

            # What a browser really receives, and that it is smaller than the files.
            with own_browser("transfer") as (browser, page):
                page.call("Network.enable")
                seen = {}

                def on(m):
                    if m.get("sessionId") != page.session:
                        return
                    p = m.get("params", {})
                    if m.get("method") == "Network.responseReceived":
                        path = urllib.parse.urlsplit(p["response"]["url"]).path.lstrip("/")
                        headers = {k.lower(): v for k, v in p["response"]["headers"].items()}
                        seen[p["requestId"]] = [path or "index.html", headers, 0]
                    elif m.get("method") == "Network.loadingFinished" and p["requestId"] in seen:
                        seen[p["requestId"]][2] = p["encodedDataLength"]
                browser.on_event(on)
                page.navigate(site.url(frames=30, prefs="transfer", mute=1))
                check(page.wait_exit(60) == 0, "the menu run failed")
                page.browser.pump(0.5)
                got = {path: (headers, size) for path, headers, size in seen.values()}
                raw_total = sent_total = 0
                for name in ("index.html",) + GAME:
                    check(name in got, f"the page did not load {name}: {sorted(got)}")
                    headers, size = got[name]
                    check(headers.get("content-encoding") in ("gzip", "br"),
                          f"{name} came uncompressed: {headers}")
                    raw_total += os.path.getsize(os.path.join(self.site, name))
                    sent_total += size
                print(f"    transfer of the page, script, wasm and data: {sent_total} bytes "
                      f"for {raw_total} ({sent_total / raw_total:.0%}; "
                      f"{', '.join(sorted({got[n][0].get('content-encoding') for n in GAME}))})")
                check(sent_total < raw_total * 0.6,
                      f"{sent_total} bytes sent for {raw_total} bytes of files")
        finally:
            site.close()

    def test_the_loading_bar_counts_every_file_and_fills_only_when_the_game_starts(self):
        site = Site(self.site)
        try:
            with own_browser("progress") as (_, page):
                # Every width the bar takes, and whether the game had started by then.
                page.call("Page.addScriptToEvaluateOnNewDocument", {"source": """
                  window.carnivalBar = [];
                  document.addEventListener("DOMContentLoaded", () => {
                    const fill = document.getElementById("fill");
                    new MutationObserver(() => window.carnivalBar.push(
                        [parseFloat(fill.style.width), !!(window.Module && Module.calledRun)]))
                      .observe(fill, { attributes: true, attributeFilter: ["style"] });
                  });"""})
                page.call("Network.enable")
                # About 1.6 Mbit/s: each file takes long enough to be seen arriving.
                page.call("Network.emulateNetworkConditions",
                          {"offline": False, "latency": 40, "downloadThroughput": 200000,
                           "uploadThroughput": 100000})
                page.call("Network.setCacheDisabled", {"cacheDisabled": True})
                page.navigate(site.url(frames=30, prefs="progress", mute=1))
                check(page.wait_exit(120) == 0, "the menu run failed")
                bar = evaluate(page, "window.carnivalBar")
        finally:
            site.close()
        check(len(bar) >= 10, f"the bar moved only {len(bar)} times: {bar}")
        widths = [w for w, _ in bar]
        check(all(b >= a for a, b in zip(widths, widths[1:])), f"the bar went back: {widths}")
        early = [w for w, started in bar if not started]
        check(early and max(early) < 100, f"the bar was full before the game started: {bar}")
        check(bar[-1] == [100, True], f"the bar ends at {bar[-1]}, wanted full as the game starts")
        # The files are counted together: the WebAssembly alone is over half the bytes, so a
        # bar that skipped it would jump; every step stays small.
        steps = [b - a for a, b in zip(widths, widths[1:-1])]
        check(max(steps) < 40, f"the bar jumped by {max(steps):.0f} % at once: {widths}")


def run_tests(suite, only):
    names = [n for n in dir(suite) if n.startswith("test_") and (not only or only in n)]
    failed = []
    for name in names:
        started = time.monotonic()
        try:
            getattr(suite, name)()
            print(f"PASS {name} ({time.monotonic() - started:.1f} s)", flush=True)
        except Exception as e:
            failed.append(name)
            detail = str(e) if isinstance(e, Failure) else repr(e)
            print(f"FAIL {name}: {detail}", flush=True)
    print(f"install tests: {len(names) - len(failed)} passed, {len(failed)} failed" +
          (f" ({', '.join(failed)})" if failed else ""), flush=True)
    return not failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the built site folder (build/web/site)")
    parser.add_argument("-k", dest="only", help="run only the tests whose name holds this")
    args = parser.parse_args()
    for name in ("index.html", "sw.js", "manifest.webmanifest") + GAME:
        if not os.path.exists(os.path.join(args.site, name)):
            print(f"install tests: {name} missing from {args.site}: build the web preset first")
            return 1
    suite = InstallSuite(args.site)
    try:
        return 0 if run_tests(suite, args.only) else 1
    finally:
        suite.close()


if __name__ == "__main__":
    sys.exit(main())
