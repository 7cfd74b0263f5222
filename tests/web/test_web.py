"""The game in a browser: the built site served from 127.0.0.1, played in headless Chromium
by typing into the terminal's own text area.

Usage: test_web.py SITE_FOLDER NATIVE_BINARY [unittest arguments]
"""

import sys

sys.dont_write_bytecode = True

import math  # noqa: E402
import os  # noqa: E402
import re  # noqa: E402
import shutil  # noqa: E402
import subprocess  # noqa: E402
import tempfile  # noqa: E402
import time  # noqa: E402
import unittest  # noqa: E402
import urllib.request  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

import browser as b  # noqa: E402
import editor_cases  # noqa: E402
import log_player  # noqa: E402
import player as p  # noqa: E402
import screens as s  # noqa: E402
import terminal  # noqa: E402

SITE = None
NATIVE = None
REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# The deadline for the browser's own look for a new build's worker: only a browser that never
# looks fails it.
WORKER_UPDATE_SECONDS = 240
SGR_COLOUR = re.compile(r"\x1b\[[0-9;]*m")
TRUE_COLOUR = "\x1b[38;2;"
NAME_PROMPT = s.NAME_PROMPT

# One game's answers that no random draw decides: start-up, the headquarters, the property
# room and its purchase screens, the doctor's office, the red room and its screens, and the
# game-over screen.
UNDRAWN_ANSWERS = ["", "東京 Sam", "p", "c", "n", "f", "n", "r", "d", "c", "n", "r", "p", "n",
                   "l", "n", "x", "r", "q"]


class Page(unittest.TestCase):
    """One browser and one served site for the whole class."""

    width, height = 1280, 1000

    @classmethod
    def setUpClass(cls):
        cls.site = b.Site(SITE).__enter__()
        cls.browser = b.Browser(cls.width, cls.height)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.__exit__(None, None, None)

    def setUp(self):
        self.browser.log = []
        self.browser.console()  # what earlier tests left is theirs

    def tearDown(self):
        self.assertEqual(self.browser.problems(), [], "the page logged errors or warnings")

    def to_name_prompt(self, query=""):
        self.browser.open(self.site.url + query)
        self.browser.answer("")

    def finish_game(self):
        """Q at the menu, Enter at the game-over pause: the page then offers a new game."""
        self.browser.answer("q")
        state = self.browser.answer("")
        self.assertTrue(state["ended"])


class Startup(Page):
    def test_page_has_its_title_icon_and_terminal_object(self):
        self.browser.open(self.site.url)
        self.assertEqual(self.browser.driver.title, "Brassvane")
        icon = self.browser.js("return document.querySelector('link[rel=icon]').href")
        self.assertTrue(self.browser.js(
            "return fetch(arguments[0]).then(r => r.ok && r.headers.get('content-type'))", icon))
        self.assertTrue(self.browser.js(
            "return window.brassvane.terminal instanceof Terminal"))
        screen = self.browser.screen()
        self.assertEqual(s.classify(screen.upto_cursor()).kind, s.PAUSE)
        self.assertIn("Brassvane - Corruption", screen.text())

    def test_terminal_keeps_the_widest_line_and_the_tallest_screen_at_any_window_size(self):
        # The widest line is a fight's; the tallest screen is the game over's with the row the
        # Enter after its pause moves the cursor to.
        self.browser.open(self.site.url)
        columns_needed = self.browser.facts()["minColumns"]
        rows_needed = self.browser.facts()["minRows"]
        fresh = self.browser.terminal_size()
        self.assertGreaterEqual(fresh[0], columns_needed)
        self.assertGreaterEqual(fresh[1], rows_needed)
        try:
            # Far larger, then far smaller than those columns and rows of the smallest
            # legible font, then back: the size a fresh load at that window gives.
            for width, height in [(self.width + 600, self.height + 300), (400, 300)]:
                before = self.browser.terminal_size()
                self.browser.driver.set_window_size(width, height)
                self.browser.wait_for(f"a new size at {width}x{height}",
                                      lambda: self.browser.terminal_size() != before)
                cols, rows = self.browser.terminal_size()
                self.assertGreaterEqual(cols, columns_needed)
                self.assertGreaterEqual(rows, rows_needed)
        finally:
            self.browser.driver.set_window_size(self.width, self.height)
        self.browser.wait_for("the fresh load's size",
                              lambda: self.browser.terminal_size() == fresh)


class WindowSizes(unittest.TestCase):
    """At each window size every column of the terminal is in the window, the cursor is in it
    at every prompt, however the page had to scroll to keep it there, and the final screen
    keeps its top row when the game ends."""

    SIZES = [(1280, 800), (1024, 600), (800, 500)]

    def test_cursor_in_view_at_every_prompt(self):
        with b.Site(SITE) as site:
            for width, height in self.SIZES:
                with self.subTest(size=f"{width}x{height}"), b.Browser(width, height) as browser:
                    browser.open(site.url)
                    assert_cells_in_window(self, browser)
                    self.assertCursorInView(browser, "start-up")
                    for answer, where in [("", "the name prompt"), ("Sam", "the headquarters"),
                                          ("q", "the game-over pause")]:
                        browser.answer(answer)
                        self.assertCursorInView(browser, where)
                        if answer == "Sam":
                            checked, faults = drawn_frame_faults(browser)
                            self.assertGreaterEqual(checked, 3)
                            self.assertEqual(faults, [])
                    font = browser.js("return window.brassvane.terminal.options.fontSize")
                    # Enter ends the pause and moves the cursor to the next row; more Enters
                    # follow, and the footer now says the game is over.
                    browser.type("\n")
                    browser.wait_for("the end", lambda: browser.state()["ended"])
                    browser.type("\n", "\n")
                    browser.rendered()
                    assert_end_in_sight(self, browser)
                    self.assertEqual(
                        browser.js("return window.brassvane.terminal.options.fontSize"), font)
                    assert_cells_in_window(self, browser)
                    browser.type("Sam")
                    self.assertCursorInView(browser, "the ended game")
                    self.assertEqual(browser.problems(), [])

    def assertCursorInView(self, browser, where):
        def inside():
            top, bottom, view = browser.js(_CURSOR_ROW_JS)
            return top >= 0 and bottom <= view
        browser.wait_for(f"the cursor in the window at {where}", inside)


# Where the final screen's row `arguments[0]` begins and where the footer's line saying the
# game is over ends, and the bottom of what the window shows, in the window's coordinates.
_END_JS = """
const t = window.brassvane.terminal, view = window.visualViewport;
const box = t.element.querySelector('.xterm-screen').getBoundingClientRect();
const offset = view ? view.offsetTop : 0;
return [box.top + arguments[0] * box.height / t.rows - offset,
        document.getElementById('ended').getBoundingClientRect().bottom - offset,
        view ? view.height : innerHeight];
"""


def assert_end_in_sight(test, browser):
    """After the game over and the Enters that end it: the final screen keeps its top row, and
    it, from its banner's top edge down, and the line saying the game is over are all in the
    window."""
    rows = browser.screen().rows
    banner = next((r for r, row in enumerate(rows) if "GAME OVER" in row), 0)
    test.assertTrue(banner > 0 and rows[banner - 1].startswith("┌"), "\n".join(rows))
    browser.wait_for("the final screen's top edge and the line saying the game is over in the "
                     "window", lambda: (lambda edge, end, view: edge >= 0 and end <= view)(
                         *browser.js(_END_JS, banner - 1)))


def assert_cells_in_window(test, browser):
    """Every cell of the terminal lies in the window's width, none under its left edge nor in
    the room kept for a scrollbar."""
    left, right, room = browser.js("""
        const box = window.brassvane.terminal.element.querySelector('.xterm-screen')
            .getBoundingClientRect();
        const view = window.visualViewport;
        return [box.left, box.right, Math.min(document.body.getBoundingClientRect().right,
                                              view ? view.width : innerWidth)];""")
    test.assertGreaterEqual(left, 0)
    test.assertLessEqual(right, room)


# The cursor's row, and the bottom of what the window shows, in the window's coordinates.
_CURSOR_ROW_JS = """
const t = window.brassvane.terminal;
const box = t.element.querySelector('.xterm-screen').getBoundingClientRect();
const cell = box.height / t.rows, top = box.top + t.buffer.active.cursorY * cell;
const view = window.visualViewport;
return [top - (view ? view.offsetTop : 0), top + cell - (view ? view.offsetTop : 0),
        view ? view.height : innerHeight];
"""


