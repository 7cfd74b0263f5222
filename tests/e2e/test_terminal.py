"""The built program in a real terminal: what a player sees and types.

Usage: test_terminal.py BINARY [unittest arguments]
"""

import sys

sys.dont_write_bytecode = True

import os  # noqa: E402
import re  # noqa: E402
import select  # noqa: E402
import shutil  # noqa: E402
import signal  # noqa: E402
import subprocess  # noqa: E402
import tempfile  # noqa: E402
import time  # noqa: E402
import unittest  # noqa: E402

import player as p  # noqa: E402
import screens as s  # noqa: E402
from terminal import WIDTH, Terminal, TerminalGame, rgb_of  # noqa: E402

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


def to_name(term, pause=""):
    """Brings the game to the name prompt, answering the pause before it with `pause`;
    returns how much it has written by then, for the waits on what the name brings."""
    term.wait_prompt(s.PAUSE)
    term.answer(pause, s.NAME)
    return term.written()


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
                check_headquarters(self, to_menu(term, name), name)


def check_headquarters(test, view, name):
    """`view` is the first headquarters screen of a player named `name`, every frame closed
    on its column, and the cursor after the prompt."""
    expected = headquarters(name)
    rows = [r.rstrip() for r in view.rows]
    test.assertEqual(rows[: len(expected)], expected)
    test.assertEqual(rows[len(expected) :], [""] * (60 - len(expected)))
    test.assertEqual((view.x, view.y), (s.cells(name) + 1, len(expected) - 1))

    stats_right = 19 + max(25, s.cells(name)) + 2 - 1
    for y, row in enumerate(view.rows[:17]):
        at = columns(row)
        frame = [at[i] for i, ch in enumerate(row) if ch in "┌┐└┘│"]
        if y < 3:
            test.assertEqual(frame, [0, 76], f"title row {y}")
        elif y < 15:
            test.assertEqual(frame, [0, 18, 19, stats_right], f"boxes row {y}")
        else:
            test.assertEqual(frame, [19, stats_right], f"stats row {y}")


def editing(term, line, x):
    """Waits until the cursor's row reads `line` with the cursor at cell `x`: the editor has
    taken every key sent."""
    return term.wait_for(f"the line {line!r} with the cursor at {x}",
                         lambda v: v.rows[v.y].rstrip() == line.rstrip() and v.x == x)


