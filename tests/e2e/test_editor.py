"""The line editor in a real terminal: the table of cases the unit tests run, and what only a
terminal shows (resizes, Ctrl-D, pastes through the terminal's own paste).

Usage: test_editor.py BINARY [unittest arguments]
"""

import sys

sys.dont_write_bytecode = True

import os  # noqa: E402
import unittest  # noqa: E402

import editor_cases  # noqa: E402
import screens as s  # noqa: E402
import test_terminal as t  # noqa: E402
from terminal import WIDTH, Terminal  # noqa: E402

# tmux's names of the table's keys: these are sent as tmux itself sends the key; every other
# key of the table as its bytes.
TMUX_KEYS = {"Home": "Home", "End": "End", "Left": "Left", "Right": "Right", "Up": "Up",
             "Down": "Down", "BS": "BSpace", "Del": "DC", "Tab": "Tab", "Enter": "Enter",
             "Esc": "Escape", "Ins": "IC", "PgUp": "PPage", "PgDn": "NPage",
             "C-Left": "C-Left", "C-Right": "C-Right", "M-Left": "M-Left", "M-Right": "M-Right",
             "S-Left": "S-Left", "S-Right": "S-Right", "M-BS": "M-BSpace",
             **{f"F{n}": f"F{n}" for n in range(1, 13) if n > 4 or n == 1}}
# The characters that turn a row's direction around: the editor shows them as marks and never
# writes them.
DIRECTION_CONTROLS = "\u061c\u200e\u200f" + "".join(map(chr, range(0x202A, 0x202F))) + \
    "".join(map(chr, range(0x2066, 0x206A)))
# Keys sent more times than this go in one write, as an unbracketed paste: tmux takes only so
# long a command.
MANY = 64


def paste(term, data, bracketed=True):
    """Pastes `data` as the terminal's own paste does, bracketed when the game asks for it
    (unless told not to: then the bytes come as if typed, in one piece)."""
    path = os.path.join(term.dir, "paste")
    with open(path, "wb") as f:
        f.write(data)
    term.tmux("load-buffer", "-b", "paste", path)
    term.tmux("paste-buffer", *(["-p"] if bracketed else []), "-r", "-d", "-b", "paste",
              "-t", "game")


def send(term, tokens):
    """Types a case's keys into the terminal, a paste where it says so."""
    pasting = None
    for token in tokens:
        name, data = token["key"], token["bytes"]
        if name == "Paste":
            pasting = b""
        elif name == "/Paste":
            paste(term, pasting)
            pasting = None
        elif pasting is not None:
            pasting += data * token["count"]
        elif name is None:
            term.keys("-l", "--", data.decode())
        elif token["count"] > MANY:
            paste(term, data * token["count"], bracketed=False)
        else:
            send_key(term, name, data * token["count"], token["count"] == 1)


def send_key(term, name, data, named):
    """A key (or its bytes, repeated): as tmux sends it, where tmux knows its name."""
    if not named:
        term.keys("-H", *(f"{b:02x}" for b in data))
    elif name in TMUX_KEYS:
        term.keys(TMUX_KEYS[name])
    elif name.startswith("C-") and len(name) == 3:
        term.keys(name)
    elif name.startswith("M-") and len(name) == 3 and name[2].isalpha():
        term.keys(name)
    else:
        term.keys("-H", *(f"{b:02x}" for b in data))


def shown(term, rows, cursor):
    """Waits until the prompt's row and those below read `rows` (the prompt left out of the
    first) and the cursor is at `cursor`, counted from the prompt's row."""
    def matches(view):
        top = next((y for y in range(len(view.rows) - 1, -1, -1)
                    if view.rows[y].startswith(s.NAME_PROMPT)), None)
        if top is None:
            return False
        got = [view.rows[top][len(s.NAME_PROMPT):].rstrip()]
        got += [r.rstrip() for r in view.rows[top + 1: top + len(rows)]]
        return got == rows and (view.y - top, view.x) == cursor
    return term.wait_for(f"the rows {rows!r} with the cursor at {cursor}", matches)


class Table(unittest.TestCase):
    """Every case of the editor's table, typed at the name prompt."""

    def test_cases(self):
        t.require_tmux(self)
        width, prompt, cases = editor_cases.read()
        self.assertEqual((width, prompt), (WIDTH, s.NAME_PROMPT))
        for case in cases:
            with self.subTest(case["name"]), Terminal(t.BINARY) as term:
                since = t.to_name(term, case["history"])
                start = len(term.stream())
                send(term, case["keys"])
                shown(term, case["shows"], case["cursor"])
                written = term.stream(start)
                for c in DIRECTION_CONTROLS:
                    self.assertNotIn(c.encode(), written, f"U+{ord(c):04X} written")
                term.keys("Enter")
                if case["name_shown"] is not None:
                    view = term.wait_prompt(s.MENU, since)
                    t.check_headquarters(self, view, case["name_shown"])


