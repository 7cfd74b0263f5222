"""Runs the game in the terminal it is started in, and notes that terminal's settings
(`stty -g`) before and after the game, and how the game ended.

Usage: around.py REPORT BINARY [STTY-SETTING...]. The settings are made first (`-opost`
lets the game's output stop at any byte when the terminal stops reading, rather than at a
line end). REPORT gets a JSON object once the game has ended; before that, the line AFTER is
written to the terminal, in whatever colour the game left on.
"""

import json
import os
import signal
import subprocess
import sys


def settings():
    return subprocess.run(["stty", "-g"], capture_output=True, text=True, check=True).stdout.strip()


def main():
    report, binary, setting = sys.argv[1], sys.argv[2], sys.argv[3:]
    if setting:
        subprocess.run(["stty", *setting], check=True)
    # Ctrl-C reaches the whole foreground group: it is for the game; this one stays to look.
    # (A handler, not SIG_IGN, so that the game starts with the default.)
    signal.signal(signal.SIGINT, lambda *_: None)
    before = settings()
    status = subprocess.call([binary])
    after = settings()
    sys.stdout.write("AFTER\n")
    sys.stdout.flush()
    with open(report + ".part", "w") as f:
        json.dump({"before": before, "after": after, "status": status}, f)
    os.rename(report + ".part", report)


if __name__ == "__main__":
    main()
