"""The built program in a real terminal: what a player sees and types.

Usage: test_terminal.py BINARY [unittest arguments]
"""

import sys

sys.dont_write_bytecode = True

import shutil  # noqa: E402
import unittest  # noqa: E402

import player as p  # noqa: E402
import screens as s  # noqa: E402
from terminal import Terminal, TerminalGame, rgb_of  # noqa: E402

BINARY = None
TITLE = "Brassvane - Corruption"
MENU = ["MAIN MENU", "", "(H)it the Streets", "(P)roperty Room", "(B)reak Room", "(R)ed Room",
        "(D)octor", "(G)oodbye", "(Q)uit the game", ""]


def box(lines, width):
    """A framed box of `width` cells around `lines`, each padded to the inner width."""
    inner = width - 2
    return (["┌" + "─" * inner + "┐"]
            + ["│" + line + " " * (inner - s.cells(line)) + "│" for line in lines]
            + ["└" + "─" * inner + "┘"])


def headquarters(name, money=1800, days=30):
    """The headquarters screen of a player named `name`, row by row, as it is at the start
    (or after days without a purchase: `money` and `days` left)."""
    sheet = ["PLAYER STATS", "", "Name ", name, "Hit Points: 200", "Condoms: 0", f"Money: ${money}",
             "Escorts:0", "Cocaine (1 gram bags): 0", "Fentanyl (100/mg bags): 0",
             "LSD (tabs): 0", f"Days Left: {days}"]
    stats = box(sheet, max(s.cells(line) for line in sheet) + 2)
    menu = box(MENU, 19) + [" " * 19] * 2
    return box([TITLE + " " * 53], 77) + [m + b for m, b in zip(menu, stats)] + [
        "Your choice,", name + ">"]


def columns(row):
    """The cell at which each character of a captured row starts."""
    at, out = 0, []
    for ch in row:
        out.append(at)
        at += s.cells(ch)
    return out


def to_menu(term, name="Sam"):
    term.wait_prompt(s.PAUSE)
    return to_menu_from_pause(term, name)


def to_menu_from_pause(term, name="Sam"):
    term.answer("", s.NAME)
    return term.answer(name, s.MENU)


def require_tmux(test):
    if shutil.which("tmux") is None:
        test.fail("tmux is not installed; `scripts/setup.sh test` installs it")


class Prompts(unittest.TestCase):
    """Each prompt is on screen, the cursor right after it, while the game waits to read."""

    def test_prompt_shows_before_each_read(self):
        require_tmux(self)
        with Terminal(BINARY) as term:
            view = term.wait_prompt(s.PAUSE)
            self.assertEqual(view.rows[view.y - 2].rstrip(), s.PAUSE_BOX)
            self.assertEqual(view.x, 0)

            view = term.answer("", s.NAME)
            self.assertTrue(view.rows[view.y].startswith(s.NAME_PROMPT))
            self.assertEqual(view.x, len(s.NAME_PROMPT))

            view = term.answer("Sam", s.MENU)
            self.assertEqual(view.rows[view.y - 1].rstrip(), "Your choice,")
            self.assertEqual((view.rows[view.y].rstrip(), view.x), ("Sam>", 4))

            term.answer("p", s.PROPERTY)
            view = term.answer("c", s.PROPERTY_BUY)
            self.assertEqual(view.rows[view.y - 1].rstrip(), "Buy one gram (Y/N)?")
            self.assertEqual((view.rows[view.y].strip(), view.x), ("", 0))
            term.answer("n", s.PROPERTY)
            term.answer("r", s.MENU)

            term.answer("h", s.STREET)
            view = term.answer("b", (s.FIGHT, s.EVENT))
            if view.kind == s.EVENT:  # one fight in six starts with a random event
                view = term.answer("1", s.FIGHT)
            self.assertEqual([r.rstrip() for r in view.rows[view.y - 2 : view.y + 1]],
                             ["(G)o back to HQ", "Your choice,", "Sam>"])
            self.assertEqual(view.x, 4)

            term.answer("g", s.PAUSE)
            term.answer("", s.MENU)
            term.answer("q", s.PAUSE)
            term.type("")
            status, view = term.wait_exit()
            self.assertEqual(status, 0)
            self.assertIn("The game will exit now...", view.text())


class Headquarters(unittest.TestCase):
    """The headquarters screen cell for cell: the title box, and the menu and stats boxes
    side by side with no gap, every frame closed on its column whatever the name."""

    NAMES = ["Sam", "", "  spaced  ", "東京", "Constable Bartholomew Winterbottom-Smythe"]

    def test_headquarters_screen_cell_for_cell(self):
        require_tmux(self)
        for name in self.NAMES:
            with self.subTest(name=name), Terminal(BINARY) as term:
                view = to_menu(term, name)
                expected = headquarters(name)
                rows = [r.rstrip() for r in view.rows]
                self.assertEqual(rows[: len(expected)], expected)
                self.assertEqual(rows[len(expected) :], [""] * (60 - len(expected)))
                self.assertEqual((view.x, view.y), (s.cells(name) + 1, len(expected) - 1))

                stats_right = 19 + max(25, s.cells(name)) + 2 - 1
                for y, row in enumerate(view.rows[:17]):
                    at = columns(row)
                    frame = [at[i] for i, ch in enumerate(row) if ch in "┌┐└┘│"]
                    if y < 3:
                        self.assertEqual(frame, [0, 76], f"title row {y}")
                    elif y < 15:
                        self.assertEqual(frame, [0, 18, 19, stats_right], f"boxes row {y}")
                    else:
                        self.assertEqual(frame, [19, stats_right], f"stats row {y}")


