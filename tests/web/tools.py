"""The browser build's picture and figures, taken in the same headless Chromium as its tests.

Usage:
  tools.py screenshot SITE_FOLDER DOCS      the headquarters screen, as a player sees it, at
                                            1280x800, 1024x600 and on a phone
  
  tools.py bench SITE_FOLDER [RUNS]         site bytes, and load to first screen (median), first
                                            visit, cached and through the service worker,
                                            beside an empty terminal
"""

import sys

sys.dont_write_bytecode = True

import os  # noqa: E402
import re  # noqa: E402
import shutil  # noqa: E402
import statistics  # noqa: E402
import tempfile  # noqa: E402

import browser as b  # noqa: E402

# The same page with the same terminal drawn by the same renderer, loaded as the game's page
# loads it, at the game's fewest columns and rows, and no game: what the terminal alone costs
# to load. It registers the site's service worker
# as the game's page does, so through the worker it comes from the same cache. The files are
# named as the game's page names them; the fewest columns and rows, which the game's page
# reads from the facts in its joined script, are written into the page.
_EMPTY_PAGE = """<!doctype html>
<html lang="en">
<head>
  <meta charset="utf-8">
  <title>Empty terminal</title>
  <link rel="icon" href="favicon.svg" type="image/svg+xml">
  <link rel="stylesheet" href="@xterm.css@">
  <link rel="stylesheet" href="@page.css@">
</head>
<body>
  <main id="terminal"></main>
  <script src="@xterm.js@"></script>
  <script src="@addon-webgl.js@"></script>
  <script>
    const terminal = new Terminal({allowProposedApi: true, convertEol: true,
        fontFamily: '"DejaVu Sans Mono", Menlo, Consolas, monospace', fontSize: 15,
        cols: @minColumns@, rows: @minRows@});
    terminal.loadAddon(new WebglAddon.WebglAddon());
    terminal.open(document.getElementById('terminal'));
    window.brassvane = {terminal, firstScreenAt: null};
    terminal.write('', () => requestAnimationFrame(
        () => (window.brassvane.firstScreenAt = performance.now())));
    navigator.serviceWorker.register('sw.js');
  </script>
</body>
</html>
"""


def empty_page(site):
    """The empty page, naming each file as the site's index.html does."""
    page = _EMPTY_PAGE
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        for match in re.finditer(r'"(assets/([^".]+)\.[0-9a-f]+(\.[a-z]+))"', f.read()):
            page = page.replace("@" + match.group(2) + match.group(3) + "@", match.group(1))
            if match.group(2) == "game":
                with open(os.path.join(site, match.group(1)), encoding="utf-8") as script:
                    facts = script.read()
                for name in ("minColumns", "minRows"):
                    count = re.search(r"\b" + name + r": (\d+),", facts).group(1)
                    page = page.replace("@" + name + "@", count)
    return page


# The pictures of the README: (file, width, height, a phone's pixel ratio or None).
SHOTS = [("headquarters.png", 1280, 800, None), ("headquarters-1024x600.png", 1024, 600, None),
         ("headquarters-phone.png", 915, 412, 2.625)]


def screenshot(site, docs):
    with b.Site(site) as server:
        for name, width, height, ratio in SHOTS:
            out = os.path.join(docs, name)
            with b.Browser(width, height, scale=ratio) as browser:
                if ratio:
                    # A phone on its side, the way the page asks it to be held.
                    browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": ratio,
                        "mobile": True})
                browser.open(server.url)
                browser.answer("")
                browser.answer("Sam")
                browser.rendered()
                browser.driver.save_screenshot(out)
                problems = browser.problems()
            if problems:
                raise SystemExit(f"the page logged: {problems}")
            print(f"{out}: {os.path.getsize(out)} bytes")


def site_bytes(site):
    sizes = {"wasm": 0, "js": 0, "css": 0}
    whole = 0
    for folder, _, files in os.walk(site):
        for name in files:
            size = os.path.getsize(os.path.join(folder, name))
            whole += size
            extension = name.rsplit(".", 1)[-1]
            if extension in sizes:
                sizes[extension] += size
    sizes["whole"] = whole
    return sizes


