"""Headless Chromium driven over the DevTools protocol on a pipe, with the standard library only.

The browser is started with --remote-debugging-pipe: it reads commands from file descriptor 3
and writes answers and events to 4, each a JSON text ended by a NUL byte. One Browser owns one
process and one profile folder; a Page is a tab in it.
"""
import base64
import json
import os
import select
import shutil
import subprocess
import time
import zlib


class BrowserGone(RuntimeError):
    pass


def chromium_binary():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("no chromium on this machine (bash scripts/deps.sh --web installs it)")


class Browser:
    def __init__(self, profile, width=1280, height=720, extra_args=(),
                 autoplay="no-user-gesture-required"):
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        args = [chromium_binary(), "--headless=new", "--remote-debugging-pipe",
                "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                "--mute-audio", f"--autoplay-policy={autoplay}",
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                # SwiftShader draws the level slowly on a busy machine: a GPU process the watchdog
                # kills, or one restarted too often, leaves the rest of the run without WebGL.
                "--disable-gpu-watchdog", "--disable-gpu-process-crash-limit",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows",
                f"--window-size={width},{height}", f"--user-data-dir={profile}"]
        # Chromium's sandbox cannot start for root; anyone else keeps it.
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        args += list(extra_args) + ["about:blank"]

        def wire_pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=wire_pipes,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._w = to_browser_w
        self._r = from_browser_r
        self._buf = b""
        self._id = 0
        self._handlers = []
        self.width, self.height = width, height

    def close(self):
        if self.process.poll() is None:
            try:
                self.call("Browser.close", timeout=5)
            except Exception:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for fd in (self._w, self._r):
            try:
                os.close(fd)
            except OSError:
                pass

    def on_event(self, handler):
        self._handlers.append(handler)

    def _send(self, message):
        data = json.dumps(message).encode() + b"\0"
        while data:
            n = os.write(self._w, data)
            data = data[n:]

    def _read(self, deadline):
        """The next message, or None at the deadline."""
        while b"\0" not in self._buf:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self._r], [], [], left)
            if not ready:
                return None
            chunk = os.read(self._r, 1 << 20)
            if not chunk:
                raise BrowserGone("chromium closed its pipe (exit %s)" % self.process.poll())
            self._buf += chunk
        message, self._buf = self._buf.split(b"\0", 1)
        return json.loads(message)

    def _dispatch(self, message):
        for handler in self._handlers:
            handler(message)

    # Bounds, not waits: a page drawing a phone's full resolution in software on two busy cores
    # can hold its main thread for many seconds, and an answer that comes late is still right.
    def call(self, method, params=None, session=None, timeout=90):
        self._id += 1
        my_id = self._id
        message = {"id": my_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self._send(message)
        deadline = time.monotonic() + timeout
        while True:
            m = self._read(deadline)
            if m is None:
                raise TimeoutError(f"{method}: no answer in {timeout} s")
            if m.get("id") == my_id:
                if "error" in m:
                    raise RuntimeError(f"{method}: {m['error']}")
                return m.get("result", {})
            self._dispatch(m)

    def pump(self, seconds):
        """Takes events for a while (console lines, title changes)."""
        deadline = time.monotonic() + seconds
        while True:
            m = self._read(deadline)
            if m is None:
                return
            self._dispatch(m)


class Page:
    """One tab: its console, its title, touches and screenshots."""

    def __init__(self, browser):
        self.browser = browser
        target = browser.call("Target.createTarget", {"url": "about:blank"})
        self.target = target["targetId"]
        self.session = browser.call("Target.attachToTarget",
                                    {"targetId": self.target, "flatten": True})["sessionId"]
        self.console = []  # (wall time in seconds, kind, text)
        self.exceptions = []
        browser.on_event(self._on_event)
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": browser.width, "height": browser.height, "deviceScaleFactor": 1,
                   "mobile": False})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def call(self, method, params=None, timeout=90):
        return self.browser.call(method, params, self.session, timeout)

    def _on_event(self, m):
        if m.get("sessionId") != self.session:
            return
        method = m.get("method")
        if method == "Runtime.consoleAPICalled":
            p = m["params"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in p["args"])
            self.console.append((p.get("timestamp", time.time() * 1000) / 1000.0, p["type"], text))
        elif method == "Runtime.exceptionThrown":
            d = m["params"]["exceptionDetails"]
            self.exceptions.append(d.get("exception", {}).get("description", d.get("text")))

    def navigate(self, url):
        self.console.clear()
        self.exceptions.clear()
        started = time.time()
        self.call("Page.navigate", {"url": url})
        return started

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return r.get("result", {}).get("value")

    def title(self):
        return self.evaluate("document.title") or ""

    def wait_for(self, predicate, timeout, step=0.1):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = predicate()
            if value:
                return value
            self.browser.pump(step)
        return predicate()

    def wait_exit(self, timeout):
        """The game's exit status once the page's title says "carnival: exit N", or None."""
        def done():
            t = self.title()
            return t if t.startswith("carnival: exit ") else None
        t = self.wait_for(done, timeout, step=0.25)
        return int(t.rsplit(" ", 1)[1]) if t else None

    def wait_console(self, text, timeout):
        def seen():
            for when, _, line in self.console:
                if text in line:
                    return when
            return None
        return self.wait_for(seen, timeout)

    def lines(self):
        return [line for _, _, line in self.console]

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id)] in CSS pixels."""
        self.call("Input.dispatchTouchEvent",
                  {"type": kind,
                   "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4,
                                    "force": 1} for x, y, i in points]})

    def mouse(self, kind, x, y):
        """kind: mousePressed, mouseReleased, mouseMoved; the left button, in CSS pixels."""
        self.call("Input.dispatchMouseEvent",
                  {"type": kind, "x": x, "y": y, "button": "left",
                   "buttons": 1 if kind != "mouseReleased" else 0, "clickCount": 1})

    def key(self, kind, key, code, keycode):
        """kind: keyDown or keyUp; key and code as the DOM names them, keycode the legacy one."""
        self.call("Input.dispatchKeyEvent",
                  {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": keycode,
                   "nativeVirtualKeyCode": keycode})

    def screenshot(self, scale=1.0):
        params = {"format": "png"}
        if scale != 1.0:
            params["clip"] = {"x": 0, "y": 0, "width": self.browser.width,
                              "height": self.browser.height, "scale": scale}
        return base64.b64decode(self.call("Page.captureScreenshot", params)["data"])


def png_pixels(png):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG, without a library."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, width = 8, b"", 0
    while at < len(png):
        length = int.from_bytes(png[at:at + 4], "big")
        kind = png[at + 4:at + 8]
        body = png[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour = body[8], body[9]
            if depth != 8 or colour not in (2, 6) or body[12] != 0:
                raise ValueError(f"PNG kind not handled: depth {depth} colour {colour}")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        f, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if f == 1:
                cur[i] = (cur[i] + a) & 255
            elif f == 2:
                cur[i] = (cur[i] + b) & 255
            elif f == 3:
                cur[i] = (cur[i] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(cur[x * channels:x * channels + 3]) for x in range(width)])
        previous = cur
    return width, height, rows


def pixel_variety(png):
    """(distinct colours after dropping the low 3 bits, share of the commonest colour)."""
    _, _, rows = png_pixels(png)
    counts = {}
    total = 0
    for row in rows:
        for r, g, b in row:
            key = (r >> 3, g >> 3, b >> 3)
            counts[key] = counts.get(key, 0) + 1
            total += 1
    return len(counts), max(counts.values()) / total