class LineEditing(unittest.TestCase):
    """At a terminal every prompt edits like a shell's, and the screen around the line stays
    as the game wrote it."""

    def test_name_edited_with_the_arrows(self):
        require_tmux(self)
        with Terminal(BINARY) as term:
            since = to_name(term)
            term.keys("-l", "Samuel")
            term.keys("Left", "Left", "X")
            editing(term, s.NAME_PROMPT + "SamuXel", len(s.NAME_PROMPT) + 5)
            term.keys("Enter")
            check_headquarters(self, term.wait_prompt(s.MENU, since), "SamuXel")

    # (what, keys after the text "Sam Spade" is typed (a string: typed as it is), the line
    # then, the cursor's cell in it)
    KEYS = [
        ("Ctrl-W erases the word before the cursor", ["C-w"], "Sam ", 4),
        ("Ctrl-U erases the line before the cursor", ["Left", "Left", "C-u"], "de", 0),
        ("Ctrl-A and Ctrl-K erase the line", ["C-a", "C-k"], "", 0),
        ("Ctrl-A and Ctrl-E move to its ends", ["C-a", "<", "C-e", ">"], "<Sam Spade>", 11),
        ("Home and Delete", ["Home", "Delete"], "am Spade", 0),
        ("End after Left", ["Left", "Left", "End", "!"], "Sam Spade!", 10),
        ("Right after Left", ["Left", "Left", "Right", "BSpace"], "Sam Spae", 7),
    ]

    def test_keys_move_and_erase_within_the_line(self):
        require_tmux(self)
        for what, keys, line, x in self.KEYS:
            with self.subTest(what), Terminal(BINARY) as term:
                to_menu(term)
                term.keys("-l", "Sam Spade")
                for key in keys:
                    term.keys(*(["-l", key] if key in "<>!" else [key]))
                editing(term, "Sam>" + line, 4 + x)

    def test_backspace_erases_a_wide_character_whole(self):
        require_tmux(self)
        with Terminal(BINARY) as term:
            since = to_name(term)
            term.keys("-l", "Sam東京")
            term.keys("BSpace")
            editing(term, s.NAME_PROMPT + "Sam東", len(s.NAME_PROMPT) + 5)
            term.keys("-l", "X")
            term.keys("Enter")
            check_headquarters(self, term.wait_prompt(s.MENU, since), "Sam東X")

    def test_up_calls_back_an_earlier_answer_and_plays_it(self):
        require_tmux(self)
        with Terminal(BINARY) as term:
            to_menu(term)
            term.answer("p", s.PROPERTY)
            term.answer("r", s.MENU)
            since = term.written()
            term.keys("Up", "Up")
            editing(term, "Sam>p", 5)
            term.keys("Enter")
            term.wait_prompt(s.PROPERTY, since)

    def test_line_typed_ahead_answers_two_prompts(self):
        require_tmux(self)
        with Terminal(BINARY) as term:
            to_menu(term)
            start = len(term.stream())
            term.answer("h r", s.MENU)
            self.assertIn(b"homeless people", term.stream(start), "the streets were not shown")

    def test_an_answer_typed_ahead_is_shown_after_its_prompt(self):
        """`x y` at the menu answers two prompts: the second shows its `y` as if typed there,
        and the screen after it starts on a row of its own, its frame in the first column."""
        require_tmux(self)
        with Terminal(BINARY) as term:
            to_menu(term)
            view = term.answer("x y", s.MENU)
            rows = [r.rstrip() for r in view.rows]
            self.assertIn("Sam>y", rows)
            self.assertEqual(rows[rows.index("Sam>y") + 1], "┌" + "─" * 75 + "┐")

    def test_a_prompt_after_output_too_long_to_hold_is_never_written_over(self):
        """A name longer than the output holds back (a read keeps 64 KiB of it) makes the
        menu's prompt a row the terminal has mostly shown before the editor starts: the
        editor takes it up where it ends."""
        require_tmux(self)
        with Terminal(BINARY) as term:
            since = to_name(term)
            kept = 64 << 10  # what the read keeps of the name
            path = os.path.join(term.dir, "name")
            with open(path, "w") as f:
                f.write("n" * 65_600)
            term.tmux("load-buffer", "-b", "name", path, ";",
                      "paste-buffer", "-p", "-d", "-b", "name", "-t", "game")
            term.keys("Enter")
            # The prompt's last row: what is left of the name and its ">" past the whole rows.
            last = "n" * (kept % WIDTH) + ">"
            term.wait_for("the menu's prompt", lambda v: (term.written() or 0) > since
                          and v.rows[v.y].rstrip() == last and v.x == len(last)
                          and term.reading())
            term.keys("-l", "abc")
            term.keys("Left")
            view = editing(term, last + "abc", len(last) + 2)
            self.assertEqual(view.rows[view.y - 1], "n" * WIDTH, "the prompt's row above")
            term.keys("C-e", "C-u")
            editing(term, last, len(last))


class BetweenPrompts(unittest.TestCase):
    """From the first prompt to the game's end the terminal keeps its mode for keys, so keys
    typed while the game writes are echoed by nobody: the next prompt's editor takes them
    and shows them as it shows what is typed at it."""

    def test_keys_typed_while_the_game_writes_never_reach_the_screen_raw(self):
        # The game writes into a pseudo-terminal of the test's own, which reads it only as far
        # as the test chooses: sixty answers on one line make sixty headquarters screens, far
        # more than the terminal holds unread, so the game is held in a write between two
        # prompts. (A terminal that reads at once cannot hold it there: Ctrl-S stops the
        # game in the editor's own drawing.)
        game = HeldGame(BINARY)
        try:
            game.answers_at_the_menu(b"Sam")
            game.wait("the game held in a write", lambda: blocked_in_write(game.process.pid))
            # A bidi override and a C1 control sequence introducer with the rest of a
            # sequence: raw, the first would turn the row around, the second act on the
            # terminal.
            game.send("\u202e\u009b31m".encode())
            game.read_until(b"Sam\x1b[0m><U+202E>^[[31m")
        finally:
            game.kill()
        for raw in ("\u202e".encode(), "\u009b".encode()):
            at = game.stream.find(raw)
            self.assertEqual(at, -1, f"{raw!r} reached the terminal: {game.stream[at - 80:at + 20]!r}")