def load_times(browser, urls, runs, cached=False, worker=False):
    """Milliseconds from navigation to the first frame showing output, `runs` loads of each
    page taken in turns (the machine's load falls on both alike): each a first visit, or with
    the browser's cache (`cached`) a return, or a return through the site's service worker
    (`worker`), which then keeps every file but the page."""
    browser.driver.execute_cdp_cmd("Network.enable", {})
    browser.driver.execute_cdp_cmd("Network.setCacheDisabled",
                                   {"cacheDisabled": not (cached or worker)})
    # Otherwise every load from the server or the browser's cache: the worker would answer.
    browser.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": not worker})
    if worker:
        for url in urls:
            browser.driver.get(url)
            browser.wait_for("the worker to take the page", lambda: browser.js(
                "return navigator.serviceWorker.controller !== null"))
    times = [[] for _ in urls]
    for run in range(runs):
        order = list(range(len(urls)))
        if run % 2:
            order.reverse()
        for i in order:
            browser.driver.get(urls[i])
            times[i].append(browser.wait_for("the first screen", lambda: browser.js(
                "return window.brassvane && window.brassvane.firstScreenAt")))
    return times


# The line is pasted as the tests paste one, and the clock runs in the page.
_ANSWER_JS = """
const done = arguments[arguments.length - 1], page = window.brassvane;
const since = page.written, start = performance.now();
""" + b._PASTE_JS + """
(function look() {
  if (page.reading && page.written > since) done(performance.now() - start);
  else setTimeout(look, 0);
})();
"""


def answer_times(browser, url, runs):
    """Milliseconds from a line handed over to the game's next wait: an unknown letter at the
    headquarters, which draws its screen again."""
    browser.open(url)
    browser.answer("")
    browser.answer("Sam")
    times = []
    for _ in range(runs):
        times.append(browser.driver.execute_async_script(_ANSWER_JS, "x\n"))
    return times


def bench(site, runs):
    sizes = site_bytes(site)
    print("site bytes: " + ", ".join(f"{k} {v}" for k, v in sizes.items()))
    empty = tempfile.mkdtemp(prefix="brassvane-empty-")
    try:
        shutil.copytree(site, empty, dirs_exist_ok=True)
        with open(os.path.join(empty, "index.html"), "w", encoding="utf-8") as f:
            f.write(empty_page(site))
        with b.Site(site) as game_server, b.Site(empty) as empty_server, b.Browser() as browser:
            urls = [game_server.url, empty_server.url]
            # One load of each first, so that neither pays for the browser's own start.
            load_times(browser, urls, 1)
            game, terminal = load_times(browser, urls, runs)
            game_warm, terminal_warm = load_times(browser, urls, runs, cached=True)
            game_kept, terminal_kept = load_times(browser, urls, runs, worker=True)
            answers = answer_times(browser, game_server.url, 5 * runs)
            isolated = browser.js("return [window.crossOriginIsolated, typeof SharedArrayBuffer]")
    finally:
        shutil.rmtree(empty, ignore_errors=True)
    for what, times in (("game's first screen", game), ("empty terminal", terminal),
                        ("game's first screen, cached", game_warm),
                        ("empty terminal, cached", terminal_warm),
                        ("game's first screen, through the worker", game_kept),
                        ("empty terminal, through the worker", terminal_kept),
                        ("answer to next prompt", answers)):
        print(f"{what}: median {statistics.median(times):.1f} ms of {len(times)} "
              f"(min {min(times):.1f}, max {max(times):.1f})")
    for what, mine, theirs in (("first visit", game, terminal),
                               ("cached", game_warm, terminal_warm),
                               ("through the worker", game_kept, terminal_kept)):
        print(f"first screen against the empty terminal, {what}: "
              f"{statistics.median(mine) / statistics.median(theirs):.2f} times")
    print(f"served by scripts/web_server.py: crossOriginIsolated {isolated[0]}, "
          f"SharedArrayBuffer {isolated[1]}")


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "screenshot":
        screenshot(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 3 and sys.argv[1] == "bench":
        bench(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 10)
    else:
        raise SystemExit(__doc__)