class Colours(Page):
    def test_colour_switches_from_the_query_string(self):
        for query, colour in [("", True), ("?NO_COLOR=1", False), ("?CLICOLOR=0", False),
                              ("?CLICOLOR=0&CLICOLOR_FORCE=1", True), ("?NO_COLOR=", True)]:
            with self.subTest(query=query):
                self.browser.open(self.site.url + query)
                output = self.browser.output()
                self.assertEqual(TRUE_COLOUR in output, colour)
                if not colour:
                    self.assertIsNone(SGR_COLOUR.search(output))
                # What the terminal shows, not only what was written to it.
                cells = [c for row in self.browser.screen().cells for c in row]
                self.assertEqual(any(c[1] == (242, 11, 11) for c in cells), colour)


class SameAsTheTerminal(Page):
    """The page against the native program in tmux, at the same size, for the same keys."""

    def test_undrawn_screens_match_the_native_program_cell_for_cell(self):
        if not terminal.shutil.which("tmux"):
            self.skipTest("tmux is not installed")
        self.browser.open(self.site.url)
        cols, rows = self.browser.terminal_size()
        terminal.WIDTH, terminal.HEIGHT = cols, rows
        with terminal.Terminal(NATIVE) as native:
            since = None
            for step, answer in enumerate([None] + UNDRAWN_ANSWERS):
                if answer is not None:
                    since = native.written()
                    native.type(answer)
                    self.browser.answer(answer)
                page = self.browser.screen()
                native_view = wait_native(native, since)
                native_cells = [
                    b.trim([(ch, terminal.rgb_of(fg), terminal.rgb_of(bg)) for ch, fg, bg in row])
                    for row in native.colours()]
                what = f"after {UNDRAWN_ANSWERS[:step]}"
                self.assertEqual(page.text(), native_view.text(), what)
                self.assertEqual(page.cells, native_cells, what)
                self.assertEqual((page.x, page.y), (native_view.x, native_view.y), what)
        self.assertIn("GAME OVER", page.text())


def wait_native(native, since):
    """The native program's screen once it waits for a line, having written more than `since`
    bytes, and tmux has drawn all it wrote. The game sleeps only in a read, so then nothing
    changes until the next key."""
    def ready(view):
        wrote = native.written() or 0
        return native.reading() and native.drawn() and (since is None or wrote > since)

    native.wait_for("the native program to wait", ready)
    return native.view()


class LineEditing(Page):
    """The name typed and edited with the keys a terminal's line editor knows."""

    CASES = [
        ("left, then end", ["Sm", Keys.LEFT, "a", Keys.END, "!"], "Sam!"),
        ("wide characters, home and right", ["東京Sam", Keys.HOME, Keys.RIGHT, Keys.RIGHT, " "],
         "東京 Sam"),
        ("backspace", ["Samxx", Keys.BACKSPACE, Keys.BACKSPACE], "Sam"),
        ("delete after home", ["xSam", Keys.HOME, Keys.DELETE], "Sam"),
        ("right stops at the end", ["Sa", Keys.RIGHT, Keys.RIGHT, "m"], "Sam"),
        ("backspace at the start does nothing", ["Sam", Keys.HOME, Keys.BACKSPACE], "Sam"),
        ("up recalls the line typed at the pause", [Keys.UP], "Ann 東京"),
        ("down goes back to the new line", ["Bo", Keys.UP, Keys.DOWN, "b"], "Bob"),
    ]

    def test_edited_names(self):
        for what, keys, name in self.CASES:
            with self.subTest(what):
                self.browser.open(self.site.url)
                self.browser.answer("Ann 東京")  # the pause: its line is dropped
                self.browser.type(*keys)
                expected = NAME_PROMPT + name
                self.browser.wait_for(
                    f"the line to show {name!r}",
                    lambda: (lambda screen: screen.rows[screen.y].rstrip() == expected)(
                        self.browser.screen()))
                self.browser.answer("")
                screen = self.browser.screen()
                self.assertEqual(s.classify(screen.upto_cursor()).kind, s.MENU)
                self.assertIn("│" + name + " ", screen.text())
                self.assertTrue(self.browser.output().endswith(name + "\x1b[0m>"))

    def test_pasted_lines_are_answers(self):
        # A pasted text ending in a line break is a typed line; one with two lines answers
        # two prompts.
        self.browser.open(self.site.url)
        since = self.browser.state()["length"]
        self.browser.paste("\n東京 Sam\n")
        self.browser.wait_read(since)
        self.browser.wait_for("the menu", lambda: s.classify(
            self.browser.screen().upto_cursor()).kind == s.MENU)
        self.assertIn("│東京 Sam ", self.browser.screen().text())

    def test_ctrl_d_on_an_empty_line_ends_the_input(self):
        self.to_name_prompt()
        self.browser.answer("Sam")
        # Pastes come bracketed while the editor edits, and no longer once the game is over.
        self.assertTrue(self.browser.js(
            "return window.brassvane.terminal.modes.bracketedPasteMode"))
        since = self.browser.state()["length"]
        self.browser.type(Keys.CONTROL, "d")
        # The game has ended and the terminal has parsed all it wrote.
        self.assertTrue(self.browser.wait_read(since)["ended"])
        self.assertIn("The game will exit now...", self.browser.screen().text())
        # The prompt keeps its row; the game-over frame starts on the next, at its first column.
        # The game-over screen fills the terminal, so the prompt's row may be in the scrollback.
        rows = self.browser.js("""
            const b = window.brassvane.terminal.buffer.active, rows = [];
            for (let y = 0; y < b.length; y++) rows.push(b.getLine(y).translateToString(true));
            return rows;""")
        prompt = max(y for y, row in enumerate(rows) if row.endswith("Sam>"))
        self.assertTrue(rows[prompt + 1].startswith("┌"), "\n".join(rows[prompt:]))
        self.assertFalse(self.browser.js(
            "return window.brassvane.terminal.modes.bracketedPasteMode"))


class EditorTable(Page):
    """The line editor's own table of cases, typed into the page's terminal: the rows shown
    and the lines received are the ones the unit tests and the terminal's tests get."""

    def test_every_case_of_the_table(self):
        width, prompt, cases = editor_cases.read()
        for case in cases:
            with self.subTest(case["name"]):
                self.browser.open(self.site.url)
                self.browser.js("const t = window.brassvane.terminal; t.resize(arguments[0], t.rows)",
                                width)
                self.browser.answer(case["history"])
                for pasted, data in editor_cases.segments(case["keys"]):
                    if pasted:
                        self.browser.paste(data.decode("utf-8"))
                    else:
                        self.browser.send(data)
                self.browser.wait_idle()
                screen = self.browser.screen()
                expected = [prompt + case["shows"][0]] + case["shows"][1:]
                top = screen.y - case["cursor"][0]
                self.assertEqual([row.rstrip() for row in screen.rows[top:top + len(expected)]],
                                 [row.rstrip() for row in expected])
                self.assertEqual(screen.x, case["cursor"][1])
                # The editor took every byte as the table gives it, so its line is the one the
                # unit tests see the same editor make of them.
                self.assertEqual(self.browser.line_keys(), case["bytes"])
                self.browser.answer("")
                if case["name_shown"] is not None:
                    self.assertIn("│" + case["name_shown"] + " ", self.browser.screen().text())