class NoFiles(unittest.TestCase):
    """With the editor at work the game still keeps no files and reads no configuration:
    no history file, no editor settings (~/.editrc or any other)."""

    def test_no_file_is_written_and_no_editor_settings_are_read(self):
        require_tmux(self)
        if shutil.which("strace") is None:
            self.fail("strace is not installed; `scripts/setup.sh test` installs it")
        with tempfile.TemporaryDirectory() as home:
            log = os.path.join(home, "trace")
            trace = ["env", f"HOME={home}", "strace", "-f", "-qq", "-e", "trace=%file",
                     "-o", log]
            with Terminal(BINARY, under=trace) as term:
                to_menu(term)
                term.answer("h", s.STREET)
                term.answer("r", s.MENU)
                term.answer("q", s.PAUSE)
                term.type("")
                term.wait_for("the game to end", lambda v: v.dead)
            with open(log) as f:
                calls = [line for line in f if '"' in line]
        self.assertTrue(any("brassvane" in c for c in calls), "the trace is empty")
        # The editor is the game's own and needs no terminal description: nothing in the home
        # directory is even looked at.
        looked_at = [c.split('"')[1] for c in calls]
        self.assertEqual([p for p in looked_at if "editrc" in p or "history" in p or
                          p.startswith(home)], [])
        writes = [c for c in calls if re.search(r"O_WRONLY|O_RDWR|O_CREAT|unlink|rename", c)]
        self.assertEqual(writes, [])


# At the menu, a line of two rows: "Sam>" and 116 q on the first, 34 on the second.
WRAPPED_LINE = "q" * 150


def on_wrapped_lines_first_row(term):
    """Types WRAPPED_LINE at the menu and takes the cursor back to the line's first row."""
    term.keys("-l", WRAPPED_LINE)
    editing(term, "q" * 34, 34)
    term.keys("Home", "Right")
    editing(term, "Sam>" + "q" * 116, 5)


