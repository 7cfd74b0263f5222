"""The game in a browser: the built site served from 127.0.0.1, played in headless Chromium
by typing into the terminal's own text area.

Usage: test_web.py SITE_FOLDER NATIVE_BINARY [unittest arguments]
"""

import sys

sys.dont_write_bytecode = True

import os  # noqa: E402
import re  # noqa: E402
import time  # noqa: E402
import unittest  # noqa: E402

from selenium.webdriver.common.keys import Keys  # noqa: E402

import browser as b  # noqa: E402
import editor_table  # noqa: E402
import player as p  # noqa: E402
import screens as s  # noqa: E402
import terminal  # noqa: E402

SITE = None
NATIVE = None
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

    def test_terminal_follows_the_window_down_to_its_least_size(self):
        self.browser.open(self.site.url)
        first = self.browser.terminal_size()
        self.assertGreaterEqual(first, (80, 30))

        def larger():
            size = self.browser.terminal_size()
            return size[0] > first[0] and size[1] > first[1]

        try:
            self.browser.driver.set_window_size(self.width + 400, self.height + 200)
            self.browser.wait_for("a larger terminal", larger)
            # Narrower and lower than 80 x 30 cells: the terminal stays at that size.
            self.browser.driver.set_window_size(400, 300)
            self.browser.wait_for("the least size",
                                  lambda: self.browser.terminal_size() == (80, 30))
        finally:
            self.browser.driver.set_window_size(self.width, self.height)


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
            native_view = wait_native(native, None)
            for step, answer in enumerate([None] + UNDRAWN_ANSWERS):
                if answer is not None:
                    since = native.written()
                    native.type(answer)
                    native_view = wait_native(native, since)
                    self.browser.answer(answer)
                page = self.browser.screen()
                native_cells = [
                    b.trim([(ch, terminal.rgb_of(fg), terminal.rgb_of(bg)) for ch, fg, bg in row])
                    for row in native.colours()]
                what = f"after {UNDRAWN_ANSWERS[:step]}"
                self.assertEqual(page.text(), native_view.text(), what)
                self.assertEqual(page.cells, native_cells, what)
                self.assertEqual((page.x, page.y), (native_view.x, native_view.y), what)
        self.assertIn("GAME OVER", page.text())


def wait_native(native, since):
    """The native program once it waits for a line, with a steady screen."""
    last = [None]

    def settled(view):
        steady, last[0] = last[0] == view, view
        wrote = native.written() or 0
        return steady and native.reading() and (since is None or wrote > since)

    return native.wait_for("the native program to wait", settled)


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
        self.browser.type(Keys.CONTROL, "d")
        state = self.browser.wait_for("the game to end", lambda: self.browser.state()["ended"])
        self.assertTrue(state)
        screen = self.browser.screen()
        self.assertIn("The game will exit now...", screen.text())
        # The prompt keeps its row; the game-over frame starts on the next, at its first column.
        prompt = max(y for y, row in enumerate(screen.rows) if row.rstrip().endswith(">"))
        self.assertTrue(screen.rows[prompt + 1].startswith("┌"), screen.text())
        self.assertFalse(self.browser.js(
            "return window.brassvane.terminal.modes.bracketedPasteMode"))