class NewGame(Page):
    def test_the_final_screen_stays_until_a_new_game_is_asked_for(self):
        self.to_name_prompt()
        self.browser.answer("Sam")
        for answer in ["p", "l", "y", "", "r"]:  # five tabs of LSD for $100
            self.browser.answer(answer)
        self.assertIn("Money: $1700", self.browser.screen().text())
        self.browser.answer("q")
        # Enter mashed at the game-over pause: the first ends the game, the rest change nothing.
        self.browser.type("\n")
        self.browser.wait_for("the end", lambda: self.browser.state()["ended"])
        self.browser.rendered()
        final = self.browser.screen().text()
        self.assertTrue(final.startswith("┌"), final)
        self.browser.type("\n", "\n", "typed at last", "\n")
        bar = self.browser.driver.find_element(b.By.ID, "ended")
        self.assertTrue(bar.is_displayed())
        self.assertIn("The game is over", bar.text)
        self.assertIn("Press N", bar.text)
        # The bar is below the terminal, not over it.
        self.assertGreaterEqual(bar.rect["y"], self.browser.js(
            "return document.getElementById('terminal').getBoundingClientRect().bottom"))
        # Keys go on to the terminal, where N is read.
        self.assertEqual(self.browser.driver.switch_to.active_element, self.browser.textarea)
        self.browser.wait_for("a moment after the end", lambda: self.browser.js(
            "return performance.now() >= window.brassvane.newGameFrom + 100"))
        self.browser.type("\n")
        state = self.browser.state()
        self.assertEqual((state["games"], state["ended"]), (1, True))
        self.assertEqual(self.browser.screen().text(), final)
        self.assertIn("GAME OVER", final)
        self.assertFalse(self.browser.js("""
            const e = new Event('beforeunload', {cancelable: true});
            window.dispatchEvent(e);
            return e.defaultPrevented"""), "leaving an ended game asks a question")

        self.browser.type("n")
        self.browser.wait_read(0)
        self.assertFalse(bar.is_displayed())
        self.assertEqual(self.browser.state()["games"], 2)
        screen = self.browser.screen()
        self.assertEqual(s.classify(screen.upto_cursor()).kind, s.PAUSE)
        self.assertNotIn("typed at last", screen.text())
        self.browser.answer("")
        # The history is the new game's own: Up at its first line recalls nothing.
        self.browser.type(Keys.UP)
        self.browser.wait_idle()
        screen = self.browser.screen()
        self.assertEqual(screen.rows[screen.y].rstrip(), NAME_PROMPT.rstrip())
        self.assertEqual(screen.x, len(NAME_PROMPT))
        self.browser.answer("Ann")
        self.assertIn("Money: $1800", self.browser.screen().text())
        self.assertIn("LSD (tabs): 0", self.browser.screen().text())
        # The button does the same, once the game is over.
        button = self.browser.driver.find_element(b.By.ID, "new-game")
        self.assertFalse(button.is_enabled())
        self.finish_game()
        self.browser.wait_for("a moment after the end", lambda: self.browser.js(
            "return performance.now() >= window.brassvane.newGameFrom"))
        button.click()
        self.browser.wait_read(0)
        self.assertEqual(self.browser.state()["games"], 3)

    def test_leaving_mid_game_asks_first(self):
        self.to_name_prompt()
        self.assertTrue(self.browser.js("""
            const e = new Event('beforeunload', {cancelable: true});
            window.dispatchEvent(e);
            return e.defaultPrevented"""))


def top_edges(screen):
    """The screen's characters as a lookup by row and column (a blank outside the screen), and
    each top-left corner as (row, column, the column where its top edge of ─ ends)."""
    # A mark of no width joins the cell before it, which may be a frame's.
    cells = [[c[0][:1] for c in row] for row in screen.cells]
    at = lambda r, c: cells[r][c] if r < len(cells) and c < len(cells[r]) else " "
    corners = []
    for top, row in enumerate(cells):
        for left, ch in enumerate(row):
            if ch == "┌":
                right = left + 1
                while at(top, right) == "─":
                    right += 1
                corners.append((top, left, right))
    return at, corners


def open_frames(screen):
    """Every box on the screen whose frame is not closed, by its top-left corner: the right
    edge of each row must be in the column of the top-right corner."""
    at, corners = top_edges(screen)
    broken = []
    for top, left, right in corners:
        if at(top, right) != "┐":
            broken.append((top, left, "top"))
            continue
        r = top + 1
        while at(r, left) == "│":
            if at(r, right) != "│":
                broken.append((r, left, screen.rows[r]))
            r += 1
        if r < len(screen.cells) and (at(r, left), at(r, right)) != ("└", "┘"):
            broken.append((r, left, "bottom"))
    return broken


def closed_boxes(screen):
    """The boxes on the screen whose frames close, as (top, left, bottom, right) cells."""
    at, corners = top_edges(screen)
    for top, left, right in corners:
        bottom = top + 1
        while at(bottom, left) == "│" and at(bottom, right) == "│":
            bottom += 1
        if at(top, right) == "┐" and (at(bottom, left), at(bottom, right)) == ("└", "┘"):
            yield top, left, bottom, right


def drawn_frame_faults(browser):
    """How the boxes on the screen are drawn, from the window's pixels: the number of boxes
    checked, and each fault found. A frame's line is drawn alike all along: each side's cells
    show the same pixels across on every pixel row between the corners (a jog or a gap
    between rows shows otherwise), the top and bottom edges the same pixels down at every
    pixel column; and a coloured space beside a side has its background up to the edge of
    the frame's cell."""
    screen = browser.screen()
    width, height, rgba, (x0, y0, cell_w, cell_h) = browser.drawn_pixels()

    def pixel(x, y):
        i = (y * width + x) * 4
        return tuple(rgba[i:i + 3])

    def background(r, c):
        return (screen.cells[r][c][2] if c < len(screen.cells[r]) else None) or (0, 0, 0)

    def far(a, b, by):
        return max(abs(p - q) for p, q in zip(a, b)) > by

    def inside(start, end):
        """The whole device pixels strictly inside [start, end), a pixel clear of each end."""
        return range(math.ceil(start) + 1, math.floor(end) - 1)

    def alike(profiles, colour):
        """None, or the first place whose pixels differ from the first's, or that shows no
        line at all."""
        first = None
        for where, profile in profiles:
            if first is None:
                first = profile
            if not any(far(p, colour, 64) for p in profile) or any(
                    far(p, q, 8) for p, q in zip(profile, first)):
                return where
        return None

    # The boxes the window shows whole.
    boxes = [(top, left, bottom, right) for top, left, bottom, right in closed_boxes(screen)
             if y0 + top * cell_h >= 0 and y0 + (bottom + 1) * cell_h <= height
             and x0 + left * cell_w >= 0 and x0 + (right + 1) * cell_w <= width]
    faults = []
    for top, left, bottom, right in boxes:
        for side in (left, right):
            across = inside(x0 + side * cell_w, x0 + (side + 1) * cell_w)
            rows = inside(y0 + (top + 1) * cell_h, y0 + bottom * cell_h)
            bad = alike(((y, [pixel(x, y) for x in across]) for y in rows),
                        background(top + 1, side))
            if bad is not None:
                faults.append(("side", top, left, side, bad))
        for edge in (top, bottom):
            down = inside(y0 + edge * cell_h, y0 + (edge + 1) * cell_h)
            columns = inside(x0 + (left + 1) * cell_w, x0 + right * cell_w)
            bad = alike(((x, [pixel(x, y) for y in down]) for x in columns),
                        background(edge, left + 1))
            if bad is not None:
                faults.append(("edge", top, left, edge, bad))
        for r in range(top + 1, bottom):
            y = int(y0 + (r + 0.5) * cell_h)
            for inner, edge, step in ((left + 1, left + 1, -1), (right - 1, right, 1)):
                colour = background(r, inner)
                if colour == background(r, inner + step) or screen.cells[r][inner][0] != " ":
                    continue
                # The pixel column where the colour ends, going outwards from the cell's middle.
                x = int(x0 + (inner + 0.5) * cell_w)
                for _ in range(int(cell_w)):
                    if far(pixel(x + step, y), colour, 8):
                        break
                    x += step
                ends = x + (1 if step > 0 else 0)
                if abs(ends - (x0 + edge * cell_w)) > 1:
                    faults.append(("background", r, inner, ends, x0 + edge * cell_w))
    return len(boxes), faults


class Widths(Page):
    """Names of characters a terminal's tables may not know, or count otherwise: the page
    places them as the game counts them, so every frame stays closed."""

    NAMES = [
        ("Unicode 14 emoji", "\U0001FAE0x"),
        ("Unicode 15 emoji", "Sam \U0001FAE8"),
        ("conjoining jamo", "\u1112\u1161\u11ab"),
        ("emoji with VS16", "\u2764\ufe0f Sam"),
        ("emoji ZWJ sequence", "\U0001F469\u200d\U0001F692 Sam"),
        ("combining marks", "Se\u0301\u0323bastia\u0300n"),
        ("a leading combining mark", "\u0301Sam"),
    ]

    def test_frames_stay_closed_for_every_name(self):
        native_widths = tmux_widths([name for _, name in self.NAMES])
        compared = []
        for what, name in self.NAMES:
            with self.subTest(what):
                self.to_name_prompt()
                since = self.browser.state()["length"]
                self.browser.paste(name + "\n")
                self.browser.wait_read(since)
                menu = self.browser.screen()
                self.assertIn("(P)roperty Room", menu.text())
                self.assertEqual(open_frames(menu), [], menu.text())
                self.browser.answer("q")
                over = self.browser.screen()
                self.assertEqual(open_frames(over), [], over.text())
                count = self.browser.js("return window.brassvane.cellsOf(arguments[0])", name)
                if native_widths is not None and native_widths[name] == count:
                    # Up to the prompt: the native line editor draws that row, its own way.
                    above = lambda text: text.rsplit("\n", 1)[0]
                    self.assertEqual(above(menu.text()), above(native_menu(name, menu)), what)
                    compared.append(what)
        print(f"names held against tmux too: {compared}", file=sys.stderr)

    def test_width_provider_counts_as_the_game(self):
        # The game counts code point by code point: the jamo of one syllable take their own
        # cells, and a selector or joiner takes none.
        for text, cells in [("Sam", 3), ("東京", 4), ("\U0001FAE0", 2), ("\u1112\u1161\u11ab", 4),
                            ("e\u0301", 1), ("\u2764\ufe0f", 1), ("\U0001F469\u200d\U0001F692", 4)]:
            with self.subTest(text=text):
                self.browser.open(self.site.url)
                self.assertEqual(self.browser.js(
                    "return window.brassvane.cellsOf(arguments[0])", text), cells)


