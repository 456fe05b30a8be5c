#!/usr/bin/env python3
"""The browser build in headless Chromium: the page served on 127.0.0.1, the game driven by the
same scripts as the desktop binary and by real touches, its verdict read from the page's title.

    python3 tests/web/web_test.py --site build/web/site            the tests
    python3 tests/web/web_test.py --site build/web/site --bench    the figures (sizes, load, fps)

Exits 0 when every test passed, 1 otherwise.
"""
import argparse
import contextlib
import functools
import gzip
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time
import traceback
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import cdp  # noqa: E402
import serve  # noqa: E402  (the project's server of the site, as scripts/web.sh serves it)

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "scripts")
# The desktop binary's own scripts (tests/app/scripts) that are played in the page as well, and
# what each shows of the page's own parts. The others play the same code as on the desktop,
# which the desktop's run of them and the WebAssembly end-to-end tests cover (and the page's
# store's floats, which pick_and_drop_green_key would show in 10 s, storage_prefs_test does).
DESKTOP_SCRIPTS = os.path.join(os.path.dirname(HERE), "app", "scripts")
IN_THE_PAGE = {
    "unmet_pref": "a value read from the page's store keeps its type (an integer)",
    "frames_cap": "--frames counts the page's fixed steps and cuts the script short",
    "frames_cap_met": "a script that ends on the last fixed step --frames allows passes",
}
WIDTH, HEIGHT = 1280, 720


class Handler(serve.SiteHandler):
    """The site, the test scripts under /tests/ and the desktop's under /desktop/."""

    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".data": "application/octet-stream", ".script": "text/plain"})

    def translate_path(self, path):
        clean = urllib.parse.urlsplit(path).path
        if clean.startswith("/tests/"):
            return os.path.join(SCRIPTS, os.path.basename(clean))
        if clean.startswith("/desktop/"):
            return os.path.join(DESKTOP_SCRIPTS, os.path.basename(clean))
        return super().translate_path(path)

    def end_headers(self):
        # Every load fetches the current build; nothing is kept between the tests' page loads.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class ConfigHandler(http.server.BaseHTTPRequestHandler):
    """A remote configuration server on another origin than the page's."""

    allow_page = False
    document = b"1\n"

    def do_GET(self):
        if urllib.parse.urlsplit(self.path).path != "/Android/TumboVivuriz8/config.php":
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(self.document)))
        if self.allow_page:
            self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(self.document)

    def log_message(self, *args):
        pass


class AllowingConfigHandler(ConfigHandler):
    allow_page = True