class WaysOut(unittest.TestCase):
    """However the game ends, the terminal's settings are as they were before it, no colour
    is left switched on, and what follows starts on a row of its own below the line being
    edited, from wherever in the line the cursor was."""

    # (way, what ends the game at the menu, exit status as around.py notes it)
    WAYS = [
        ("Q", lambda term: (term.answer("q", s.PAUSE), term.type("")), 0),
        ("Ctrl-D", lambda term: term.keys("C-d"), 0),
        ("Ctrl-C", lambda term: term.keys("C-c"), -signal.SIGINT),
        ("Ctrl-\\", lambda term: term.keys("C-\\"), -signal.SIGQUIT),
        ("SIGTERM", lambda term: os.kill(term.pid, signal.SIGTERM), -signal.SIGTERM),
        ("SIGHUP", lambda term: os.kill(term.pid, signal.SIGHUP), -signal.SIGHUP),
        ("Ctrl-C on a wrapped line's first row",
         lambda term: (on_wrapped_lines_first_row(term), term.keys("C-c")), -signal.SIGINT),
        ("SIGTERM on a wrapped line's first row",
         lambda term: (on_wrapped_lines_first_row(term), os.kill(term.pid, signal.SIGTERM)),
         -signal.SIGTERM),
    ]

    def check_left_as_found(self, term):
        report = term.report()
        self.assertEqual(report["after"], report["before"])
        term.wait_for("the line after the game", lambda v: "AFTER" in v.text())
        # stty does not show bracketed paste, a mode of the terminal the game switched on
        # through its output: the last switch the game wrote must have been the one off.
        stream = term.wait_stream("the line after the game", b"AFTER")
        switches = re.findall(rb"\x1b\[\?2004[hl]", stream[:stream.index(b"AFTER")])
        self.assertTrue(switches, "the editor never switched bracketed paste on")
        self.assertEqual(switches[-1], b"\x1b[?2004l", "bracketed paste left on")
        # One capture for text and colours: the screen may scroll as the pane ends.
        rows = term.colours()
        at = next(y for y, row in enumerate(rows) if "AFTER" in "".join(ch for ch, _, _ in row))
        row = rows[at]
        self.assertEqual("".join(ch for ch, _, _ in row).rstrip(), "AFTER",
                         "the next line on a row of its own")
        self.assertEqual(row[:5], [(ch, None, None) for ch in "AFTER"])
        above = "".join(ch for ch, _, _ in rows[at - 1]).rstrip()
        if above.startswith("q"):
            self.assertEqual(above, "q" * 34, "the whole wrapped line above it")
        return report

    def test_stopped_on_a_wrapped_lines_first_row_the_shell_writes_below_the_line(self):
        require_tmux(self)
        # A shell with job control runs the game, and goes on once it stops.
        shell = ["bash", "--norc", "--noprofile", "-i", "-c", '"$0"; echo AFTER']
        with Terminal(BINARY, under=shell) as term:
            to_menu(term)
            on_wrapped_lines_first_row(term)
            term.keys("C-z")
            view = term.wait_for("the shell going on", lambda v: "AFTER" in v.text())
            rows = [r.rstrip() for r in view.rows]
            at = rows.index("Sam>" + "q" * 116)
            self.assertEqual(rows[at + 1], "q" * 34)
            # The shell's report in the first column below the line (bash puts an empty row
            # before it).
            after = next(r for r in rows[at + 2:] if r)
            self.assertTrue(after.startswith("[1]+  Stopped"), rows[at: at + 4])

    def test_stopped_continued_and_quit_leaves_the_terminal_as_found(self):
        """Ctrl-Z gives the shell the terminal as the game found it, `fg` takes the game's
        mode again, and Q then leaves it as found."""
        require_tmux(self)
        with tempfile.TemporaryDirectory() as folder:
            stopped = os.path.join(folder, "stopped")
            # A shell with job control runs the game, notes the settings once it has stopped,
            # and continues it.
            shell = ["bash", "--norc", "--noprofile", "-i", "-c", f'"$0"; stty -g >{stopped}; fg']
            with Terminal(BINARY, around=True, under=shell) as term:
                to_menu(term)
                term.keys("C-z")
                deadline = time.monotonic() + p.WAIT_SECONDS
                while not (os.path.exists(stopped) and os.path.getsize(stopped) > 0):
                    self.assertLess(time.monotonic(), deadline, "the shell never got the terminal")
                    time.sleep(0.01)
                term.wait_for("the game going on", lambda v: term.reading())
                term.answer("q", s.PAUSE)
                term.type("")
                report = self.check_left_as_found(term)
                with open(stopped) as f:
                    self.assertEqual(f.read().strip(), report["before"], "the shell's terminal")
        self.assertEqual(report["status"], 0)

    def test_each_way_out_leaves_the_terminal_as_found(self):
        require_tmux(self)
        for way, end, status in self.WAYS:
            with self.subTest(way=way), Terminal(BINARY, around=True) as term:
                to_menu(term)
                end(term)
                self.assertEqual(self.check_left_as_found(term)["status"], status)

    def test_interrupted_in_a_coloured_line_leaves_no_colour_on(self):
        # The game writes into a pseudo-terminal of the test's own, which reads it only as far
        # as the test chooses: the game is held in its write at a place the test knows from
        # the byte count the game has had accepted, stopped there, and only then ended.
        game = HeldGame(BINARY)
        try:
            # A name of a thousand cells makes each line of the stats sheet one long coloured
            # run; sixty unknown answers draw sixty headquarters screens, more than the
            # terminal holds unread.
            game.answers_at_the_menu(b"S" * 1000)
            # Held until the cut falls inside a coloured run: each turn lets the game go on by
            # a fixed count of bytes, a place a frame's few bytes cannot fill.
            for _ in range(20):
                cut = game.hold()
                if inside_coloured_run(cut):
                    break
                game.release(333)
            self.assertTrue(inside_coloured_run(cut), "held only outside coloured runs")
            status, rest = game.end_by(signal.SIGTERM)
        finally:
            game.kill()
        self.assertEqual(status, -signal.SIGTERM)
        self.assertEqual(rest, b"\x1b[0m", "the reset, and nothing else, after the cut")
        self.assertEqual(game.settings_after, game.settings_before)

    def test_signal_ends_the_game_with_the_output_stopped(self):
        """Ctrl-S stops the terminal's output; a termination signal still ends the game, whose
        reset then waits a moment for the output and goes without it."""
        require_tmux(self)
        with Terminal(BINARY, around=True) as term:
            to_menu(term)
            term.keys("C-s")
            term.type("hit hit hit")
            # The game is held in a write to the stopped terminal: a known place, not a time.
            term.wait_for("the game held in a write", lambda v: blocked_in_write(term.pid))
            os.kill(term.pid, signal.SIGTERM)
            # The deadline only bounds a game that would otherwise wait for Ctrl-Q.
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline and os.path.exists(f"/proc/{term.pid}/stat") \
                    and term.exit_status(term.view()) is None:
                time.sleep(0.05)
            gone = term.exit_status(term.view()) is not None or not os.path.exists(
                f"/proc/{term.pid}/stat")
            self.assertTrue(gone, f"the game {term.state()}")
            term.keys("C-q")