def tmux_widths(texts):
    """Each text's width in cells as tmux counts it (the cursor's column after it is
    printed), or None without tmux."""
    if not terminal.shutil.which("tmux"):
        return None
    widths = {}
    with terminal.Terminal("/bin/cat") as probe:
        for number, text in enumerate(texts):
            session = f"probe{number}"
            probe.tmux("new-session", "-d", "-s", session, "-x", "200", "-y", "5", "sh", "-c",
                       'printf "%s#" "$1"; exec cat', "sh", text)
            # The # after the text shows once all of it is printed.
            probe.wait_for(f"tmux to print {text!r}", lambda view: "#" in probe.tmux(
                "capture-pane", "-p", "-t", session))
            widths[text] = int(probe.tmux("display-message", "-p", "-t", session,
                                          "#{cursor_x}")) - 1
    return widths


def native_menu(name, page):
    """The headquarters screen of the native program in tmux, at the page's size, the name
    pasted: tmux's typed keys drop marks of no width."""
    terminal.WIDTH, terminal.HEIGHT = page.cols, page.height
    with terminal.Terminal(NATIVE) as native:
        wait_native(native, None)
        since = native.written()
        native.type("")
        wait_native(native, since)
        since = native.written()
        native.tmux("set-buffer", "--", name + "\n", ";", "paste-buffer", "-t", "game")
        return wait_native(native, since).text()


class ScreenReader(Page):
    MENU_TEXT = "(P)roperty Room"

    def accessible_text(self):
        nodes = self.browser.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        return " ".join(str(n.get("name", {}).get("value", "")) for n in nodes)

    def at_menu(self, query=""):
        self.to_name_prompt(query)
        self.browser.answer("Sam")

    def test_the_menu_is_in_the_accessibility_tree_with_the_mode_on(self):
        self.browser.driver.execute_cdp_cmd("Accessibility.enable", {})
        self.at_menu()
        self.assertNotIn(self.MENU_TEXT, self.accessible_text())
        button = self.browser.driver.find_element(b.By.ID, "screen-reader")
        # A button the keyboard reaches, whose name says what it does and whether it is on.
        self.assertEqual(button.tag_name, "button")
        self.assertEqual(button.get_attribute("aria-pressed"), "false")
        self.assertIn("Screen reader", button.accessible_name)
        button.click()
        self.assertEqual(button.get_attribute("aria-pressed"), "true")
        self.browser.wait_for("the menu in the accessibility tree",
                              lambda: self.MENU_TEXT in self.accessible_text())

        self.at_menu("?screenreader=1")
        self.assertEqual(self.browser.driver.find_element(
            b.By.ID, "screen-reader").get_attribute("aria-pressed"), "true")
        self.browser.wait_for("the menu in the accessibility tree",
                              lambda: self.MENU_TEXT in self.accessible_text())


    def test_with_the_mode_off_a_status_offers_it_once_the_page_has_loaded(self):
        def offer():
            return self.browser.js("""const p = document.getElementById('reader-offer');
                return [p.getAttribute('role'), p.textContent, document.readyState]""")

        self.browser.open(self.site.url)
        self.browser.wait_for("the page loaded", lambda: offer()[2] == "complete")
        role, words, _ = offer()
        self.assertEqual(role, "status")
        self.assertIn("screen reader mode", words)
        self.assertIn("press Shift Tab, then Enter", words)
        # Nothing a reader would speak as a mark: a sentence's end is its only punctuation
        # besides commas.
        self.assertEqual(set(re.sub(r"[\w\s]", "", words)), {".", ","})
        # Turned on, the offer goes; started in the mode, it never comes.
        self.browser.driver.find_element(b.By.ID, "screen-reader").click()
        self.assertEqual(offer()[1], "")
        self.browser.open(self.site.url + "?screenreader=1")
        self.browser.wait_for("the page loaded", lambda: offer()[2] == "complete")
        self.assertEqual(offer()[1], "")


_LOG_TEXTS_JS = """
return Array.from(document.querySelectorAll('#narration .screen'), (e) => e.textContent)"""

# The terminal's drawn rows are left out: they carry the game's own colours, the cells a
# terminal shows for its bytes, and are hidden from assistive technology, which reads the
# same texts from the log and from the terminal's accessibility rows (both checked).
_AXE_JS = """
const done = arguments[arguments.length - 1];
axe.run({include: [document], exclude: [['.xterm-rows']]}, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})
  .then((r) => done(r.violations.map((v) => [v.id, v.help, v.nodes.map((n) => n.target.join(' '))])),
        (e) => done([['axe failed', String(e), []]]));
"""


def emulate_phone(browser, width, height):
    browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 2.625, "mobile": True})
    browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {
        "enabled": True, "maxTouchPoints": 5})


def stop_emulating(browser):
    browser.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


