"""The built program in a real terminal: a tmux server of the test's own, 120 x 60 cells.

The server runs as a child of the test (and dies with it, whatever ends the test) on a socket
in a fresh directory; the game is typed at with send-keys and read with capture-pane. Every
wait polls what is on screen and is bounded in time.
"""

import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass

import screens as s
from player import WAIT_SECONDS, GameEnded, tail

WIDTH, HEIGHT = 120, 60
POLL_SECONDS = 0.01
COLOUR_SWITCHES = ("NO_COLOR", "CLICOLOR", "CLICOLOR_FORCE", "COLORTERM")


def _die_with_parent():
    # PR_SET_PDEATHSIG: the server must not outlive a test that is killed outright.
    ctypes.CDLL(None).prctl(1, signal.SIGKILL)


@dataclass
class View(s.ScreenText):
    rows: list  # the screen's rows, trailing spaces kept
    x: int  # the cursor, in cells
    y: int
    dead: bool  # the game has ended
    status: str


class Terminal:
    count = 0

    def __init__(self, binary, colour=None, around=False, under=()):
        """`colour`: the colour switches the game sees; by default TERM=xterm-256color and
        COLORTERM=truecolor, and none of the others. `around`: the game runs under
        around.py, and `report()` tells the terminal's settings before and after it.
        `under`: a command that runs the game (strace and its options, say)."""
        self.binary = binary
        self.around = around
        self.under = list(under)
        self.colour = {"COLORTERM": "truecolor"} if colour is None else colour
        self.dir = tempfile.mkdtemp(prefix="brassvane-e2e-")
        Terminal.count += 1
        self.socket = f"e2e-{os.getpid()}-{Terminal.count}"
        self.stream_path = os.path.join(self.dir, "stream")
        self.env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE")}
        self.env.update(TMUX_TMPDIR=self.dir, LC_ALL="C.UTF-8")
        self.server = None

    def tmux(self, *args, check=True):
        result = subprocess.run(
            ["tmux", "-u", "-L", self.socket, *args],
            env=self.env, capture_output=True, timeout=WAIT_SECONDS,
        )
        if check and result.returncode != 0:
            raise AssertionError(f"tmux {' '.join(args)}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("utf-8", "replace")

    def __enter__(self):
        self.server = subprocess.Popen(
            ["tmux", "-u", "-L", self.socket, "-f", "/dev/null", "-D"],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent,
        )
        socket_path = os.path.join(self.dir, f"tmux-{os.getuid()}", self.socket)
        deadline = time.monotonic() + WAIT_SECONDS
        while not os.path.exists(socket_path):
            if time.monotonic() > deadline or self.server.poll() is not None:
                raise AssertionError("the tmux server did not start")
            time.sleep(POLL_SECONDS)
        # A quiet pane first, so that the stream catches the game's very first byte.
        self.tmux("set-option", "-g", "remain-on-exit", "on", ";",
                  "new-session", "-d", "-s", "game", "-x", str(WIDTH), "-y", str(HEIGHT),
                  "sleep", "3600", ";",
                  "pipe-pane", "-O", "-t", "game", f"cat >> '{self.stream_path}'")
        unset = [a for k in COLOUR_SWITCHES for a in ("-u", k)]
        wanted = [f"{k}={v}" for k, v in self.colour.items()]
        command = [*self.under, self.binary]
        if self.around:
            self.report_path = os.path.join(self.dir, "report")
            around = os.path.join(os.path.dirname(os.path.abspath(__file__)), "around.py")
            command = [sys.executable, around, self.report_path, *command]
        self.tmux("respawn-pane", "-k", "-t", "game",
                  "env", *unset, "TERM=xterm-256color", *wanted, *command)
        self.pid = int(self.tmux("display-message", "-p", "-t", "game", "#{pane_pid}"))
        if self.around or self.under:
            self.pid = self._descendant(self.pid)
        if self.written() is None:
            raise AssertionError(f"/proc/{self.pid}/io cannot be read: the waits need it to tell "
                                 "the game's answer from the screen before it")
        return self

    def _descendant(self, pid):
        """The game's process among those `pid` has started (around.py runs stty first)."""
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            found, pids = None, [pid]
            while pids and found is None:
                parent = pids.pop()
                try:
                    with open(f"/proc/{parent}/task/{parent}/children") as f:
                        children = [int(c) for c in f.read().split()]
                except OSError:
                    children = []
                for child in children:
                    try:
                        if os.path.samefile(f"/proc/{child}/exe", self.binary):
                            found = child
                    except OSError:
                        pass
                pids += children
            if found is not None:
                return found
            if time.monotonic() > deadline:
                raise AssertionError("the game did not start")
            time.sleep(POLL_SECONDS)

    def report(self):
        """What around.py noted once the game ended: the settings before and after, and the
        game's exit status (negative: the signal that ended it)."""
        deadline = time.monotonic() + WAIT_SECONDS
        while not os.path.exists(self.report_path):
            if time.monotonic() > deadline:
                raise AssertionError(f"the game did not end (it {self.state()}); the screen "
                                     f"shows:\n{self.view().text()}")
            time.sleep(POLL_SECONDS)
        with open(self.report_path) as f:
            return json.load(f)

    def keys(self, *keys):
        """Presses keys by their tmux names (Left, BSpace, C-c...), without Enter."""
        self.tmux("send-keys", "-t", "game", *keys)

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.server is not None:
            self.tmux("kill-server", check=False)
            try:
                self.server.wait(WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
            self.server = None
        shutil.rmtree(self.dir, ignore_errors=True)

    # Looking and typing ---------------------------------------------------------------

    def view(self):
        out = self.tmux("capture-pane", "-p", "-N", "-t", "game", ";",
                        "display-message", "-p", "-t", "game",
                        "#{cursor_x} #{cursor_y} #{pane_dead} #{pane_dead_status}")
        lines = out.split("\n")[:-1]  # the window's rows (HEIGHT unless resized), the cursor
        x, y, dead, *status = lines[-1].split(" ")
        return View(lines[:-1], int(x), int(y), dead == "1", "".join(status))

    def colours(self):
        """Every cell of the screen as (character, foreground, background)."""
        return parse_cells(self.tmux("capture-pane", "-p", "-e", "-t", "game"))

    def type(self, text):
        if text:
            self.tmux("send-keys", "-t", "game", "-l", "--", text)
        self.tmux("send-keys", "-t", "game", "Enter")

    def wait_for(self, what, condition, timeout=WAIT_SECONDS):
        """Polls the screen until condition(view) holds; fails with the screen after `timeout`."""
        deadline = time.monotonic() + timeout
        while True:
            view = self.view()
            if condition(view):
                return view
            if time.monotonic() > deadline:
                raise AssertionError(f"waited {timeout} s for {what} (the game {self.state()}); "
                                     f"the screen shows:\n{view.text()}")
            time.sleep(POLL_SECONDS)

    def wait_prompt(self, kinds, since=None, timeout=WAIT_SECONDS):
        """Waits until the game sits at a prompt of one of `kinds`, shown up to the cursor,
        with nothing changing between two looks; `since`: only after the game has written
        more than that many bytes (so that the screen before an answer does not count)."""
        kinds = (kinds,) if isinstance(kinds, str) else tuple(kinds)
        last = [None]

        def at_prompt(view):
            steady, last[0] = last[0] == view, view
            if not steady or not self.reading():
                return False
            if since is not None and (self.written() or 0) <= since:
                return False
            screen = s.classify(view.upto_cursor())
            return screen is not None and screen.kind in kinds

        view = self.wait_for(f"a prompt of {kinds}", at_prompt, timeout)
        view.kind = s.classify(view.upto_cursor()).kind
        return view

    def answer(self, text, kinds, timeout=WAIT_SECONDS):
        """Types `text` and Enter and waits for the game's next prompt, one of `kinds`."""
        since = self.written()
        self.type(text)
        return self.wait_prompt(kinds, since, timeout)

    def wait_exit(self, timeout=WAIT_SECONDS):
        """The game's exit status once it has ended, and the screen it left: the game over's
        pause at its foot. The status can be known before tmux has drawn the last bytes (a
        zombie's status is read from the kernel), so the screen is waited for too."""
        status = [None]

        def ended(view):
            if status[0] is None:
                status[0] = self.exit_status(view)
            return status[0] is not None and _shows_the_last_pause(view)

        view = self.wait_for("the game to end on the game over's pause", ended, timeout)
        return status[0], view

    def exit_status(self, view):
        if view.dead and view.status != "":
            return int(view.status)
        # tmux may be slow to collect the ended game; the kernel keeps its status meanwhile.
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            return None
        if fields[0] != "Z" or self.written() is None:  # no access: its status reads as 0
            return None
        code = int(fields[49])
        return code >> 8 if code & 0x7F == 0 else -(code & 0x7F)

    def reading(self):
        """Whether the game sleeps (it only ever sleeps in a read)."""
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                return f.read().rsplit(")", 1)[1].split()[0] == "S"
        except OSError:
            return False

    def state(self):
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
            return f"is in state {state}, has written {self.written()} bytes"
        except OSError:
            return "has ended"

    def drawn(self):
        """Whether tmux has taken in every byte the game has written so far. tmux hands a
        pane's output to the pipe only after it has parsed it into the screen, and the pty
        sends each line feed as CR LF, so the stream holds the game's bytes plus one byte for
        each line feed once all of them are in the screen."""
        written = self.written()
        stream = self.stream()
        return written is not None and len(stream) - stream.count(b"\n") >= written

    def written(self):
        """Bytes the game has written so far."""
        try:
            with open(f"/proc/{self.pid}/io") as f:
                return int(next(l for l in f if l.startswith("wchar:")).split()[1])
        except (OSError, StopIteration):
            return None

    def wait_stream(self, what, marker, timeout=WAIT_SECONDS):
        """The stream once it holds `marker`: the pipe to it lags the screen."""
        deadline = time.monotonic() + timeout
        while marker not in (stream := self.stream()):
            if time.monotonic() > deadline:
                raise AssertionError(f"waited {timeout} s for {what} in the stream; it ends:\n"
                                     f"{stream[-400:]!r}")
            time.sleep(POLL_SECONDS)
        return stream

    def stream(self, start=0):
        with open(self.stream_path, "rb") as f:
            f.seek(start)
            return f.read()


def _shows_the_last_pause(view):
    """Whether the game over's "Mash the 'Enter' key!" box is the last thing on the screen,
    but for the line tmux adds below a pane whose program has ended."""
    rows = [r.rstrip() for r in view.rows if r.strip() and not r.startswith("Pane is dead")]
    return (len(rows) >= 3 and "Mash the 'Enter' key!" in rows[-2] and rows[-1].startswith("└")
            and "The game will exit now..." in view.text())


class TerminalGame:
    """The Player's view of a game in the terminal: it answers what the screen shows."""

    def __init__(self, terminal):
        self.term = terminal
        self.mark = 0  # where in the stream the last answer was typed
        self.written = -1

    def wait_screen(self, timeout=WAIT_SECONDS):
        deadline = time.monotonic() + timeout
        before = None
        while True:
            view = self.term.view()
            raw = self.term.stream(self.mark).decode("utf-8", "surrogateescape").replace("\r\n", "\n")
            status = self.term.exit_status(view)
            if status is not None:
                raise GameEnded(raw, status)
            shown = s.classify(view.upto_cursor())
            wrote = self.term.written()
            settled = (before == (view, len(raw), wrote) and self.term.reading()
                       and (wrote is None or wrote > self.written))
            if shown is not None and settled:
                streamed = s.classify(raw[-20000:])
                if streamed is not None and streamed.kind == shown.kind:
                    streamed.raw = raw
                    self.written = wrote if wrote is not None else -1
                    self.mark += len(self.term.stream(self.mark))
                    return streamed
            if time.monotonic() > deadline:
                raise AssertionError(f"no prompt within {timeout} s; the screen shows:\n{view.text()}"
                                     f"\nand the game last wrote:\n{tail(s.strip_escapes(raw))}")
            before = (view, len(raw), wrote)
            time.sleep(POLL_SECONDS)

    def send(self, data):
        self.term.type(data.rstrip(b"\n").decode("utf-8"))

    def close_input(self):
        self.term.tmux("send-keys", "-t", "game", "C-d")


# Colours as the terminal holds them -----------------------------------------------------

def _palette(index):
    """xterm's standard 256 colours, as (r, g, b)."""
    basic = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205),
             (0, 205, 205), (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0),
             (255, 255, 0), (92, 92, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
    if index < 16:
        return basic[index]
    if index < 232:
        levels = (0, 95, 135, 175, 215, 255)
        n = index - 16
        return levels[n // 36], levels[n // 6 % 6], levels[n % 6]
    grey = 8 + 10 * (index - 232)
    return grey, grey, grey


def parse_cells(captured):
    """Applies the SGR sequences of `capture-pane -e` to find each cell's colours.

    A colour is None (the terminal's own), ("rgb", r, g, b) or ("index", n)."""
    rows, fg, bg = [], None, None
    for line in captured.split("\n")[:HEIGHT]:
        row, i = [], 0
        while i < len(line):
            if line.startswith("\x1b[", i):
                end = line.index("m", i)
                fg, bg = _apply_sgr(line[i + 2 : end], fg, bg)
                i = end + 1
                continue
            row.append((line[i], fg, bg))
            if s.cells(line[i]) == 2:
                row.append(("", fg, bg))
            i += 1
        rows.append(row)
    return rows


def _apply_sgr(params, fg, bg):
    codes = [int(c) if c else 0 for c in params.split(";")]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            fg = bg = None
        elif c in (38, 48):
            if codes[i + 1] == 2:
                colour, i = ("rgb", *codes[i + 2 : i + 5]), i + 4
            else:
                colour, i = ("index", codes[i + 2]), i + 2
            if c == 38:
                fg = colour
            else:
                bg = colour
        elif c == 39:
            fg = None
        elif c == 49:
            bg = None
        elif 30 <= c <= 37 or 90 <= c <= 97:
            fg = ("index", c - 30 if c < 90 else c - 82)
        elif 40 <= c <= 47 or 100 <= c <= 107:
            bg = ("index", c - 40 if c < 100 else c - 92)
        i += 1
    return fg, bg


def rgb_of(colour):
    if colour is None:
        return None
    return tuple(colour[1:]) if colour[0] == "rgb" else _palette(colour[1])