WHITE, BLUE, TITLE_RED = ("rgb", 255, 255, 255), ("rgb", 0, 0, 255), ("rgb", 242, 11, 11)
STATS_BLUE, GREEN = ("rgb", 42, 42, 96), ("rgb", 19, 130, 11)


class Colours(unittest.TestCase):
    """Colour where the style table puts it, at the depth the terminal and switches allow."""

    DEPTHS = [
        ("true colour", {"COLORTERM": "truecolor"}),
        ("256 colours", {}),
        ("no colour", {"NO_COLOR": "1", "COLORTERM": "truecolor"}),
    ]
    # (what, row, column, character, foreground, background), on the screens named.
    TITLE_SCREEN = [
        ("start-up title frame", 0, 0, "┌", TITLE_RED, None),
        ("start-up title text", 1, 1, "B", WHITE, TITLE_RED),
        ("officers picture", 3, 11, ".", None, None),
        ("pause text", 25, 1, "M", WHITE, STATS_BLUE),
    ]
    HEADQUARTERS = [
        ("story title frame", 0, 0, "┌", ("index", 228), BLUE),
        ("story title text", 1, 1, "B", WHITE, BLUE),
        ("story title padding", 1, 60, " ", None, BLUE),
        ("menu frame", 3, 0, "┌", ("index", 63), None),
        ("menu text", 4, 1, "M", None, None),
        ("stats frame", 3, 19, "┌", None, None),
        ("stats text", 4, 20, "P", WHITE, STATS_BLUE),
        ("prompt line", 17, 0, "Y", None, None),
        ("name in the prompt", 18, 0, "S", GREEN, None),
        ("name in the prompt", 18, 2, "m", GREEN, None),
        ("prompt mark", 18, 3, ">", None, None),
    ]

    def assertColour(self, depth, what, got, wanted):
        if depth == "no colour" or wanted is None:
            self.assertIsNone(got, what)
        elif depth == "true colour" or wanted[0] == "index":
            self.assertEqual(got, wanted, what)
        else:
            # The nearest of the 256: an entry of the palette, close to the colour wanted.
            self.assertEqual(got[0] if got else None, "index", what)
            near = max(abs(a - b) for a, b in zip(rgb_of(got), rgb_of(wanted)))
            self.assertLessEqual(near, 48, f"{what}: {got} for {wanted}")

    def check(self, depth, cells, table):
        for what, y, x, ch, fg, bg in table:
            cell = cells[y][x]
            self.assertEqual(cell[0], ch, f"{what} at row {y}, column {x}")
            self.assertColour(depth, f"{what} foreground", cell[1], fg)
            self.assertColour(depth, f"{what} background", cell[2], bg)

    def test_colours_at_each_depth(self):
        require_tmux(self)
        for depth, switches in self.DEPTHS:
            with self.subTest(depth=depth), Terminal(BINARY, colour=switches) as term:
                term.wait_prompt(s.PAUSE)
                self.check(depth, term.colours(), self.TITLE_SCREEN)
                to_menu_from_pause(term)
                self.check(depth, term.colours(), self.HEADQUARTERS)
                if depth == "no colour":
                    self.assertNotIn("\x1b[", term.tmux("capture-pane", "-p", "-e", "-t", "game"))


class Clearing(unittest.TestCase):
    """A location entered anew clears the screen: its top is the headquarters title."""

    # How to go somewhere and come back by entering the menu anew: (answer, next prompt),
    # and the headquarters screen expected then.
    WAYS = [
        ("break room", [("b", s.MENU)], headquarters("Sam")),
        ("streets", [("h", s.STREET), ("r", s.MENU)], headquarters("Sam")),
        ("property room", [("p", s.PROPERTY), ("r", s.MENU)], headquarters("Sam")),
        ("doctor", [("d", s.DOCTOR), ("r", s.PAUSE), ("", s.MENU)], headquarters("Sam")),
        ("a day's end", [("g", s.HOME), ("3", s.MENU)], headquarters("Sam", 2300, 29)),
    ]

    def test_entering_the_menu_anew_clears_the_screen(self):
        require_tmux(self)
        for way, steps, expected in self.WAYS:
            with self.subTest(way=way), Terminal(BINARY) as term:
                to_menu(term)
                for _ in range(3):  # fill the screen and scroll it with the menu drawn below
                    view = term.answer("hit", s.MENU)
                self.assertNotEqual(view.rows[0].rstrip(), expected[0], "the screen has scrolled")
                for answer, kind in steps:
                    view = term.answer(answer, kind)
                rows = [r.rstrip() for r in view.rows]
                self.assertEqual(rows[: len(expected)], expected[:-1] + ["Sam>"])
                self.assertEqual(rows[len(expected) :], [""] * (60 - len(expected)))


class WholeGame(unittest.TestCase):
    """A whole game typed into the terminal by a reader that answers what it sees."""

    def test_whole_game_in_the_terminal(self):
        require_tmux(self)
        with Terminal(BINARY) as term:
            player = p.Player().play(TerminalGame(term))
            status, view = term.wait_exit()
        self.assertEqual((player.status, status), (0, 0))
        self.assertEqual(player.problems, [], player.report())
        self.assertEqual(player.unwalked(), [], player.report())
        self.assertEqual(player.seen["day_end"], 31)
        self.assertIn("The game will exit now...", view.text())


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