class Narration(Page):
    """The screen-reader mode and the text view: the game's own texts, one log entry for each
    screen the game waits at."""

    def log(self):
        return self.browser.js(_LOG_TEXTS_JS)

    def axe_violations(self):
        # axe-core from the build's npm folder, put in the page by the test only: the site
        # never carries it.
        if not self.browser.js("return typeof axe !== 'undefined'"):
            path = os.path.join(SITE, "..", "npm", "node_modules", "axe-core", "axe.min.js")
            with open(path, encoding="utf-8") as f:
                self.browser.js(f.read())
        return self.browser.driver.execute_async_script(_AXE_JS)

    def test_no_wcag_violation_at_the_start_the_headquarters_and_the_game_over(self):
        for query in ["", "?screenreader=1", "?textview=1"]:
            with self.subTest(query=query or "both off"):
                self.browser.open(self.site.url + query)
                self.assertEqual(self.axe_violations(), [], "the start")
                self.browser.answer("")
                self.browser.answer("Sam")
                self.assertEqual(self.axe_violations(), [], "the headquarters")
                self.browser.answer("q")
                self.assertEqual(self.axe_violations(), [], "the game over")
                self.browser.answer("")
                self.assertEqual(self.axe_violations(), [], "the ended game")
        self.assertEqual(self.browser.problems(), [])

    def test_the_mode_button_gives_the_keys_back_to_the_terminal(self):
        self.to_name_prompt()
        self.browser.answer("Sam")
        self.assertEqual(self.log(), [], "no log with both off")
        button = self.browser.driver.find_element(b.By.ID, "screen-reader")
        button.click()
        self.assertEqual(self.browser.driver.switch_to.active_element, self.browser.textarea)
        # Switched on at the headquarters, the log starts with it.
        self.assertIn("(P)roperty Room", self.log()[-1])
        # Keys to whatever has the focus now: they reach the game, and Enter is its answer.
        since = self.browser.state()["length"]
        ActionChains(self.browser.driver).send_keys("p", Keys.ENTER).perform()
        self.browser.wait_read(since)
        self.browser.wait_for("the property room in the log",
                              lambda: "THE PROPERTY ROOM" in self.log()[-1])
        self.assertEqual(button.get_attribute("aria-pressed"), "true")
        # The terminal's own live region says nothing in the mode; the log speaks.
        self.assertEqual(self.browser.js(
            "return document.querySelector('.xterm .live-region').getAttribute('aria-live')"),
            "off")
        self.assertEqual(self.browser.js(
            "return document.getElementById('narration').getAttribute('role')"), "log")

    def test_shift_tab_leaves_the_terminal_in_either_mode(self):
        # Tab is a key of the game's; Shift-Tab must take a keyboard out of the terminal, or
        # a player without a pointer could never reach the footer's buttons.
        for address in ("", "?screenreader=1"):
            with self.subTest(address or "mode off"):
                self.to_name_prompt(address)
                self.browser.textarea.click()
                before = self.browser.line_keys()
                self.browser.type("a", Keys.TAB)
                ActionChains(self.browser.driver).key_down(Keys.SHIFT).send_keys(
                    Keys.TAB).key_up(Keys.SHIFT).perform()
                self.browser.wait_idle()
                self.assertNotEqual(self.browser.driver.switch_to.active_element,
                                    self.browser.textarea)
                self.assertEqual(self.browser.line_keys(), before + b"a\t")

    def test_forward_tab_from_the_start_reaches_the_footer(self):
        # Tab from the page's start meets a link to the controls before the terminal, which
        # would keep every Tab; and the footer says how to leave the terminal.
        self.to_name_prompt()
        before = self.browser.line_keys()
        # The page's start, as focus comes into it from the browser's own bar.
        self.browser.js("""document.body.tabIndex = -1; document.body.focus();
                           document.body.removeAttribute('tabindex');""")
        keys = ActionChains(self.browser.driver)
        keys.send_keys(Keys.TAB).perform()
        link = self.browser.driver.switch_to.active_element
        self.assertTrue(link.is_displayed())
        self.assertIn("controls", link.text)
        keys.send_keys(Keys.ENTER).perform()
        keys.send_keys(Keys.TAB).perform()
        reached = self.browser.driver.switch_to.active_element
        self.assertEqual(reached.get_attribute("id"), "screen-reader")
        self.assertEqual(self.browser.line_keys(), before, "the terminal took keys")
        note = self.browser.driver.find_element(b.By.ID, "keys-note")
        self.assertTrue(note.is_displayed())
        self.assertEqual(note.text, "Shift Tab leaves the game for the buttons.")
        # And Shift-Tab does leave it for them: backwards from the terminal to the link.
        self.browser.textarea.click()
        for _ in range(2):
            keys.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(self.browser.driver.switch_to.active_element, link)

    def test_typed_keys_make_no_screen_and_the_editors_keys_stay_with_the_game(self):
        self.to_name_prompt("?screenreader=1")
        self.browser.answer("Sam")
        self.browser.wait_for("the headquarters in the log", lambda: (
            lambda log: log and log[-1].endswith("Your choice,\nSam>"))(self.log()))
        before = self.log()
        self.browser.type("xyz")
        self.browser.wait_idle()
        self.assertEqual(self.log(), before)
        # The text area keeps what is typed, for the screen reader to echo.
        self.assertIn("xyz", self.browser.js("return window.brassvane.terminal.textarea.value"))
        # Whether each key's default was cancelled, once every listener has had it.
        self.browser.js("""window.keyDowns = [];
            window.addEventListener('keydown', (e) => setTimeout(
                () => window.keyDowns.push([e.key, e.ctrlKey, e.defaultPrevented])), true);""")
        for key in ("p", "f"):
            self.browser.type(Keys.CONTROL, key)
        self.browser.wait_idle()
        taken = [(k, cancelled) for k, ctrl, cancelled in self.browser.js(
            "return window.keyDowns") if ctrl and k in ("p", "f")]
        self.assertEqual(taken, [("p", True), ("f", True)])
        # The editor had them: Ctrl-P called back the name, Ctrl-F moved along it.
        self.assertTrue(self.browser.line_keys().endswith(b"xyz\x10\x06"),
                        self.browser.line_keys())
        self.assertEqual(self.log(), before)

    def test_a_whole_game_played_from_the_log_in_the_text_view_on_a_phone(self):
        emulate_phone(self.browser, 412, 915)
        try:
            self.browser.open(self.site.url + "?screenreader=1")
            offer = self.browser.driver.find_element(b.By.ID, "text-view-offer")
            self.assertTrue(offer.is_displayed())
            self.browser.driver.find_element(b.By.ID, "text-view").click()
            self.assertEqual(self.browser.driver.switch_to.active_element, self.browser.textarea)
            font, page_width, view_width, terminal_seen, log_seen = self.browser.js("""
                const log = document.getElementById('narration');
                return [parseFloat(getComputedStyle(log).fontSize),
                        document.documentElement.scrollWidth, innerWidth,
                        document.getElementById('terminal').getBoundingClientRect().width > 1,
                        log.getBoundingClientRect().width > 100]""")
            self.assertGreaterEqual(font, 16)
            self.assertLessEqual(page_width, view_width)
            self.assertFalse(terminal_seen)
            self.assertTrue(log_seen)
            player = log_player.LogPlayer(self.browser, check=self.assertScreenTold).play()
            print(f"log player: {player.answers} answers, {len(player.screens)} screens",
                  file=sys.stderr)
            # The log's last entry says that the game is over and how to play again.
            end = self.browser.wait_for("the end in the log",
                                        lambda: self.browser.js(log_player.END_JS))
            self.assertEqual(end, "The game is over. Press N or New game to play again.")
            # The page scrolls as the text grows: the word that the game is over, and how to
            # play again, is brought into sight with the last screen.
            top, bottom, seen = self.browser.js("""
                const bar = document.getElementById('ended').getBoundingClientRect();
                return [bar.top, bar.bottom, innerHeight]""")
            # Within a pixel: the scroll stops on whole device pixels, the layout need not.
            self.assertGreaterEqual(top, 0)
            self.assertLessEqual(bottom, seen + 1)
        finally:
            stop_emulating(self.browser)
        self.assertTrue({"menu", "street", "fight", "property", "red", "doctor", "home",
                         "day end", "last day"} <= player.seen, player.seen)
        self.assertTrue(player.screens[-1].endswith(
            "The game will exit now...\nMash the 'Enter' key!\n"), player.screens[-1])
        self.assertTrue(self.browser.state()["ended"])

    def test_pictures_are_told_as_words_from_the_title_to_the_headquarters(self):
        self.browser.open(self.site.url + "?screenreader=1")
        self.browser.wait_for("the title in the log", lambda: self.log())
        self.browser.answer("")
        self.browser.answer("Sam")
        self.browser.wait_for("the headquarters in the log",
                              lambda: len(self.log()) == 3 and "MAIN MENU" in self.log()[-1])
        entries = self.browser.js(log_player.HEARD_JS)
        for entry in entries:
            self.assertEqual(log_player.punctuation_lines(entry["heard"]), [], entry["heard"])
        # The title's picture of the officers, in words; the other two screens have none.
        self.assertEqual([len(entry["words"]) for entry in entries], [1, 0, 0])
        self.assertIn("police officers", entries[0]["words"][0])
        self.assertIn(entries[0]["words"][0], entries[0]["heard"])

    def test_the_text_view_reads_like_a_page_on_a_phone(self):
        for width, height in [(412, 915), (915, 412)]:
            with self.subTest(size=f"{width}x{height}"):
                emulate_phone(self.browser, width, height)
                try:
                    self.assertTextViewReadsLikeAPage()
                finally:
                    stop_emulating(self.browser)

    def assertTextViewReadsLikeAPage(self):
        self.browser.open(self.site.url + "?textview=1")
        offer = self.browser.driver.find_element(b.By.ID, "text-view-offer")
        self.assertFalse(offer.is_displayed(), "the offer of the text view while it is on")
        # The title's picture as drawn: every row on a line of its own, within the width.
        rows, lines, overflow, right, seen = self.browser.js("""
            const pre = document.querySelector('#narration .picture-rows');
            const style = getComputedStyle(pre);
            return [pre.textContent.split('\\n').length,
                    pre.clientHeight / parseFloat(style.lineHeight),
                    pre.scrollWidth - pre.clientWidth, pre.getBoundingClientRect().right,
                    document.documentElement.clientWidth]""")
        self.assertEqual(rows, 20)
        self.assertAlmostEqual(lines, rows, delta=0.1)
        self.assertLessEqual(overflow, 0)
        self.assertLessEqual(right, seen)
        self.browser.answer("")
        # The line being typed as the editor shows it: a direction mark as its code point, a
        # C1 control as the ESC form it stands for.
        self.browser.paste("Sam‮⁦")
        foot = self.browser.driver.find_element(b.By.ID, "text-line")
        self.browser.wait_for("the typed line at the foot",
                              lambda: foot.text == NAME_PROMPT + "Sam<U+202E><U+2066>^[[▌")
        self.browser.type(Keys.CONTROL, "u")
        self.browser.answer("Sam")
        # The headquarters from its first line, the menu and the stats as two blocks.
        top, blocks = self.browser.js("""
            const entry = document.querySelector('#narration .screen:last-child');
            return [entry.getBoundingClientRect().top,
                    Array.from(entry.querySelectorAll('.block'), (b) => b.textContent)]""")
        self.assertEqual(len(blocks), 2, blocks)
        self.assertIn("MAIN MENU", blocks[0])
        self.assertTrue(blocks[0].rstrip().endswith("(Q)uit the game"), blocks[0])
        self.assertTrue(blocks[1].startswith("PLAYER STATS"), blocks[1])
        self.assertGreaterEqual(top, 0)
        self.assertLess(top, self.browser.js("return innerHeight") / 2)
        # A key typed brings the prompt and the line into sight.
        self.browser.type("p")
        self.browser.wait_for("the typed line at the foot", lambda: foot.text == "Sam>p▌")
        bottom, seen = self.browser.js("""return [
            document.getElementById('text-line').getBoundingClientRect().bottom,
            visualViewport.height]""")
        self.assertLessEqual(bottom, seen + 1)

    def test_the_text_view_shows_the_prompt_and_the_line_being_typed_at_its_foot(self):
        self.to_name_prompt("?textview=1")
        self.browser.type("Sa")
        self.browser.wait_idle()
        foot = self.browser.driver.find_element(b.By.ID, "text-line")
        self.browser.wait_for("the typed line at the foot",
                              lambda: foot.text == NAME_PROMPT + "Sa▌")
        self.browser.type(Keys.BACKSPACE, "m")
        self.browser.wait_for("the edited line", lambda: foot.text == NAME_PROMPT + "Sm▌")
        # The newest screen's prompt stands at the foot instead, out of sight in the screen
        # (where a screen reader still reads it).
        self.assertLessEqual(self.browser.js("""return document.querySelector(
            '#narration .screen:last-child .prompt').getBoundingClientRect().width"""), 1)
        self.browser.answer("")
        self.assertEqual(foot.text, "Sm>▌")

    def assertScreenTold(self, body, prompt, rows, pictures=()):
        """One screen's narration: the texts the terminal shows, whole and in order, down
        each column of boxes, a picture's rows as its words; no frame; the prompt once."""
        told = body + prompt
        drawn = set()
        for picture in pictures:
            # A sentence of words.
            self.assertRegex(picture["words"].strip(), r"^[A-Z]\w* \w+ [\w ,]+\.$", picture)
            self.assertIn(picture["words"].strip(), told)
            drawn.update(line.strip() for line in picture["rows"].split("\n"))
        rows = [row for row in rows if " ".join(row) not in drawn]
        self.assertIsNone(log_player.BOX_DRAWING.search(told), told)
        if prompt:
            self.assertEqual(told.count(prompt), 1, told)
        else:
            self.assertEqual(told.count(log_player.PAUSE), told.endswith(log_player.PAUSE), told)
        for column in (0, -1):
            at = 0
            for row in rows:
                found = told.find(row[column], at)
                self.assertGreaterEqual(found, 0, f"{row[column]!r} missing or out of order in\n{told}")
                at = found + len(row[column])