class OnlyATerminalShows(unittest.TestCase):
    """What the editor does that only a terminal shows."""

    def test_tab_reaches_the_game_as_on_pipes(self):
        t.require_tmux(self)
        with Terminal(t.BINARY) as term:
            t.to_menu(term)
            start = len(term.stream())
            term.keys("-l", "b")
            term.keys("Tab")
            term.keys("-l", "q")
            term.keys("Enter")
            term.wait_prompt(s.PAUSE)
            # b is a word of its own: the break room's answer, then q ends the game.
            self.assertIn(b"Not Implemented", term.stream(start))
            self.assertIn(b"GAME OVER", term.stream(start))

    def test_ctrl_d_ends_the_game_on_a_row_of_its_own(self):
        t.require_tmux(self)
        with Terminal(t.BINARY) as term:
            t.to_menu(term)
            term.keys("C-d")
            status, view = term.wait_exit()
            self.assertEqual(status, 0)
            rows = [r.rstrip() for r in view.rows]
            at = rows.index("Sam>")
            self.assertTrue(rows[at + 1].startswith("┌───"), rows[at: at + 3])

    def test_a_paste_of_escape_sequences_changes_nothing_on_screen(self):
        t.require_tmux(self)
        with Terminal(t.BINARY) as term:
            since = t.to_name(term)
            before = term.view()
            paste(term, b"A\x1b[2JB\x1b[HC")
            after = shown(term, ["A^[[2JB^[[HC"], (0, len(s.NAME_PROMPT) + 12))
            self.assertEqual(after.rows[: after.y], before.rows[: before.y])
            term.keys("Enter")
            t.check_headquarters(self, term.wait_prompt(s.MENU, since), "ABC")

    def test_a_pasted_script_answers_prompt_after_prompt(self):
        t.require_tmux(self)
        with Terminal(t.BINARY) as term:
            term.wait_prompt(s.PAUSE)
            paste(term, b"\nSam\r\nh\n")
            term.wait_for("the streets", lambda v: "homeless people" in v.text())

    def test_after_a_stop_and_fg_the_prompt_and_line_are_drawn_again(self):
        t.require_tmux(self)
        # A shell with job control runs the game, and brings it back with fg once it stops.
        shell = ["bash", "--norc", "--noprofile", "-i", "-c", '"$0"; fg']
        for where, shown_line in (("menu", "Sam>ab"), ("pause", "ab")):
            with self.subTest(where), Terminal(t.BINARY, under=shell) as term:
                if where == "menu":
                    t.to_menu(term)
                else:
                    term.wait_prompt(s.PAUSE)
                term.keys("-l", "ab")
                term.wait_for("the keys typed", lambda v: v.rows[v.y].rstrip() == shown_line)
                start = len(term.stream())
                term.keys("C-z")
                term.wait_for("the line drawn again after the shell's words",
                              lambda v: b"Stopped" in term.stream(start)
                              and v.rows[v.y].rstrip() == shown_line
                              and v.y > 0 and v.rows[v.y - 1].strip() != "")
                term.keys("BSpace", "Enter")
                if where == "menu":
                    term.wait_for("the menu again", lambda v: v.rows[v.y].rstrip() == "Sam>")

    def test_a_line_taller_than_the_window_shows_what_is_typed_after_home(self):
        t.require_tmux(self)
        with Terminal(t.BINARY) as term:
            t.to_menu(term)
            term.tmux("resize-window", "-t", "game", "-y", "10")
            term.wait_for("a window of 10 rows", lambda v: len(v.rows) == 10)
            line = "".join(chr(ord("a") + i % 26) for i in range(3000))
            paste(term, line.encode())
            text = "Sam>" + line
            t.editing(term, text[len(text) // WIDTH * WIDTH:], len(text) % WIDTH)
            term.keys("Home")
            term.keys("-l", ">>>")
            view = t.editing(term, ("Sam>>>>" + line)[:WIDTH], 7)
            self.assertEqual(view.y, 0)
            # Nothing of the line was left in the scrollback: its prompt is there once, at the
            # top of the window.
            history = term.tmux("capture-pane", "-p", "-S", "-", "-t", "game")
            self.assertEqual(history.count("Sam>"), 1, history[-2000:])

    def test_a_long_line_is_drawn_again_for_a_narrower_and_a_wider_window(self):
        t.require_tmux(self)
        with Terminal(t.BINARY) as term:
            t.to_menu(term)
            line = "".join(chr(ord("a") + i % 26) for i in range(200))
            term.keys("-l", line)
            t.editing(term, line[116:], 84)  # "Sam>" and 116 cells on the first row
            for width in (100, 70, 130):
                term.tmux("resize-window", "-t", "game", "-x", str(width))
                term.keys("Home")
                term.keys("-l", "X")
                line = "X" + line
                text = "Sam>" + line
                rows = [text[i: i + width] for i in range(0, len(text), width)]

                def drawn(view, rows=rows):
                    got = [r.rstrip() for r in view.rows]
                    for y in range(len(got) - len(rows) + 1):
                        if got[y: y + len(rows)] == rows:
                            return (view.y, view.x) == (y, 5) and not any(got[y + len(rows):])
                    return False
                term.wait_for(f"the line drawn at {width} cells", drawn)
            since = term.written()
            term.keys("Enter")
            term.wait_prompt(s.MENU, since)


if __name__ == "__main__":
    t.BINARY = sys.argv.pop(1)
    unittest.main()
