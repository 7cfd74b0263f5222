"""The Windows build typed at in a console: wine's console on a tmux terminal.

Usage: test_windows_console.py WINE CONSOLE_AROUND_EXE BRASSVANE_EXE LINUX_BRASSVANE
       [unittest arguments]

The game runs under console_around.exe, which gives the console code pages and modes the
game would never choose and reports, once the game has ended, the console's state before and
after and the game's exit status. Every wait is on what the screen shows, with deadlines
long enough for wine to start in a fresh prefix on a loaded machine.

Keys the terminal cannot send (a lone surrogate, an emoji as the two keys a console gives
it) are put in the console's input by console_around.exe, which then keeps the game's output
in a file: its bytes must be those of the Linux build, LINUX_BRASSVANE, given the same lines
on a pipe.
"""

import os
import re
import stat
import subprocess
import sys
import tempfile
import unittest

from terminal import COLOUR_SWITCHES, Terminal

WINE_START_SECONDS = 180  # the first start of wine in a fresh prefix builds the prefix
STEP_SECONDS = 60

# The code of a process ended by Ctrl-C or Ctrl-Break, as the system's own handler ends it.
STATUS_CONTROL_C_EXIT = 0xC000013A

# The console is read this many UTF-16 units at a time (windows_console.cpp): a name one
# unit shorter puts a high surrogate last in one read and what follows it in the next.
CONSOLE_READ_UNITS = 4096
FILL = "a" * (CONSOLE_READ_UNITS - 1)
CTRL_Z = "\x1a"


def name_then_quit(keys, lines=None):
    """The keys for the title's pause, a name, Q and the game-over pause, and the lines that
    mean the same on Linux (`lines`: the name there, when not the same characters)."""
    return f"\r{keys}\rq\r\r", f"\n{keys if lines is None else lines}\nq\n\n"


# Keys pressed in the console, one for each UTF-16 unit ("\r" is Enter), and the Linux lines.
KEYS_AND_LINES = [
    ("an emoji, a surrogate pair", *name_then_quit("Sam \U0001F600 東京")),
    # A surrogate without its other half is a character the console cannot hand over whole.
    ("lone surrogates", *name_then_quit("a\ud83dx\ude00b\ud83d", "a\ufffdx\ufffdb\ufffd")),
    ("an emoji split between two reads", *name_then_quit(FILL + "\U0001F600")),
    ("a lone high surrogate at a read's end", *name_then_quit(FILL + "\ud83dx", FILL + "\ufffdx")),
    # Ends the input only at a line's start, not at a read's.
    ("Ctrl-Z within a line, first in a read, is a character",
     *name_then_quit(f"{FILL}a{CTRL_Z}b")),
    # The keys after it are never read: the input has ended.
    ("Ctrl-Z then Enter at a line's start ends the input", f"\r{CTRL_Z}\rSam\rq\r\r", "\n"),
]


class ConsoleGame:
    def __init__(self, test, keys=None):
        """`keys`: pressed in the console before the game starts, and the game's output
        kept (`output()`)."""
        self.test = test
        self.dir = tempfile.mkdtemp(prefix="brassvane-console-")
        self.run = os.path.join(self.dir, "run")
        fed = ""
        if keys is not None:
            self.keys_path = os.path.join(self.dir, "keys")
            self.output_path = os.path.join(self.dir, "output")
            with open(self.keys_path, "wb") as f:
                f.write(keys.encode("utf-16-le", "surrogatepass"))
            fed = f" '{self.keys_path}' '{self.output_path}'"
        with open(self.run, "w") as f:
            f.write(f"#!/bin/sh\nexec '{WINE}' '{AROUND}' '{GAME}'{fed}\n")
        os.chmod(self.run, stat.S_IRWXU)
        self.term = Terminal(self.run)

    def __enter__(self):
        self.term.__enter__()
        return self

    def __exit__(self, *exc):
        self.term.close()
        for name in os.listdir(self.dir):
            os.remove(os.path.join(self.dir, name))
        os.rmdir(self.dir)

    def output(self):
        with open(self.output_path, "rb") as f:
            return f.read()

    def wait(self, what, pattern, timeout=STEP_SECONDS):
        return self.term.wait_for(what, lambda v: re.search(pattern, v.text()), timeout)

    def to_name_prompt(self):
        self.wait("the title's pause", r"Mash the 'Enter' key!", WINE_START_SECONDS)
        self.term.type("")
        self.wait("the name prompt", r"Enter your damned name, Constable: *$")

    def report(self, timeout=STEP_SECONDS):
        """The console's state before and after the game, and the game's exit status."""
        # The closing word: a report caught while it is drawn would cut the status short.
        report = r"AROUND before=(\S+) after=(\S+) status=([0-9a-f]+) END"
        view = self.wait("the report", report, timeout)
        found = re.search(report, view.text())
        return found.group(1), found.group(2), int(found.group(3), 16), view.text()


class WindowsConsole(unittest.TestCase):
    def test_a_typed_name_keeps_every_character(self):
        with ConsoleGame(self) as game:
            game.to_name_prompt()
            game.term.type("東京 Sam")
            view = game.wait("the main menu", r"Your choice,\s*\n.*東京 Sam>")
            self.assertRegex(view.text(), r"│東京 Sam *(│|\n)", "the stats box lost the name")
            game.term.type("q")
            game.wait("the game-over pause", r"The game will exit now")
            game.term.type("")
            before, after, status, text = game.report()
            self.assertEqual(status, 0, text)
            self.assertEqual(after, before, "the console was not put back after a normal end")

    def test_ctrl_c_ends_the_game_with_the_console_put_back(self):
        with ConsoleGame(self) as game:
            game.to_name_prompt()
            game.term.type("Sam")
            game.wait("the main menu", r"Your choice,\s*\n.*Sam>")
            game.term.keys("C-c")
            before, after, status, text = game.report()
            self.assertEqual(status, STATUS_CONTROL_C_EXIT, text)
            self.assertEqual(after, before, "the console was not put back after Ctrl-C")
            self.assertNotIn("The game will exit now", text, "Ctrl-C read as the end of input")

    def test_keys_give_the_linux_builds_bytes(self):
        env = {k: v for k, v in os.environ.items() if k not in COLOUR_SWITCHES}
        for what, keys, lines in KEYS_AND_LINES:
            with self.subTest(what):
                want = subprocess.run([LINUX_GAME], input=lines.encode(), env=env,
                                      capture_output=True, timeout=STEP_SECONDS).stdout
                with ConsoleGame(self, keys) as game:
                    # Nothing waited for wine to start before: the whole game is in the keys.
                    before, after, status, text = game.report(WINE_START_SECONDS)
                    self.assertEqual(status, 0, text)
                    self.assertEqual(after, before, "the console was not put back")
                    got = game.output()
                self.assertIn(b"The game will exit now", want)
                if got != want:
                    self.fail(first_difference(got, want))


def first_difference(got, want):
    at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
    start = max(0, at - 80)
    return (f"the console's game wrote {len(got)} bytes, the Linux build {len(want)}; first "
            f"difference at byte {at}:\n console: {got[start:at + 80]!r}\n Linux:   "
            f"{want[start:at + 80]!r}")


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    WINE, AROUND, GAME, LINUX_GAME = (os.path.abspath(p) for p in sys.argv[1:5])
    unittest.main(argv=[sys.argv[0], *sys.argv[5:]])