def blocked_in_write(pid):
    """Whether the process sleeps inside write(2): the first field of its syscall file."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            return f.read().split()[0] == str(WRITE_SYSCALL)
    except (OSError, IndexError):
        return False


WRITE_SYSCALL = 1  # x86-64


def inside_coloured_run(stream):
    """Whether the last colour sequence of `stream` switches a colour on, and the stream does
    not end inside a sequence."""
    colours = re.findall(rb"\x1b\[[0-9;]*m", stream)
    if not colours or colours[-1] == b"\x1b[0m":
        return False
    return b"\x1b" not in stream[stream.rfind(colours[-1]) + len(colours[-1]):]


class HeldGame:
    """The game on a pseudo-terminal whose other end this test reads only as far as it
    chooses, with the terminal's output processing off so that every byte read is a byte the
    game wrote."""

    def __init__(self, binary):
        import pty
        import termios
        self.termios = termios
        self.master, slave = pty.openpty()
        attrs = termios.tcgetattr(slave)
        attrs[1] &= ~termios.OPOST
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        self.settings_before = termios.tcgetattr(slave)
        self.slave = slave
        env = {k: v for k, v in os.environ.items()
               if k not in ("NO_COLOR", "CLICOLOR", "CLICOLOR_FORCE", "COLORTERM")}
        env.update(TERM="xterm-256color", LC_ALL="C.UTF-8")
        self.process = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=slave,
                                        env=env, start_new_session=True)
        self.stream = b""
        self.settings_after = None

    def wait(self, what, condition, timeout=p.WAIT_SECONDS):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"waited in vain for {what}")
            time.sleep(0.02)

    def read_some(self, limit=1 << 16, timeout=0.05):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return b""
        try:
            data = os.read(self.master, limit)
        except OSError:  # the game has gone and the terminal with it
            return b""
        self.stream += data
        return data

    def read_until(self, marker):
        deadline = time.monotonic() + p.WAIT_SECONDS
        while marker not in self.stream:
            if time.monotonic() > deadline:
                raise AssertionError(f"no {marker!r} in {self.stream[-200:]!r}")
            self.read_some()

    def drain(self):
        """Reads all the terminal holds. Only for a game that cannot write meanwhile: stopped
        or ended. A look that finds nothing is final then, since the terminal hands on every
        byte already written before it says that nothing is there to read."""
        while self.read_some(timeout=0):
            pass

    def send(self, data):
        os.write(self.master, data)

    def answers_at_the_menu(self, name):
        """Past the title, `name` given, and sixty unknown answers typed on one line at the
        menu's prompt: sixty headquarters screens, more than the terminal holds unread."""
        self.read_until(b"Mash")
        self.send(b"\r")
        self.read_until(b"name")
        self.send(name + b"\r")
        self.read_until(name[-1:] + b"\x1b[0m>")
        self.send(b" ".join([b"hit"] * 60) + b"\r")

    def state(self):
        with open(f"/proc/{self.process.pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]

    def hold(self):
        """Waits until the game is held in a write to the full terminal, stops it there, and
        reads exactly what it has written: the stream up to the cut. The count is of what
        reached the terminal, not of what the process wrote anywhere (a sanitizer's runtime
        writes to pipes of its own)."""
        self.wait("the game held in a write", lambda: blocked_in_write(self.process.pid))
        os.kill(self.process.pid, signal.SIGSTOP)
        self.wait("the game stopped", lambda: self.state() == "T")
        # Stopped, the write it was in has returned what it wrote, and it writes no more.
        self.drain()
        return self.stream

    def release(self, count):
        """Lets the game go on until `count` more bytes have been read."""
        target = len(self.stream) + count
        os.kill(self.process.pid, signal.SIGCONT)
        deadline = time.monotonic() + p.WAIT_SECONDS
        while len(self.stream) < target:
            if time.monotonic() > deadline:
                raise AssertionError(f"the game wrote no {count} bytes more")
            self.read_some(limit=target - len(self.stream))

    def end_by(self, sig):
        """Ends the stopped game by `sig`; its status and everything it wrote after the cut."""
        cut = len(self.stream)
        os.kill(self.process.pid, sig)
        os.kill(self.process.pid, signal.SIGCONT)
        deadline = time.monotonic() + p.WAIT_SECONDS
        while self.process.poll() is None and time.monotonic() < deadline:
            self.read_some()
        status = self.process.wait(timeout=1)
        self.settings_after = self.termios.tcgetattr(self.slave)
        self.drain()
        return status, self.stream[cut:]

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass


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