class Phone(Page):
    """Chromium's emulation of a phone, held upright and on its side."""

    RATIO = 2.625

    @classmethod
    def setUpClass(cls):
        cls.site = b.Site(SITE).__enter__()
        cls.browser = b.Browser(cls.width, cls.height, scale=cls.RATIO)

    def emulate(self, width, height):
        self.browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": self.RATIO, "mobile": True})
        self.browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {
            "enabled": True, "maxTouchPoints": 5})

    def tearDown(self):
        self.browser.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                            {"enabled": False})
        super().tearDown()

    def test_every_column_shows_without_panning(self):
        for width, height in [(412, 915), (915, 412)]:
            with self.subTest(size=f"{width}x{height}"):
                self.emulate(width, height)
                self.to_name_prompt()
                self.assertGreaterEqual(self.browser.terminal_size()[0],
                                        self.browser.facts()["minColumns"])
                page_width, view_width, terminal_right = self.browser.js("""
                    return [document.documentElement.scrollWidth, window.innerWidth,
                            window.brassvane.terminal.element.getBoundingClientRect().right]""")
                self.assertLessEqual(page_width, view_width)
                self.assertLessEqual(terminal_right, view_width)
                assert_cells_in_window(self, self.browser)
                # All of the screen, down to its last row, without scrolling.
                self.assertLessEqual(self.browser.js(
                    "return window.brassvane.terminal.element.getBoundingClientRect().bottom"),
                    self.browser.js("return innerHeight"))
                note = self.browser.driver.find_element(b.By.ID, "keyboard-note")
                self.assertTrue(note.is_displayed())
                self.assertIn("landscape", note.text)

    def test_frames_are_drawn_on_whole_pixels(self):
        # At a phone's fractional cell sizes: each frame's sides cover the same pixel columns
        # in every row with no gap between rows, and a coloured row's background reaches the
        # cell of its frame.
        for width, height in [(412, 915), (915, 412)]:
            with self.subTest(size=f"{width}x{height}"):
                self.emulate(width, height)
                self.to_name_prompt()
                self.browser.answer("Sam")
                self.assertEqual(self.browser.js("return window.brassvane.renderer"), "webgl")
                checked, faults = drawn_frame_faults(self.browser)
                self.assertGreaterEqual(checked, 3)
                self.assertEqual(faults, [])

    def test_the_end_in_sight(self):
        for width, height in [(412, 915), (915, 412)]:
            with self.subTest(size=f"{width}x{height}"):
                self.emulate(width, height)
                self.to_name_prompt()
                self.browser.answer("Sam")
                self.browser.answer("q")
                self.browser.type("\n")
                self.browser.wait_for("the end", lambda: self.browser.state()["ended"])
                self.browser.type("\n", "\n")
                self.browser.rendered()
                assert_end_in_sight(self, self.browser)

    def test_a_tap_on_the_terminal_opens_the_keyboard(self):
        self.emulate(412, 915)
        self.to_name_prompt()
        self.browser.js("document.activeElement.blur()")
        box = self.browser.js(
            "return window.brassvane.terminal.element.getBoundingClientRect().toJSON()")
        x, y = box["x"] + box["width"] / 2, box["y"] + 20
        for kind, points in [("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])]:
            self.browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                                {"type": kind, "touchPoints": points})
        # The text area the keyboard types into has the focus.
        self.browser.wait_for("the terminal's text area to have the focus", lambda: self.browser.js(
            "return document.activeElement === document.querySelector('.xterm-helper-textarea')"))


class Renderers(Page):
    """The WebGL renderer where the browser gives a WebGL2 context, xterm.js's DOM renderer
    where it does not or when the context is lost; the game plays on in either."""

    MENU_TEXT = "(P)roperty Room"

    def dom_rows(self):
        return self.browser.js(
            "const r = document.querySelector('.xterm-rows'); return r ? r.textContent : ''")

    def test_a_lost_context_hands_the_cells_to_the_dom_renderer(self):
        self.to_name_prompt()
        self.assertEqual(self.browser.js("return window.brassvane.renderer"), "webgl")
        self.assertNotIn("Constable", self.dom_rows())
        self.browser.js("""
            for (const c of document.querySelectorAll('.xterm-screen canvas')) {
              const gl = c.getContext('webgl2');
              if (gl) gl.getExtension('WEBGL_lose_context').loseContext();
            }""")
        self.browser.wait_for("the DOM renderer", lambda: self.browser.js(
            "return window.brassvane.renderer") == "dom")
        self.browser.answer("Sam")
        self.browser.wait_for("the menu drawn in the page's rows",
                              lambda: self.MENU_TEXT in self.dom_rows())
        # The renderer's word that its context is gone, and the browser's: what this test did.
        self.browser.log = [e for e in self.browser.console()
                            if "CONTEXT_LOST_WEBGL" not in e["message"]
                            and "webgl context not restored" not in e["message"]]

    def test_without_webgl_the_dom_renderer_draws(self):
        script = self.browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": """const getContext = HTMLCanvasElement.prototype.getContext;
                HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                  return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
                };"""})["identifier"]
        try:
            self.at_menu()
        finally:
            self.browser.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                                {"identifier": script})
        self.assertEqual(self.browser.js("return window.brassvane.renderer"), "dom")
        self.browser.wait_for("the menu drawn in the page's rows",
                              lambda: self.MENU_TEXT in self.dom_rows())
        assert_cells_in_window(self, self.browser)

    def at_menu(self):
        self.to_name_prompt()
        self.browser.answer("Sam")


class Hosting(Page):
    def test_security_policy_allows_only_the_sites_scripts_and_their_wasm(self):
        self.to_name_prompt()
        policy = self.browser.js("""return document.querySelector(
            'meta[http-equiv="Content-Security-Policy"]').content""")
        scripts = re.search(r"script-src ([^;]*)", policy).group(1).split()
        self.assertEqual(sorted(scripts), ["'self'", "'wasm-unsafe-eval'"])
        self.assertIn("default-src 'self'", policy)
        # The policy holds: an inline script does not run, and says so.
        self.browser.js("""const s = document.createElement('script');
            s.textContent = 'window.inlineRan = true'; document.body.append(s);""")
        self.assertIsNone(self.browser.js("return window.inlineRan"))
        self.browser.wait_for("the breach to be reported",
                              lambda: self.browser.js("return window.brassvaneViolations.length"))
        self.browser.js("window.brassvaneViolations = []")
        self.browser.console()
        self.browser.log = []  # the breach this test made is no fault of the page's

    def test_no_copy_of_the_output_unless_a_test_asks(self):
        self.browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "window.brassvaneRecordOutput = false;", "runImmediately": False})
        try:
            self.to_name_prompt()
            self.browser.answer("Sam")
            self.assertIsNone(self.browser.js("return window.brassvane.output"))
        finally:
            self.browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
                "source": "window.brassvaneRecordOutput = true;"})

    def test_a_page_opened_from_a_file_says_to_serve_it(self):
        self.browser.driver.get("file://" + os.path.join(SITE, "index.html"))
        message = self.browser.wait_for("the message", lambda: self.browser.js(
            "const m = document.getElementById('failed'); return m && m.textContent"))
        self.assertIn("bash scripts/web.sh", message)
        self.assertIn("served", message)

    def test_plays_again_with_the_server_stopped(self):
        with b.Site(SITE) as own:
            self.browser.open(own.url)
            self.browser.wait_for("the service worker to take the page", lambda: self.browser.js(
                "return navigator.serviceWorker.controller !== null"))
        # The server is gone: the page, the game and the terminal come from the cache.
        self.browser.open(own.url + "?NO_COLOR=1")
        self.browser.answer("")
        self.browser.answer("Sam")
        self.assertEqual(s.classify(self.browser.screen().upto_cursor()).kind, s.MENU)
        # Fetches that found no server are the browser's reports, not the page's.
        self.browser.log = [e for e in self.browser.console()
                            if "ERR_CONNECTION_REFUSED" not in e["message"]]


# What a load shows of its build: the mark its page carries, the mark its script set, and
# the hashed files it fetched.
_BUILD_JS = """
const mark = document.querySelector('meta[name="build-mark"]');
return [mark && mark.content, window.brassvaneBuildMark || null,
        performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)
            .filter((path) => path.startsWith('/assets/'))];