class EditorTable(Page):
    """The line editor's own table of cases, typed into the page's terminal: the rows shown
    and the lines received are the ones the unit tests and the terminal's tests get."""

    def test_every_case_of_the_table(self):
        table = editor_table.read()
        prompt = table.prompt.decode("utf-8")
        for case in table.cases:
            with self.subTest(case.name):
                self.browser.open(self.site.url)
                self.browser.js("const t = window.brassvane.terminal; t.resize(arguments[0], t.rows)",
                                table.width)
                self.browser.answer("")
                for pasted, data in editor_table.segments(case.keys):
                    if pasted:
                        self.browser.paste(data.decode("utf-8"))
                    else:
                        self.browser.send(data)
                self.browser.wait_idle()
                screen = self.browser.screen()
                expected = [prompt + case.shows[0].decode("utf-8")] + [
                    row.decode("utf-8") for row in case.shows[1:]]
                top = screen.y - case.cursor[0]
                self.assertEqual([row.rstrip() for row in screen.rows[top:top + len(expected)]],
                                 [row.rstrip() for row in expected])
                self.assertEqual(screen.x, case.cursor[1])
                # The editor took every byte as the table gives it, so its line is the one the
                # unit tests see the same editor make of them.
                self.assertEqual(self.browser.line_keys(), case.keys)
                self.browser.answer("")
                if case.stats_name is not None:
                    self.assertIn("│" + case.stats_name + " ", self.browser.screen().text())


class NewGame(Page):
    def test_the_page_offers_a_new_game_from_a_fresh_state(self):
        self.to_name_prompt()
        self.browser.answer("Sam")
        for answer in ["p", "l", "y", "", "r"]:  # five tabs of LSD for $100
            self.browser.answer(answer)
        self.assertIn("Money: $1700", self.browser.screen().text())
        self.finish_game()
        bar = self.browser.driver.find_element(b.By.ID, "ended")
        self.assertTrue(bar.is_displayed())
        self.assertIn("The game is over", bar.text)
        button = self.browser.driver.find_element(b.By.ID, "new-game")
        self.assertEqual(self.browser.driver.switch_to.active_element, button)
        # Keys typed into the ended game go nowhere: the new game waits at its first pause.
        self.browser.type("typed after the end", "\n")
        button.click()
        self.browser.wait_read(0)
        self.assertFalse(bar.is_displayed())
        self.assertEqual(self.browser.state()["games"], 2)
        screen = self.browser.screen()
        self.assertEqual(s.classify(screen.upto_cursor()).kind, s.PAUSE)
        self.assertNotIn("typed after the end", screen.text())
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
                bracketed = len("\x1b[200~" + pasted + "\x1b[201~")
                self.assertEqual(self.browser.js("return window.sent"), bracketed)
                self.browser.answer("")
                screen = self.browser.screen()
                self.assertEqual(s.classify(screen.upto_cursor()).kind, s.MENU)
                self.assertIn("│" + name + " ", screen.text())

    def test_a_long_paste_takes_linear_time(self):
        # A paste that went key by key, each drawing the whole line again, took about 40 s.
        self.browser.open(self.site.url)
        text = "東京 Sammy" * 4000
        milliseconds = self.browser.driver.execute_async_script(_TIMED_PASTE_JS, text)
        print(f"{len(text)}-character paste: {milliseconds:.0f} ms", file=sys.stderr)
        self.assertLess(milliseconds, 5000)
        # The cursor stands after the line's last character, on its last row.
        screen = self.browser.screen()
        last = screen.rows[screen.y].rstrip()
        self.assertTrue(last and text.endswith(last), last)
        self.assertEqual(s.cells(last), screen.x)
        # The pause drops its line: the game goes on to the name prompt.
        self.browser.answer("")
        self.assertEqual(s.classify(self.browser.screen().upto_cursor()).kind, s.NAME)


# Pastes arguments[0] and resolves with the milliseconds until the line editor has taken it
# all and the terminal has drawn what it wrote.
_TIMED_PASTE_JS = """
const text = arguments[0], done = arguments[arguments.length - 1], page = window.brassvane;
const start = performance.now();
""" + b._PASTE_JS.replace("arguments[0]", "text") + """
(function look() {
  if (page.idle) page.terminal.write('', () => done(performance.now() - start));
  else setTimeout(look, 0);
})();
"""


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
            self.browser.driver.set_window_size(400, self.height)
            self.browser.wait_for("80 columns", lambda: self.browser.terminal_size()[0] == 80)
            self.browser.wait_idle()
            shown("at 80 columns")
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