class Server:
    def __init__(self, site, handler=None):
        handler = handler or functools.partial(Handler, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        # What every page of the tests gets unless it asks otherwise. The tests look at what the
        # page does (its input, storage, canvas, context), not at the world's pixels, so the world
        # is drawn at half scale: SwiftShader draws it in about a quarter of the time.
        self.defaults = {"render-scale": "0.5"}

    def url(self, **params):
        for key, value in self.defaults.items():
            params.setdefault(key, value)
        query = urllib.parse.urlencode(params)
        return f"http://127.0.0.1:{self.port}/" + (f"?{query}" if query else "")

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Failure(AssertionError):
    pass


def lockstep(suite, page):
    """From now on the game draws a frame only when the test lets it: step(n) runs n frames and
    returns. What the test sends between two steps reaches the game between those two frames,
    and a scripted run steps its clock by a sixtieth of a second a frame, so the run is the same
    however slowly the browser draws (an event sent while the page is busy drawing may otherwise
    wait for many frames)."""
    page.evaluate("window.carnivalBudget = 0; window.carnivalFrames = 0;"
                  "Module.preMainLoop = () => {"
                  "  if (window.carnivalBudget <= 0) return false;"
                  "  window.carnivalBudget--; };"
                  "Module.postMainLoop = () => { window.carnivalFrames++; };")

    def step(n):
        # One call: no frame runs between the budget set and the count read.
        until = page.evaluate(f"window.carnivalBudget = {n}; window.carnivalFrames") + n
        check(page.wait_for(lambda: page.evaluate("window.carnivalFrames") >= until, 60,
                            step=0.005),
              f"the game stopped drawing frames:\n{suite.log_tail()}")
    return step


@contextlib.contextmanager
def own_browser(name, **options):
    """A browser of its own (other flags than the suite's), with a profile folder of its own,
    both gone afterwards; yields the browser and a page in it."""
    profile = tempfile.mkdtemp(prefix=f"carnival-web-{name}-")
    browser = cdp.Browser(profile, WIDTH, HEIGHT, **options)
    try:
        yield browser, cdp.Page(browser)
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def free_run(page):
    """The game draws at the browser's own pace again."""
    page.evaluate("window.carnivalBudget = Infinity")


def check(condition, message):
    if not condition:
        raise Failure(message)


class Suite:
    def __init__(self, site, shots):
        self.site = site
        self.shots = shots
        self.server = Server(site)
        self.config_allowing = Server(None, AllowingConfigHandler)
        self.config_refusing = Server(None, ConfigHandler)
        self.profile = tempfile.mkdtemp(prefix="carnival-web-profile-")
        self.browser = cdp.Browser(self.profile, WIDTH, HEIGHT)
        self.page = cdp.Page(self.browser)

    def fresh_page(self):
        """A new tab for each test: nothing one test left running reaches the next."""
        old = self.page
        self.page = cdp.Page(self.browser)
        try:
            self.browser.call("Target.closeTarget", {"targetId": old.target}, timeout=10)
        except Exception:
            pass

    def close(self):
        self.browser.close()
        self.server.close()
        self.config_allowing.close()
        self.config_refusing.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def log_tail(self, n=25):
        lines = self.page.lines()[-n:] + [f"exception: {e}" for e in self.page.exceptions]
        return "\n".join("    " + line for line in lines)

    def run_page(self, timeout=60, **params):
        """Loads the page with these parameters and waits for the game's exit status."""
        self.page.navigate(self.server.url(**params))
        code = self.page.wait_exit(timeout)
        check(code is not None, f"no exit within {timeout} s; the page said:\n{self.log_tail()}")
        return code

    def script(self, name):
        return f"/tests/{name}"

    def look_then_run(self, shot):
        """The picture's variety of colours now (kept as `shot`), then the game at the browser's
        own pace again: for a test stepping in lockstep that checks something was drawn."""
        colours, commonest = cdp.pixel_variety(self.page.screenshot(scale=0.25))
        self.save_shot(shot, self.page.screenshot())
        free_run(self.page)
        return colours, commonest

    def save_shot(self, name, png):
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            with open(os.path.join(self.shots, name), "wb") as f:
                f.write(png)

    # --- the tests -------------------------------------------------------------------------

    def test_menu_taps_through_to_the_level(self):
        code = self.run_page(script=self.script("menu_to_level.script"), prefs="taps", mute=1)
        check(code == 0, f"exit {code}, wanted 0:\n{self.log_tail()}")
        check(any("first frame after" in line for line in self.page.lines()),
              "the game's log did not reach the console")
        shot = self.page.screenshot()
        self.save_shot("menu_to_level_end.png", shot)

    def test_an_unmet_expectation_exits_1(self):
        code = self.run_page(scene=4, script=self.script("unmet_expect.script"), prefs="unmet",
                             mute=1)
        check(code == 1, f"exit {code}, wanted 1:\n{self.log_tail()}")
        said = "\n".join(self.page.lines())
        check("script:3: expected pref Lifes = 4, found 5" in said,
              f"the failed expectation was not reported:\n{self.log_tail()}")

    def test_a_saved_key_survives_a_reload(self):
        code = self.run_page(scene=4, script=self.script("save_level_start.script"),
                             prefs="reload", mute=1)
        check(code == 0, f"first load: exit {code}:\n{self.log_tail()}")
        code = self.run_page(script=self.script("read_back.script"), prefs="reload", mute=1)
        check(code == 0, f"after the reload: exit {code}:\n{self.log_tail()}")
        code = self.run_page(script=self.script("empty_store.script"), prefs="another", mute=1)
        check(code == 0, f"another store name saw the keys: exit {code}:\n{self.log_tail()}")

    def test_a_game_that_cannot_start_says_why_on_the_page(self):
        code = self.run_page(scene=99, prefs="bad", mute=1)
        check(code == 2, f"exit {code}, wanted 2:\n{self.log_tail()}")
        shown = self.page.evaluate("document.getElementById('message').textContent") or ""
        visible = self.page.evaluate("getComputedStyle(document.getElementById('overlay')).display")
        check(visible == "flex" and "not in the build" in shown,
              f"the page shows {visible!r}: {shown!r}")

    def test_the_configuration_reaches_the_menu_only_from_a_server_that_allows_the_page(self):
        allowing = f"http://127.0.0.1:{self.config_allowing.port}"
        code = self.run_page(script=self.script("config_allowed.script"), prefs="cfg", mute=1,
                             **{"config-server": allowing})
        check(code == 0, f"from a server that allows the page: exit {code}:\n{self.log_tail()}")
        refusing = f"http://127.0.0.1:{self.config_refusing.port}"
        code = self.run_page(script=self.script("config_refused.script"), prefs="cfg", mute=1,
                             **{"config-server": refusing})
        check(code == 0, f"from a server without the header: exit {code}:\n{self.log_tail()}")

    def test_two_fingers_at_once_walk_and_turn_the_player(self):
        # A smaller screen keeps SwiftShader's frames quicker on a busy machine; the stick's push
        # is scaled with the screen, so the walk is the same.
        width, height = 960, 540
        self.page.call("Emulation.setDeviceMetricsOverride",
                       {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.page.navigate(self.server.url(scene=5, script=self.script("two_fingers.script"),
                                           prefs="fingers", mute=1))
        check(self.page.wait_console("first frame after", 30), f"no first frame:\n{self.log_tail()}")
        page = self.page
        step = lockstep(self, page)

        # Where the level's controls sit: the joystick's centre 300 px in from the bottom-left
        # corner of a 1920x1080 canvas scaled by the height; the look area is the right half.
        scale = height / 1080
        stick = (300 * scale, height - 300 * scale)
        push = 100 * height / 720
        look = (width * 0.52, height * 0.3)

        def glide(seconds, move):
            # One move a frame, the way the desktop script's drag moves its finger.
            frames = round(seconds * 60)
            for i in range(1, frames + 1):
                page.touch("touchMove", move(i / frames))
                step(1)

        step(18)
        page.touch("touchStart", [(stick[0], stick[1], 1), (look[0], look[1], 2)])
        # Both fingers stay down until the end: Chromium's emulation holds back the lift of one
        # finger of two until the other lifts too.
        # A quarter turn right (0.25 degree a pixel) while the stick is held at rest.
        glide(0.5, lambda t: [(stick[0], stick[1], 1), (look[0] + 360 * t, look[1], 2)])
        turned = (look[0] + 360, look[1])
        # The stick pushed up, further and further, while the look finger stays down; then back
        # to its centre, where the walk stops.
        glide(3.1, lambda t: [(stick[0], stick[1] - push * t, 1), turned + (2,)])
        page.touch("touchMove", [(stick[0], stick[1], 1), turned + (2,)])
        step(30)
        # Looking down at the key on the floor.
        glide(0.5, lambda t: [(stick[0], stick[1], 1), (turned[0], turned[1] + 156 * t, 2)])
        step(1)
        page.touch("touchEnd", [])
        step(12)
        self.save_shot("two_fingers.png", page.screenshot())
        # The rest of the script at the browser's own pace.
        free_run(page)
        code = page.wait_exit(120)
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
        check(code == 0, f"exit {code}:\n{self.log_tail()}")

    def test_the_controls_keep_their_size_at_any_pixel_ratio(self):
        # A landscape phone of 844 x 390 page pixels at ratio 1 and at ratio 3. The browser
        # reports 96 dots an inch of page pixels times the ratio; counted twice, a 9 mm button
        # came out three times too big. Here the pause button must be the same size in page
        # pixels at both ratios (130 of the layout's 1080 units: 47 px), and Resume and Main
        # menu must keep their gap.
        width, height = 844, 390
        unit = height / 1080
        pause = (width - 85 * unit, 85 * unit)
        # The pause column's middle, 45 units below the screen's middle: between the two rows.
        gap = (width / 2 - 250 * unit, height / 2 + 45 * unit)

        def pauses():
            return sum("interstitial not shown" in line for line in self.page.lines())

        for ratio in (1, 3):
            self.page.call("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": ratio,
                            "mobile": True})
            try:
                self.page.navigate(self.server.url(scene=4, script=self.script("pause_by_touch.script"),
                                                   prefs=f"ratio{ratio}", mute=1))
                check(self.page.wait_console("first frame after", 30),
                      f"no first frame:\n{self.log_tail()}")
                step = lockstep(self, self.page)
                step(20)

                def tap(at):
                    self.page.touch("touchStart", [(at[0], at[1], 1)])
                    step(2)
                    self.page.touch("touchEnd", [])
                    step(6)

                # 45 px left of its middle lies outside a 47 px button (and inside a grown one).
                tap((pause[0] - 45, pause[1]))
                check(pauses() == 0, f"ratio {ratio}: a tap 45 px beside the pause button paused")
                # 20 px left of its middle is still on it.
                tap((pause[0] - 20, pause[1]))
                check(pauses() == 1, f"ratio {ratio}: a tap 20 px into the pause button missed it")
                self.save_shot(f"paused_ratio{ratio}.png", self.page.screenshot())
                tap(gap)
                check(pauses() == 1, f"ratio {ratio}: the gap under Resume took the tap as Main menu")
                free_run(self.page)
                code = self.page.wait_exit(120)
                check(code == 0, f"ratio {ratio}: exit {code} (Resume took the tap in the gap?):\n"
                      f"{self.log_tail()}")
            finally:
                self.page.call("Emulation.setDeviceMetricsOverride",
                               {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1,
                                "mobile": False})

    def test_the_level_is_drawn(self):
        self.page.navigate(self.server.url(scene=4, script=self.script("hold_level.script"),
                                           prefs="shot", mute=1))
        check(self.page.wait_console("first frame after", 30), f"no first frame:\n{self.log_tail()}")
        # Half a second into the level, however slowly the browser draws.
        step = lockstep(self, self.page)
        step(30)
        colours, commonest = self.look_then_run("level.png")
        check(colours >= 40 and commonest < 0.9,
              f"the level looks blank: {colours} colours, the commonest covers "
              f"{commonest:.0%} of the picture")
        code = self.page.wait_exit(120)
        check(code == 0, f"exit {code}:\n{self.log_tail()}")

    def test_the_canvas_follows_a_resize_and_the_pixel_ratio(self):
        self.page.navigate(self.server.url(script=self.script("resize.script"), prefs="resize", mute=1))
        check(self.page.wait_console("first frame after", 30), f"no first frame:\n{self.log_tail()}")
        try:
            # A phone turned upright, at twice the pixels of its layout size, its notch now at
            # the top (headless Chromium has no notch: the inset that env() would give is set
            # on the page's measuring box instead).
            self.page.evaluate("document.getElementById('inset').style.padding = '22px 0 0 0'")
            self.page.call("Emulation.setDeviceMetricsOverride",
                           {"width": 540, "height": 960, "deviceScaleFactor": 2, "mobile": True})
            self.browser.pump(1.0)
            size = self.page.evaluate("[canvas.width, canvas.height]")
            check(size == [1080, 1920], f"the drawing buffer is {size}, wanted [1080, 1920]")
            check(self.page.wait_console("Safe area: 0,44,0,0", 60),
                  f"the game did not take the new inset:\n{self.log_tail()}")
            # Upright, a touch screen is asked to turn sideways and the game waits; turned
            # back, it goes on to the end of its frames.
            turn = "getComputedStyle(document.getElementById('turn')).display"
            check(self.page.evaluate(turn) == "flex", "no request to turn the phone sideways")
            check(self.page.wait_console("Page away (upright)", 60), f"the game did not wait:\n{self.log_tail()}")
            self.save_shot("upright.png", self.page.screenshot())
            self.page.call("Emulation.setDeviceMetricsOverride",
                           {"width": 960, "height": 540, "deviceScaleFactor": 2, "mobile": True})
            check(self.page.wait_console("Page back", 60),
                  f"the game did not go on:\n{self.log_tail()}")
            check(self.page.evaluate(turn) == "none", "the request to turn stays on a sideways phone")
            self.save_shot("menu_sideways.png", self.page.screenshot())
            check(self.page.wait_exit(30) == 0, f"the resized run failed:\n{self.log_tail()}")
        finally:
            self.page.call("Emulation.setDeviceMetricsOverride",
                           {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1,
                            "mobile": False})

    def test_the_desktop_scripts_of_the_pages_store_and_step_end_the_same_in_the_page(self):
        # Each script says in its comments how its run ends (see tests/app/run_script.sh):
        # the exit status, what the output holds, the options it runs with, here turned into
        # the page's address.
        wrong = []
        for stem in sorted(IN_THE_PAGE):
            name = f"{stem}.script"
            with open(os.path.join(DESKTOP_SCRIPTS, name)) as f:
                header = [line[2:].rstrip("\n") for line in f if line.startswith("# ")]
            want = int(next((h[5:] for h in header if h.startswith("exit:")), "0"))
            says = [h[5:].strip() for h in header if h.startswith("says:")]
            args = next((h[5:] for h in header if h.startswith("args:")), "").split()
            params = {"script": f"/desktop/{name}", "prefs": f"desktop-{stem}", "mute": 1}
            while args:
                option = args.pop(0)
                if option in ("--scene", "--frames", "--prefs"):
                    params[option[2:]] = args.pop(0)
                elif option == "--mute":
                    pass
                else:
                    raise Failure(f"{name}: the page has no {option}")
            self.fresh_page()
            code = self.run_page(timeout=120, **params)
            lines = self.page.lines()
            missing = [s for s in says if not any(s in line for line in lines)]
            if code != want or missing:
                wrong.append(f"{name} ({IN_THE_PAGE[stem]}): exit {code} (wanted {want})" +
                             (f", no line holds {missing}" if missing else "") +
                             f"\n{self.log_tail(8)}")
        check(not wrong, "\n".join(wrong))

    def test_a_desktop_browser_plays_the_level_with_keys_and_the_mouse(self):
        self.page.navigate(self.server.url(scene=4, script=self.script("keys_and_mouse.script"),
                                           prefs="keysmouse", mute=1))
        check(self.page.wait_console("first frame after", 30), f"no first frame:\n{self.log_tail()}")
        page = self.page
        step = lockstep(self, page)
        step(5)
        # Escape pauses the level (the script looks at frame 45)...
        page.key("keyDown", "Escape", "Escape", 27)
        step(2)
        page.key("keyUp", "Escape", "Escape", 27)
        step(40)
        # ...and a click on Resume, the top button of the pause column (250 units left of the
        # centre, 40 above it), goes on (the script looks again at frame 90).
        resume = (WIDTH / 2 - 250 * HEIGHT / 1080, HEIGHT / 2 - 40 * HEIGHT / 1080)
        page.mouse("mouseMoved", *resume)
        page.mouse("mousePressed", *resume)
        step(1)
        page.mouse("mouseReleased", *resume)
        step(2)
        free_run(page)
        code = page.wait_exit(60)
        check(code == 0, f"exit {code}:\n{self.log_tail()}")

    def test_a_players_run_follows_the_display(self):
        # No script and no frame count: the page a player opens, its loop on the browser's
        # animation frames rather than on a timer. It never ends by itself; the next test's
        # fresh tab closes it.
        self.page.navigate(self.server.url(prefs="player", mute=1))
        check(self.page.wait_console("first frame after", 30), f"no first frame:\n{self.log_tail()}")
        self.page.evaluate("window.carnivalFrames = 0;"
                           "Module.postMainLoop = () => { window.carnivalFrames++; };")
        self.browser.pump(1.5)
        frames = self.page.evaluate("window.carnivalFrames")
        check(frames >= 10, f"{frames} frames in 1.5 s of a player's run")
        check(self.page.title() == "Carnival Escape", f"the page says {self.page.title()!r}")

    def test_a_hidden_page_pauses_the_level(self):
        self.page.navigate(self.server.url(scene=4, script=self.script("hidden_page.script"),
                                           prefs="hidden", mute=1))
        check(self.page.wait_console("first frame after", 30), f"no first frame:\n{self.log_tail()}")
        # Headless Chromium's page is never hidden: the page's state is set as a browser sets
        # it when its tab goes to the back, with the same event.
        hide = ("Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});"
                "Object.defineProperty(document, 'visibilityState', {configurable: true,"
                " get: () => '%s'});"
                "document.dispatchEvent(new Event('visibilitychange'));")
        self.page.evaluate(hide % ("true", "hidden"))
        check(self.page.wait_console("Page away (hidden)", 60),
              f"the game did not hear the page hide:\n{self.log_tail()}")
        self.page.evaluate(hide % ("false", "visible"))
        code = self.page.wait_exit(60)
        check(code == 0, f"exit {code}:\n{self.log_tail()}")

    def test_a_lost_webgl_context_is_survived(self):
        self.page.navigate(self.server.url(scene=4, script=self.script("lost_context.script"),
                                           prefs="lost", mute=1))
        check(self.page.wait_console("first frame after", 30), f"no first frame:\n{self.log_tail()}")
        step = lockstep(self, self.page)
        step(20)
        # What a phone's browser does to a backgrounded page, or the GPU to everyone on a reset.
        self.page.evaluate("window.carnivalLose = document.getElementById('canvas')"
                           ".getContext('webgl2').getExtension('WEBGL_lose_context');"
                           "window.carnivalLose.loseContext();")
        check(self.page.wait_console("Page away (WebGL context lost)", 60),
              f"the game did not hear the context go:\n{self.log_tail()}")
        step(10)
        self.page.evaluate("window.carnivalLose.restoreContext();")
        check(self.page.wait_console("WebGL context restored: the renderer made its resources", 60),
              f"the renderer did not come back:\n{self.log_tail()}")
        step(30)
        colours, commonest = self.look_then_run("level_after_lost_context.png")
        check(colours >= 40 and commonest < 0.9,
              f"the level is not drawn again: {colours} colours, the commonest covers "
              f"{commonest:.0%} of the picture")
        code = self.page.wait_exit(60)
        check(code == 0, f"exit {code}:\n{self.log_tail()}")

    def test_sound_starts_with_the_first_touch(self):
        # A browser that, like a phone's, starts no sound before the player touches the page.
        with own_browser("sound", autoplay="document-user-activation-required") as (browser, page):
            page.navigate(self.server.url(frames=3600, prefs="sound"))  # longer than any wait below
            check(page.wait_console("first frame after", 30), "no first frame")
            state = ("(window.Module && Module.SDL2 && Module.SDL2.audioContext)"
                     " ? Module.SDL2.audioContext.state : 'no audio context'")
            browser.pump(0.3)
            before = page.evaluate(state)
            check(before == "suspended", f"before a touch the sound is {before!r}")
            page.touch("touchStart", [(WIDTH * 0.1, HEIGHT * 0.1, 1)])
            page.touch("touchEnd", [])
            check(page.wait_for(lambda: page.evaluate(state) == "running", 10),
                  f"after a touch the sound is {page.evaluate(state)!r}")

    def test_a_browser_without_webgl2_gets_a_sentence(self):
        with own_browser("nogl", extra_args=["--disable-3d-apis"]) as (_, page):
            page.navigate(self.server.url(prefs="nogl"))
            code = page.wait_exit(30)
            shown = page.evaluate("document.getElementById('message').textContent") or ""
            check(code == 1 and "WebGL 2" in shown, f"exit {code}, the page says {shown!r}")

    def test_the_menu_is_drawn(self):
        self.page.navigate(self.server.url(frames=120, prefs="menushot", mute=1))
        check(self.page.wait_console("first frame after", 30), f"no first frame:\n{self.log_tail()}")
        # A second into the menu, however slowly the browser draws: the run's frames are counted,
        # and a page that took longer than they last would otherwise be photographed after its end.
        step = lockstep(self, self.page)
        step(60)
        colours, commonest = self.look_then_run("menu.png")
        check(colours >= 20 and commonest < 0.95,
              f"the menu looks blank: {colours} colours, commonest {commonest:.0%}")
        check(self.page.wait_exit(30) == 0, f"the menu run failed:\n{self.log_tail()}")


# Tests that do not pass yet, each with why; run them by name with -k. They stay out of the
# default run so that the suite's verdict means something, and they are listed every time.
NOT_YET = {}


def run_tests(suite, only):
    names = [n for n in dir(suite) if n.startswith("test_") and (not only or only in n)]
    if not only:
        for name, why in NOT_YET.items():
            print(f"NOT RUN {name}: {why}", flush=True)
        names = [n for n in names if n not in NOT_YET]
    passed, failed = 0, []
    for name in names:
        started = time.monotonic()
        suite.fresh_page()
        try:
            getattr(suite, name)()
            passed += 1
            print(f"PASS {name} ({time.monotonic() - started:.1f} s)", flush=True)
        except Failure as e:
            failed.append(name)
            print(f"FAIL {name}: {e}", flush=True)
        except Exception:
            failed.append(name)
            print(f"FAIL {name}: {traceback.format_exc()}", flush=True)
    print(f"web tests: {passed} passed, {len(failed)} failed" +
          (f" ({', '.join(failed)})" if failed else ""), flush=True)
    return not failed


def sizes(site):
    rows = []
    total_raw = total_gz = 0
    for name in ("index.html", "carnival.js", "carnival.wasm", "carnival.data"):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        rows.append((name, len(data), gz))
        total_raw += len(data)
        total_gz += gz
    rows.append(("total", total_raw, total_gz))
    return rows


def bench(suite):
    print("transfer sizes (bytes): file, raw, gzip -9")
    for name, raw, gz in sizes(suite.site):
        print(f"  {name:14s} {raw:10d} {gz:10d}  ({raw / 1e6:.2f} MB, {gz / 1e6:.2f} MB gzip)")
    page = suite.page
    suite.server.defaults = {}  # the figures are the page's own, at its own render scale
    loads = []
    for _ in range(3):
        started = page.navigate(suite.server.url(frames=30, prefs="bench", mute=1))
        first = page.wait_console("first frame after", 30)
        check(first, f"no first frame:\n{suite.log_tail()}")
        loads.append(first - started)
        page.wait_exit(30)
    print("page load to the first menu frame: " +
          ", ".join(f"{t:.2f} s" for t in loads) + f" (best {min(loads):.2f} s)")
    frames = 600
    for scene in (4, 5):
        page.navigate(suite.server.url(scene=scene, frames=frames, fps=1000, prefs="bench",
                                       mute=1))
        first = page.wait_console("first frame after", 60)
        check(first, f"scene {scene}: no first frame:\n{suite.log_tail()}")
        code = page.wait_exit(300)
        check(code == 0, f"scene {scene}: exit {code}:\n{suite.log_tail()}")
        end = page.wait_console("carnival: exit", 5)
        print(f"scene {scene} at {WIDTH}x{HEIGHT}: {(frames - 1) / (end - first):.1f} frames/s "
              f"over {frames} frames")
    # Where the players are: a landscape phone of 844 x 390 page pixels at pixel ratio 3, with
    # the renderer's own scale, as drawn and with the CPU slowed four times.
    page.call("Emulation.setDeviceMetricsOverride",
              {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True})
    try:
        for throttle in (1, 4):
            page.call("Emulation.setCPUThrottlingRate", {"rate": throttle})
            frames = 300
            page.navigate(suite.server.url(scene=4, frames=frames, fps=1000, prefs="bench",
                                           mute=1))
            first = page.wait_console("first frame after", 120)
            check(first, f"phone: no first frame:\n{suite.log_tail()}")
            code = page.wait_exit(600)
            check(code == 0, f"phone: exit {code}:\n{suite.log_tail()}")
            end = page.wait_console("carnival: exit", 5)
            print(f"scene 4 on a phone (844x390 at ratio 3), CPU slowed {throttle}x: "
                  f"{(frames - 1) / (end - first):.1f} frames/s over {frames} frames")
    finally:
        page.call("Emulation.setCPUThrottlingRate", {"rate": 1})
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the built site folder (build/web/site)")
    parser.add_argument("--bench", action="store_true", help="print the figures instead")
    parser.add_argument("--shots", help="keep the screenshots in this folder")
    parser.add_argument("-k", dest="only", help="run only the tests whose name holds this")
    args = parser.parse_args()
    for name in ("index.html", "carnival.js", "carnival.wasm", "carnival.data"):
        if not os.path.exists(os.path.join(args.site, name)):
            print(f"web tests: {name} missing from {args.site}: build the web preset first")
            return 1
    suite = Suite(args.site, args.shots)
    try:
        if args.bench:
            bench(suite)
            return 0
        return 0 if run_tests(suite, args.only) else 1
    finally:
        suite.close()


if __name__ == "__main__":
    sys.exit(main())
