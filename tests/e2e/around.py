"""Runs the game in the terminal it is started in, and notes that terminal's settings
(`stty -g`) before and after the game, and how the game ended.

Usage: around.py REPORT COMMAND... REPORT gets a JSON object once the game has ended;
before that, the line AFTER is written to the terminal, in whatever colour the game left on.
"""

import json
import os
import resource
import signal
import subprocess
import sys


def settings():
    return subprocess.run(["stty", "-g"], capture_output=True, text=True, check=True).stdout.strip()


def main():
    report, command = sys.argv[1], sys.argv[2:]
    # Ctrl-C and Ctrl-\ reach the whole foreground group: they are for the game; this one
    # stays to look. (A handler, not SIG_IGN, so that the game starts with the default.)
    for sig in (signal.SIGINT, signal.SIGQUIT):
        signal.signal(sig, lambda *_: None)
    # Ctrl-\ ends the game with a core dump by default: none is written, anywhere.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    before = settings()
    status = subprocess.call(command)
    after = settings()
    sys.stdout.write("AFTER\n")
    sys.stdout.flush()
    with open(report + ".part", "w") as f:
        json.dump({"before": before, "after": after, "status": status}, f)
    os.rename(report + ".part", report)


if __name__ == "__main__":
    main()
