"""The Windows build typed at in a console: wine's console on a tmux terminal.

Usage: test_windows_console.py WINE CONSOLE_AROUND_EXE BRASSVANE_EXE [unittest arguments]

The game runs under console_around.exe, which gives the console code pages and modes the
game would never choose and reports, once the game has ended, the console's state before and
after and the game's exit status. Every wait is on what the screen shows, with deadlines
long enough for wine to start in a fresh prefix on a loaded machine.
"""

import os
import re
import stat
import sys
import tempfile
import unittest

from terminal import Terminal

WINE_START_SECONDS = 180  # the first start of wine in a fresh prefix builds the prefix
STEP_SECONDS = 60

# The code of a process ended by Ctrl-C or Ctrl-Break, as the system's own handler ends it.
STATUS_CONTROL_C_EXIT = 0xC000013A


class ConsoleGame:
    def __init__(self, test):
        self.test = test
        self.dir = tempfile.mkdtemp(prefix="brassvane-console-")
        self.run = os.path.join(self.dir, "run")
        with open(self.run, "w") as f:
            f.write(f"#!/bin/sh\nexec '{WINE}' '{AROUND}' '{GAME}'\n")
        os.chmod(self.run, stat.S_IRWXU)
        self.term = Terminal(self.run)

    def __enter__(self):
        self.term.__enter__()
        return self

    def __exit__(self, *exc):
        self.term.close()
        os.remove(self.run)
        os.rmdir(self.dir)

    def wait(self, what, pattern, timeout=STEP_SECONDS):
        return self.term.wait_for(what, lambda v: re.search(pattern, v.text()), timeout)

    def to_name_prompt(self):
        self.wait("the title's pause", r"Mash the 'Enter' key!", WINE_START_SECONDS)
        self.term.type("")
        self.wait("the name prompt", r"Enter your damned name, Constable: *$")

    def report(self):
        """The console's state before and after the game, and the game's exit status."""
        view = self.wait("the report", r"AROUND before=\S+ after=\S+ status=[0-9a-f]+")
        found = re.search(r"AROUND before=(\S+) after=(\S+) status=([0-9a-f]+)", view.text())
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


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    WINE, AROUND, GAME = (os.path.abspath(p) for p in sys.argv[1:4])
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]])