"""


def marked_site(out, mark):
    """The site as the build writes it, from a copy of the build's stage with its page and
    app.js marked as build `mark`; returns the paths of its hashed files."""
    stage = out + "-stage"
    shutil.copytree(os.path.join(os.path.dirname(SITE), "stage"), stage)
    with open(os.path.join(stage, "app.js"), "a", encoding="utf-8") as f:
        f.write(f"window.brassvaneBuildMark = '{mark}';\n")
    page = os.path.join(stage, "index.html")
    with open(page, encoding="utf-8") as f:
        text = f.read()
    with open(page, "w", encoding="utf-8") as f:
        f.write(text.replace("<head>", f'<head>\n  <meta name="build-mark" content="{mark}">', 1))
    subprocess.run(["cmake", f"-DSTAGE={stage}", f"-DSITE={out}", "-P",
                    os.path.join(REPO, "cmake", "WebSite.cmake")], check=True)
    return {"/assets/" + name for name in os.listdir(os.path.join(out, "assets"))}


class Deploying(Page):
    def test_a_redeploy_is_never_a_mix_of_two_builds(self):
        work = tempfile.mkdtemp(prefix="brassvane-deploy-")
        try:
            builds = {mark: marked_site(os.path.join(work, mark), mark) for mark in "AB"}
            self.assertNotEqual(builds["A"], builds["B"])
            served = os.path.join(work, "served")

            def shown():
                """The build of the page's mark, of its script's, and the builds that hold
                every hashed file it fetched."""
                page, script, fetched = self.browser.js(_BUILD_JS)
                return page, script, {m for m, files in builds.items() if set(fetched) <= files}

            with b.Site(served) as site:
                shutil.copytree(os.path.join(work, "A"), served)
                for _ in range(2):
                    self.browser.open(site.url)
                    self.assertEqual(shown(), ("A", "A", {"A"}))
                self.browser.wait_for("the worker to take the page", lambda: self.browser.js(
                    "return navigator.serviceWorker.controller !== null"))
                # B copied over A, as a host's upload does; A's old files stay.
                shutil.copytree(os.path.join(work, "B"), served, dirs_exist_ok=True)
                loads = []
                for i in range(3):
                    if i > 0:
                        time.sleep(1)  # the player's pace between reloads, not a wait
                    self.browser.open()
                    loads.append(shown())
                for page, script, owners in loads:
                    self.assertEqual(page, script, loads)
                    self.assertIn(page, owners, loads)
                self.assertEqual([page for page, _, _ in loads[1:]], ["B", "B"], loads)
                self.browser.answer("")
                self.assertEqual(s.classify(self.browser.screen().upto_cursor()).kind, s.NAME)
                # B's worker takes over once the browser looks for a new one, on a schedule of
                # its own (soon after the last load on a quiet machine, 56 s on one with every
                # core busy; a page's registration.update() waits for the same), and drops A's
                # cache.
                with open(os.path.join(work, "B", "sw.js"), encoding="utf-8") as f:
                    cache = re.search(r"const CACHE = '([^']+)'", f.read()).group(1)
                self.browser.wait_for("the worker of B", lambda: self.browser.driver.execute_async_script(
                    "caches.keys().then(arguments[0])") == [cache], timeout=WORKER_UPDATE_SECONDS)
            # No server: the worker of B has all of B.
            self.browser.open(site.url)
            self.assertEqual(shown(), ("B", "B", {"B"}))
            self.browser.answer("")
            self.browser.answer("Sam")
            self.assertEqual(s.classify(self.browser.screen().upto_cursor()).kind, s.MENU)
            self.browser.log = [e for e in self.browser.console()
                                if "ERR_CONNECTION_REFUSED" not in e["message"]]
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def test_the_server_sends_caching_and_security_headers(self):
        server = subprocess.Popen([sys.executable, os.path.join(REPO, "scripts", "web_server.py"),
                                   "0", SITE], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True)
        try:
            url = re.search(r"http://\S+/", server.stdout.readline()).group(0)
            with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
                declared = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"',
                                     f.read()).group(1)
            wasm = next(n for n in os.listdir(os.path.join(SITE, "assets")) if n.endswith(".wasm"))
            script = next(n for n in os.listdir(os.path.join(SITE, "assets")) if n.startswith("game."))
            forever = "public, max-age=31536000, immutable"
            for path, kind, caching in [
                    ("", "text/html; charset=utf-8", "no-cache"),
                    ("index.html?NO_COLOR=1", "text/html; charset=utf-8", "no-cache"),
                    ("sw.js", "text/javascript; charset=utf-8", "no-cache"),
                    ("manifest.webmanifest", "application/manifest+json", "no-cache"),
                    ("assets/" + wasm, "application/wasm", forever),
                    ("assets/" + script, "text/javascript; charset=utf-8", forever)]:
                with self.subTest(path=path):
                    with urllib.request.urlopen(url + path) as response:
                        headers = response.headers
                    self.assertEqual(headers["Content-Type"], kind)
                    self.assertEqual(headers["Cache-Control"], caching)
                    self.assertEqual(headers["Content-Security-Policy"],
                                     declared + "; frame-ancestors 'none'")
                    self.assertEqual(headers["X-Content-Type-Options"], "nosniff")
                    self.assertEqual(headers["Referrer-Policy"], "no-referrer")
                    # Asked again with the tag it gave, the file is unchanged.
                    again = urllib.request.Request(url + path,
                                                   headers={"If-None-Match": headers["ETag"]})
                    with self.assertRaises(urllib.error.HTTPError) as answer:
                        urllib.request.urlopen(again)
                    self.assertEqual(answer.exception.code, 304)
            # No listing of a folder, and nothing from outside the site.
            for path in ["assets/", "nothing.js", "../stage/app.js", "%2e%2e/stage/app.js"]:
                with self.subTest(path=path), self.assertRaises(urllib.error.HTTPError) as answer:
                    urllib.request.urlopen(url + path)
                self.assertEqual(answer.exception.code, 404)
        finally:
            server.terminate()
            server.wait()
            server.stdout.close()


def wrapped(text, columns):
    """The rows a text fills on a terminal `columns` wide, from the first column: a wide
    character that does not fit in a row's last cell starts the next row."""
    rows, row, used = [], "", 0
    for ch in text:
        width = s.cells(ch)
        if used + width > columns:
            rows.append(row)
            row, used = "", 0
        row += ch
        used += width
    return rows + [row]


