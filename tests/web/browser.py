"""The built site in headless Chromium: a static server of the site on 127.0.0.1, and a
browser that types into the page's terminal the way a person does.

Chromium and its driver are Debian's (/usr/bin/chromium, /usr/bin/chromedriver), driven by
Debian's python3-selenium; nothing is downloaded. Everything the browser keeps (profile,
caches) goes to a temporary folder that is removed at the end.
"""

import base64
import os
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))

import screens as s  # noqa: E402
import web_server  # noqa: E402
from terminal import _palette  # noqa: E402

CHROMIUM = os.environ.get("BRASSVANE_CHROMIUM", shutil.which("chromium") or "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("BRASSVANE_CHROMEDRIVER", "/usr/bin/chromedriver")
WAIT_SECONDS = 15
POLL_SECONDS = 0.01

# Each cell of the visible screen as [chars, width, fg, bg], colours as null, ["p", index] or
# ["rgb", 0xRRGGBB]; and the cursor.
_SCREEN_JS = """
const t = window.brassvane.terminal, b = t.buffer.active, cell = b.getNullCell();
const colour = (def, rgb, value) => def ? null : [rgb ? 'rgb' : 'p', value];
const rows = [];
for (let y = 0; y < t.rows; y++) {
  const line = b.getLine(b.baseY + y), row = [];
  for (let x = 0; x < t.cols; x++) {
    line.getCell(x, cell);
    row.push([cell.getChars(), cell.getWidth(),
              colour(cell.isFgDefault(), cell.isFgRGB(), cell.getFgColor()),
              colour(cell.isBgDefault(), cell.isBgRGB(), cell.getBgColor())]);
  }
  rows.push(row);
}
return {rows, x: b.cursorX, y: b.cursorY, cols: t.cols, height: t.rows};
"""

_STATE_JS = """
const p = window.brassvane;
return p ? {reading: p.reading, idle: p.idle, length: p.written, ended: p.ended,
            games: p.games} : null;
"""

# Resolves once the terminal has parsed everything written to it so far.
_DRAWN_JS = """
window.brassvane.terminal.write('', arguments[arguments.length - 1]);
"""

_PASTE_JS = """
const data = new DataTransfer();
data.setData('text/plain', arguments[0]);
document.querySelector('.xterm-helper-textarea').dispatchEvent(
    new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
"""


# Resolves once the terminal has drawn all its rows again, and the frame after that is shown.
_RENDERED_JS = """
const done = arguments[arguments.length - 1], t = window.brassvane.terminal;
t.write('', () => {
  const once = t.onRender(() => {
    once.dispose();
    requestAnimationFrame(() => requestAnimationFrame(() => done()));
  });
  t.refresh(0, t.rows - 1);
});
"""

# A PNG of the window decoded by the page itself (a data: image, which its policy allows):
# its pixels as base64 RGBA, and where the terminal's cells lie in them.
_DECODE_JS = """
const [png, done] = arguments, t = window.brassvane.terminal, ratio = devicePixelRatio;
const image = new Image();
image.onload = () => {
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  const context = canvas.getContext('2d', {willReadFrequently: true});
  context.drawImage(image, 0, 0);
  const bytes = context.getImageData(0, 0, image.width, image.height).data;
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  const box = t.element.querySelector('.xterm-screen').getBoundingClientRect();
  done([image.width, image.height, btoa(text),
        [box.left * ratio, box.top * ratio, box.width * ratio / t.cols,
         box.height * ratio / t.rows]]);
};
image.src = 'data:image/png;base64,' + png;
"""

_WATCH_JS = """
window.brassvaneRecordOutput = true;
window.brassvaneViolations = [];
document.addEventListener('securitypolicyviolation', (e) => window.brassvaneViolations.push(
    e.violatedDirective + ' ' + e.blockedURI + ' ' + e.sourceFile + ':' + e.lineNumber));
"""


# The site's server of scripts/web.sh, on a free port, in a thread: Site(folder).
Site = web_server.Site


def _colour(value):
    if value is None:
        return None
    kind, number = value
    if kind == "p":
        return _palette(number)
    return (number >> 16) & 255, (number >> 8) & 255, number & 255


def trim(row):
    """A row of (char, fg, bg) without the empty cells at its end."""
    end = len(row)
    while end > 0 and row[end - 1] == (" ", None, None):
        end -= 1
    return row[:end]


class Screen(s.ScreenText):
    def __init__(self, data):
        self.cells = []
        for row in data["rows"]:
            out = []
            for chars, width, fg, bg in row:
                # A cell never written holds no character; the right half of a wide one has
                # width 0.
                out.append((chars or ("" if width == 0 else " "), _colour(fg), _colour(bg)))
            self.cells.append(trim(out))
        self.rows = ["".join(c[0] for c in row) for row in self.cells]
        self.x, self.y = data["x"], data["y"]
        self.cols, self.height = data["cols"], data["height"]


class Browser:
    """Headless Chromium at one window size, with the page's console collected. `scale` is a
    phone's device pixel ratio, set for the whole browser: set by emulation alone, it leaves
    the sizes a page observes in device pixels at CSS pixels, and the WebGL renderer's
    canvas with too few pixels."""

    def __init__(self, width=1280, height=1000, scale=None):
        self.dir = tempfile.mkdtemp(prefix="brassvane-web-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # No GPU, so WebGL runs on SwiftShader, which Chromium takes only when asked to.
        for flag in ("--headless=new", "--disable-gpu", "--use-angle=swiftshader",
                     "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-extensions", f"--window-size={width},{height}",
                     f"--user-data-dir={os.path.join(self.dir, 'profile')}"):
            options.add_argument(flag)
        if scale:
            options.add_argument(f"--force-device-scale-factor={scale}")
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium will not start as root without it
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        home = os.path.join(self.dir, "home")
        os.makedirs(home)
        # Fontconfig writes its cache to the first folder it may write to, which for root is
        # the machine's own; a folder of this browser's own comes first.
        fonts = os.path.join(self.dir, "fonts.conf")
        with open(fonts, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                    f"<fontconfig><cachedir>{os.path.join(self.dir, 'fontconfig')}</cachedir>"
                    '<include ignore_missing="yes">/etc/fonts/fonts.conf</include></fontconfig>\n')
        env = dict(os.environ, HOME=home, XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), FONTCONFIG_FILE=fonts)
        try:
            self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER, env=env), options=options)
        except Exception:
            shutil.rmtree(self.dir, ignore_errors=True)
            raise
        self.log = []
        # Before any script of the page: the game's output kept for the tests, and every
        # breach of the page's Content-Security-Policy noted.
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": _WATCH_JS})

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def console(self):
        """Everything the page has logged so far."""
        self.log += self.driver.get_log("browser")
        return self.log

    def problems(self):
        """Console errors and warnings, and breaches of the page's security policy."""
        # Leaving a game under way asks first; where the player never touched the page,
        # Chromium declines to ask and says so, which is the browser's report, not a fault.
        # Software WebGL notes that reading its pixels back (as the renderer's glyph atlas
        # does) stalls it: the driver's remark on speed, not a fault.
        found = [e for e in self.console() if e["level"] in ("WARNING", "SEVERE")
                 and not (e.get("source") == "intervention" and "'beforeunload'" in e["message"])
                 and not (e.get("source") == "rendering" and "GPU stall due to ReadPixels"
                          in e["message"])]
        try:
            found += self.js("return window.brassvaneViolations || []")
        except Exception:
            pass  # no page, or one that is not ours
        return found

    def wait_for(self, what, condition, timeout=WAIT_SECONDS):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"the page hung: waited {timeout} s for {what}; the "
                                     f"screen shows:\n"
                                     f"{self.screen().text()}\nconsole: {self.console()}")
            time.sleep(POLL_SECONDS)

    # The page -------------------------------------------------------------------------

    def open(self, url=None):
        """Loads the page at `url`, or the one shown again (as the browser's reload does), and
        waits for the game's first screen."""
        if url is None:
            self.driver.refresh()
        else:
            self.driver.get(url)
        self.wait_for("the game to start", lambda: (self.state() or {}).get("games"))
        self.textarea = self.driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
        return self.wait_read(-1)

    def state(self):
        return self.js(_STATE_JS)

    def facts(self):
        """What the page knows of the game, as the build wrote it from the game's C++."""
        return self.js("return window.brassvane.facts")

    def output(self):
        return self.js("return window.brassvane.output")

    def wait_read(self, since):
        """Waits until the game waits for a line, having written more than `since`
        characters, and the terminal has drawn all of it; returns the state."""
        # The game's last pause ends it without a further byte.
        return self._wait_drawn("the game to wait for a line", lambda state: (
            state["reading"] and state["length"] > since) or state["ended"])

    def type(self, *keys):
        """Keys into the terminal's text area, as typed: texts and selenium's Keys."""
        self.textarea.send_keys(*keys)

    def answer(self, text):
        """Types `text` and Enter; returns once the game waits again."""
        since = self.state()["length"]
        self.type(text, "\n")
        return self.wait_read(since)

    def paste(self, text):
        self.js(_PASTE_JS, text)

    def send(self, data):
        """Key bytes as the terminal would send them: a text through the terminal itself
        (what a keyboard types), bytes that are not UTF-8 through the page's seam."""
        try:
            self.js("window.brassvane.terminal.input(arguments[0])", data.decode("utf-8"))
        except UnicodeDecodeError:
            self.js("window.brassvane.type(new Uint8Array(arguments[0]))", list(data))

    def line_keys(self):
        """The key bytes the line editor has taken since its line began."""
        return bytes(self.js("return window.brassvane.lineKeys"))

    def wait_idle(self, timeout=WAIT_SECONDS):
        """Waits until the line editor has used every key sent and the terminal has drawn
        what it wrote; returns the state. `timeout` only bounds a page that hangs."""
        return self._wait_drawn("the line editor to use the keys",
                                lambda state: state["idle"] or state["ended"], timeout)

    def _wait_drawn(self, what, ready, timeout=WAIT_SECONDS):
        """Waits until ready(state) holds, then until the terminal has parsed all that was
        written to it. The game's line editor writes what a key does, and the game all that
        comes before a line, before it waits for a key, so the page's flags and the
        terminal's parsing are all there is to wait for: no look for a steady screen."""
        state = self.wait_for(what, lambda: (lambda state: state if ready(state) else None)(
            self.state()), timeout)
        self.driver.execute_async_script(_DRAWN_JS)
        return state

    def screen(self):
        return Screen(self.js(_SCREEN_JS))

    def rendered(self):
        """Waits until the terminal has drawn all it was given and a frame has shown it (the
        page's own work for that frame, such as a fit, done too)."""
        self.driver.execute_async_script(_RENDERED_JS)

    def drawn_pixels(self):
        """What the window shows once the terminal has drawn everything written to it, as
        (width, height, RGBA bytes) in device pixels, and the terminal's screen as (left, top,
        cell width, cell height) in the same pixels. The page is scrolled to its top first."""
        self.js("window.scrollTo(0, 0)")
        self.rendered()
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
        width, height, data, screen = self.driver.execute_async_script(_DECODE_JS, shot)
        return width, height, base64.b64decode(data), screen

    def terminal_size(self):
        return tuple(self.js("const t = window.brassvane.terminal; return [t.cols, t.rows]"))