class Pasting(Page):
    """A paste is text put into the line, never keys, and costs time in step with its length."""

    # What is pasted at the name prompt, and the name the stats box shows: the game receives
    # every byte and keeps what can be shown of it.
    CASES = [
        ("escape sequences", "A\x1b[2JB\x1b[HC", "ABC"),
        ("C1 control sequences", "Sam\u009b2J\u009b1;1HPWNED", "Sam2J1;1HPWNED"),
        ("a C1 query", "\u0090$qm\u009c", "$qm"),
    ]

    def test_pasted_controls_act_on_nothing(self):
        for what, pasted, name in self.CASES:
            with self.subTest(what):
                self.to_name_prompt()
                before = self.browser.screen()
                # Whatever the terminal sends from here on: the paste, and any answer it
                # gives to a query the editor might have written back.
                self.browser.js("window.sent = 0; window.brassvane.terminal.onData("
                                "(data) => (window.sent += data.length))")
                self.browser.paste(pasted)
                self.browser.wait_idle()
                after = self.browser.screen()
                self.assertEqual(after.rows[:before.y], before.rows[:before.y])
                self.assertEqual(after.rows[before.y + 1:], before.rows[before.y + 1:])
                self.assertEqual(after.y, before.y)
                self.assertTrue(after.rows[after.y].startswith(NAME_PROMPT))
                facts = self.browser.facts()
                bracketed = len(facts["pasteStart"] + pasted + facts["pasteEnd"])
                self.assertEqual(self.browser.js("return window.sent"), bracketed)
                self.browser.answer("")
                screen = self.browser.screen()
                self.assertEqual(s.classify(screen.upto_cursor()).kind, s.MENU)
                self.assertIn("│" + name + " ", screen.text())

    # Typed, pasted, typed after the paste; the row then shown after the prompt and the name
    # the stats box shows. A copy of the terminal's end-of-paste marker inside a paste would
    # end the paste there, and what follows would act as keys. The pasted text is made from
    # the game's own marker (end) when the case is run.
    MARKER_CASES = [
        ("the marker, then Ctrl-U", "hello", lambda end: end + "\x15WORLD", "",
         "hello[201~^UWORLD", "hello[201~WORLD"),
        ("the marker, then Ctrl-D on an empty line", "", lambda end: end + "\x04", "",
         "[201~^D", "[201~"),
        ("escapes before the marker", "", lambda end: "\x1b" + end + "\x15X", "", "[201~^UX",
         "[201~X"),
        ("the C1 form of the marker's introducer", "hello",
         lambda end: "\u009b" + end[2:] + "\x15X", "", "hello^[[201~^UX", "hello201~X"),
        # The paste still ends where it should: the Ctrl-U typed after it acts.
        ("the marker begun at the paste's end", "hello", lambda end: "A" + end[:4], "\x15OK",
         "OK", "OK"),
        ("an escape at the paste's end", "hello", lambda end: "A" + end[:1], "\x15OK", "OK",
         "OK"),
    ]

    def test_a_pasted_end_of_paste_marker_is_text(self):
        for what, typed, paste, after, shows, name in self.MARKER_CASES:
            with self.subTest(what):
                self.to_name_prompt()
                facts = self.browser.facts()
                pasted = paste(facts["pasteEnd"])
                self.browser.send(typed.encode())
                self.browser.wait_idle()
                self.browser.paste(pasted)
                self.browser.wait_idle()
                self.browser.send(after.encode())
                self.browser.wait_idle()
                screen = self.browser.screen()
                self.assertEqual(screen.rows[screen.y].rstrip(), NAME_PROMPT + shows)
                # The editor got the paste bracketed once, only escapes taken out of it.
                kept = self.browser.js("return window.brassvane.harmlessPaste(arguments[0])",
                                       pasted)
                self.assertEqual(pasted.replace("\x1b", ""), kept.replace("\x1b", ""))
                self.assertEqual(self.browser.line_keys(),
                                 (typed + facts["pasteStart"] + kept + facts["pasteEnd"]
                                  + after).encode())
                state = self.browser.answer("")
                self.assertFalse(state["ended"])
                self.assertIn("│" + name + " ", self.browser.screen().text())

    def test_a_long_paste_is_taken_whole(self):
        # A paste that went key by key, each drawing the whole line again, took about 40 s;
        # what a paste costs is measured in bench/, and the wait here only bounds a hang.
        self.browser.open(self.site.url)
        text = "東京 Sammy" * 4000
        self.browser.paste(text)
        self.browser.wait_idle(timeout=PASTE_HANG_SECONDS)
        # The cursor stands after the line's last character, on its last row.
        screen = self.browser.screen()
        last = screen.rows[screen.y].rstrip()
        self.assertTrue(last and text.endswith(last), last)
        self.assertEqual(s.cells(last), screen.x)
        # The pause drops its line: the game goes on to the name prompt.
        self.browser.answer("")
        self.assertEqual(s.classify(self.browser.screen().upto_cursor()).kind, s.NAME)


# Far beyond what the paste takes even when the page draws it slowly: it only bounds a page
# that hangs on it.
PASTE_HANG_SECONDS = 120


class Resizing(Page):
    def test_a_wrapped_line_is_drawn_again_for_each_width(self):
        self.to_name_prompt()
        line = "東京 Sam " * 30  # more than two rows at any width the page takes here

        def shown(what):
            screen = self.browser.screen()
            top = next(y for y, row in enumerate(screen.rows) if row.startswith(NAME_PROMPT))
            expected = wrapped(NAME_PROMPT + line, screen.cols)
            self.assertEqual([row.rstrip() for row in screen.rows[top:top + len(expected)]],
                             [row.rstrip() for row in expected], what)
            return screen, top, expected

        self.browser.send(line.encode())
        self.browser.wait_idle()
        screen, top, expected = shown("typed")
        self.assertEqual((screen.x, screen.y), (s.cells(expected[-1]), top + len(expected) - 1))
        first = self.browser.terminal_size()
        try:
            self.browser.driver.set_window_size(self.width + 300, self.height)
            self.browser.wait_for("a wider terminal",
                                  lambda: self.browser.terminal_size()[0] > first[0])
            self.browser.wait_idle()
            shown("wider")
            # The page keeps the widest line's columns however narrow the window.
            self.browser.driver.set_window_size(400, self.height)
            self.browser.wait_for("a narrower terminal",
                                  lambda: self.browser.terminal_size()[0] < first[0])
            self.browser.wait_idle()
            shown("narrower")
            # The line stays editable from its first row.
            self.browser.send(b"\x1b[H")
            self.browser.wait_idle()
            screen, top, _ = shown("home")
            self.assertEqual((screen.x, screen.y), (len(NAME_PROMPT), top))
        finally:
            self.browser.driver.set_window_size(self.width, self.height)


class BrowserGame:
    """The Player's view of a game in the page: it answers what the terminal shows."""

    def __init__(self, browser):
        self.browser = browser
        self.mark = 0

    def wait_screen(self, timeout=p.WAIT_SECONDS):
        state = self.browser.wait_read(self.mark - 1 if self.mark == 0 else self.mark)
        raw = self.browser.output()[self.mark:]
        self.mark = state["length"]
        if state["ended"]:
            raise p.GameEnded(raw, 0)
        streamed = s.classify(raw[-20000:])
        shown = s.classify(self.browser.screen().upto_cursor())
        if streamed is None or shown is None or streamed.kind != shown.kind:
            raise AssertionError(f"the terminal shows {shown and shown.kind}, the game wrote "
                                 f"{streamed and streamed.kind}:\n{p.tail(s.strip_escapes(raw))}")
        streamed.raw = raw
        return streamed

    def send(self, data):
        self.browser.type(data.rstrip(b"\n").decode("utf-8"), "\n")

    def close_input(self):
        self.browser.type(Keys.CONTROL, "d")


class WholeGame(Page):
    def test_whole_game_in_the_page(self):
        self.browser.open(self.site.url)
        started = time.monotonic()
        player = p.Player(name="東京 Sam".encode()).play(BrowserGame(self.browser))
        self.assertEqual(player.status, 0)
        self.assertEqual(player.problems, [], player.report())
        self.assertEqual(player.unwalked(), [], player.report())
        self.assertEqual(player.seen["day_end"], 31)
        self.assertIn("The game will exit now...", self.browser.screen().text())
        self.assertTrue(self.browser.driver.find_element(b.By.ID, "ended").is_displayed())
        print(f"whole game: {time.monotonic() - started:.1f} s", file=sys.stderr)


if __name__ == "__main__":
    SITE = os.path.abspath(sys.argv.pop(1))
    NATIVE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
