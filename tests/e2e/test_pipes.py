"""The built program on pipes: whole games, and input that ends early, runs long or is not
UTF-8.

Usage: test_pipes.py BINARY [unittest arguments]

With BRASSVANE_UNDER_WINE=1 in the environment, BINARY is the Windows build run by wine, and
the peak memory test, which would measure wine, is skipped.
"""

import sys

sys.dont_write_bytecode = True

import contextlib  # noqa: E402
import errno  # noqa: E402
import functools  # noqa: E402
import os  # noqa: E402
import shlex  # noqa: E402
import subprocess  # noqa: E402
import tempfile  # noqa: E402
import time  # noqa: E402
import unittest  # noqa: E402

import player as p  # noqa: E402
import screens as s  # noqa: E402

BINARY = None
PAUSE_END = "┌" + "─" * 21 + "┐\n" + s.PAUSE_BOX + "\n└" + "─" * 21 + "┘\n"


def environment():
    """The environment without the colour switches: the game decides from the pipe alone."""
    return {k: v for k, v in os.environ.items()
            if k not in ("NO_COLOR", "CLICOLOR", "CLICOLOR_FORCE", "COLORTERM")}


class GameErrors:
    """What the games of the running test wrote on standard error, for its failure messages:
    a program that fails before it writes a byte, such as wine failing to start, says why
    only there."""

    def __init__(self):
        self.said = []  # per game: a file it writes, or the bytes it wrote

    def file(self):
        """A file for the standard error of a game about to start."""
        f = tempfile.TemporaryFile()
        self.said.append(f)
        return f

    def add(self, data):
        self.said.append(data or b"")

    def clear(self):
        for said in self.said:
            if not isinstance(said, bytes):
                said.close()
        self.said = []

    def report(self, since=0):
        texts = []
        for said in self.said[since:]:
            if not isinstance(said, bytes):
                said.seek(0)
                said = said.read()
            texts.append(said.decode("utf-8", "replace").rstrip("\n") or "(nothing)")
        if not texts:
            return "no game started"
        if len(texts) == 1:
            return "the game's standard error: " + texts[0]
        return "\n".join(f"game {i} of {len(texts)}, its standard error: {text}"
                         for i, text in enumerate(texts, 1))


ERRORS = GameErrors()


class PipeTest(unittest.TestCase):
    """A test whose every failure, in a subtest or not, ends with what its games wrote on
    standard error."""

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        for name, method in list(vars(cls).items()):
            if name.startswith("test") and callable(method):
                setattr(cls, name, PipeTest._reporting(method))

    @staticmethod
    def _reporting(method):
        @functools.wraps(method)
        def run(self):
            ERRORS.clear()
            try:
                method(self)
            except Exception as failure:
                failure.add_note(ERRORS.report())
                raise
            finally:
                ERRORS.clear()
        return run

    @contextlib.contextmanager
    def subTest(self, *args, **params):
        since = len(ERRORS.said)
        with super().subTest(*args, **params):
            try:
                yield
            except Exception as failure:
                failure.add_note(ERRORS.report(since))
                raise


def play(player, game=None):
    game = game or p.PipeGame(BINARY, environment(), ERRORS.file())
    try:
        player.play(game)
    finally:
        game.kill()
    return player


def check_whole_game(test, player):
    test.assertEqual(player.status, 0)
    test.assertEqual(player.problems, [], player.report())
    test.assertEqual(player.unwalked(), [], player.report())
    test.assertEqual(player.seen["day_end"], 31, player.report())
    # The game-over pause was the last thing shown, and nothing came after its Enter.
    test.assertTrue(player.prev.has("The game will exit now...\n" + PAUSE_END))
    test.assertEqual(player.final_text, "")
    test.assertNotIn("\x1b[3", player.prev.raw)  # no colour on a pipe


class WholeGame(PipeTest):
    """Start-up, every location and its main paths, 31 clock-outs and the game-over screen,
    with a reader that answers each screen as it comes."""

    def check_whole_game(self, player):
        check_whole_game(self, player)

    def test_whole_game(self):
        self.check_whole_game(play(p.Player()))

    def test_whole_game_with_crlf_line_ends(self):
        player = play(p.Player(line_end=b"\r\n"))
        self.check_whole_game(player)
        self.assertIn("│Sam" + " " * 22 + "│", player.first_menu, "no carriage return in the name")

    def test_whole_game_with_bytes_that_are_not_utf8(self):
        name = b"\xffS\xc3m\xfe\x80"
        # Sent once, in place of the reader's answer, the first time each prompt shows; each is
        # an answer the game must simply treat as one it does not know.
        oddities = {
            s.PAUSE: b"\xff\xfe\xfd", s.MENU: b"\xc3\x28", s.STREET: b"\xa0\xa1",
            s.EVENT: b"\xf0\x28\x8c\x28", s.PROPERTY: b"\xe2\x28\xa1", s.PROPERTY_BUY: b"\xc0\xaf",
            s.RED_ROOM: b"\xed\xa0\x80", s.RED_ROOM_BUY: b"\xf8\x88\x80\x80\x80",
            s.LAP_DANCE: b"\xfe", s.PREGNANCY: b"\x80y", s.DOCTOR: b"\xc3", s.CURE: b"Y\xff",
            s.HOME: b"\x81",
        }
        player = play(p.Player(name=name, oddities=oddities))
        self.check_whole_game(player)
        self.assertEqual(player.oddities, {}, "every kind of prompt got its odd answer")
        # Each byte that is not UTF-8 comes back as the replacement character, one cell as the
        # byte took.
        shown = "\ufffdS\ufffdm\ufffd\ufffd"
        self.assertTrue(player.first_menu.endswith("\n" + shown + ">"), player.first_menu[-40:])
        self.assertNotIn(b"\xff", player.prev.raw.encode("utf-8", "surrogateescape"))


class NonBlockingInput(PipeTest):
    """A parent may hand the game a non-blocking pipe: a read that finds nothing there yet
    waits for input, and only the pipe's end ends the game."""

    def test_whole_game_on_a_non_blocking_pipe_whose_writer_starts_late(self):
        game = p.PipeGame(BINARY, environment(), ERRORS.file(), nonblocking_input=True)
        try:
            # The writer starts only once the game has met the empty pipe: it is seen waiting
            # in its first read (or it has ended there), and half a second goes by.
            deadline = time.monotonic() + p.WAIT_SECONDS
            while process_state(game.proc.pid) not in ("S", "Z", None):
                if time.monotonic() > deadline:
                    raise AssertionError("the game neither waited for input nor ended")
                time.sleep(0.01)
            time.sleep(0.5)
        except BaseException:
            game.kill()
            raise
        check_whole_game(self, play(p.Player(), game))


def process_state(pid):
    """The state letter of process `pid` (S: sleeping, which the game only does in a read or
    a write; Z: ended), or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


# Where the input may end: (what, the screen at which it ends).
ENDINGS = [
    ("the title's pause", lambda screen, player: player.prev is None),
    ("the name entry", lambda screen, player: screen.kind == s.NAME),
    ("a pause in a fight", lambda screen, player: screen.has("You smash the bum for")),
    ("the last day's pause", lambda screen, player: screen.has("You have run out of days...")),
    ("the game-over pause", lambda screen, player: screen.has("The game will exit now...")),
] + [(kind, lambda screen, player, kind=kind: screen.kind == kind) for kind in (
    s.MENU, s.STREET, s.FIGHT, s.EVENT, s.PROPERTY, s.PROPERTY_BUY, s.RED_ROOM, s.RED_ROOM_BUY,
    s.LAP_DANCE, s.PREGNANCY, s.DOCTOR, s.CURE, s.HOME)]


class BadInput(PipeTest):

    def test_input_that_ends_at_any_prompt(self):
        """The game over screen and status 0 at once, whatever the game was waiting for,
        with nothing typed or with an answer cut off before its line end."""
        for what, where in ENDINGS:
            for cut in ("nothing", "an answer with no line end"):
                with self.subTest(where=what, typed=cut):
                    game = p.PipeGame(BINARY, environment(), ERRORS.file())
                    try:
                        def stop(screen, player):
                            if not where(screen, player):
                                return False
                            if cut != "nothing":
                                answer = player.answer(screen)
                                game.send(answer if isinstance(answer, bytes) else answer.encode())
                            return True
                        player = p.Player(stop_when=stop).play(game)
                        self.assertIsNone(player.status, f"the game ended before {what}")
                        # The deadline bounds only a hang, short enough for every row to
                        # fail within the test's own time.
                        status, rest = game.finish(timeout=5)
                    finally:
                        game.kill()
                    self.assertEqual(status, 0)
                    self.assertLess(len(rest), 64 << 10)
                    plain = s.strip_escapes(rest)
                    if what != "the game-over pause":
                        self.assertIn("The game will exit now...\n" + PAUSE_END, plain)
                    self.assertTrue(plain.endswith(PAUSE_END) or plain == "", tail(plain))

    def test_name_of_a_hundred_thousand_characters(self):
        typed, word = "N" * 100_000, "x" * 100_000
        name = typed[:READ_KEEPS_AT_MOST]
        script = f"\n{typed}\n{word}\nh\nr\nq\n\n".encode()
        run = run_bounded([BINARY], input=script, capture_output=True, env=environment())
        self.assertEqual(run.returncode, 0)
        out = run.stdout.decode()
        lines = out.split("\n")
        title = "│Brassvane - Corruption" + " " * 53 + "│"
        self.assertEqual(lines.count(title), 4, "the title box keeps its 77 cells")
        stats = [l for l in lines if l.startswith("│(P)roperty Room  ││")]
        self.assertEqual(len(stats), 3, "three headquarters screens")
        self.assertTrue(all(l == "│(P)roperty Room  ││" + name + "│" for l in stats))
        self.assertEqual(out.count("Your choice,\n" + name + ">"), 4, "the name before every prompt")
        self.assertIn("│Name: " + name + "│", lines, "the street's combat sheet")
        self.assertTrue(out.endswith(PAUSE_END))


    @unittest.skipIf(os.environ.get("BRASSVANE_UNDER_WINE") == "1",
                     "under wine the peak memory would be wine's")
    def test_memory_stays_flat_whatever_comes_in(self):
        """A read keeps at most READ_KEEPS_AT_MOST bytes and drops the rest of its line as it
        comes, so the game's peak memory does not follow the input."""
        cases = [
            ("a 50 MB name", [b"\n", (b"N", 50 << 20), b"\nq\n\n"]),
            ("300 MB of NUL bytes with no line end", [(b"\0", 300 << 20)]),
            ("a 50 MB word at the menu", [b"\nSam\n", (b"h", 50 << 20), b"\nq\n\n"]),
        ]
        for what, pieces in cases:
            with self.subTest(what):
                status, peak_kib = run_for_peak_memory(pieces)
                self.assertEqual(status, 0)
                self.assertLess(peak_kib, 16 << 10, f"peak resident memory {peak_kib} KiB")

    def test_output_that_cannot_be_written_ends_the_game(self):
        """Endless answers, and an output that stops taking them: the game ends at once
        instead of playing on for nobody. A reader that goes away ends it quietly, with
        status 0, as it would any filter; any other failure is said in one line on standard
        error, with status 1."""
        quoted = shlex.quote(BINARY)
        failed = "brassvane: cannot write the game's output: "
        cases = [
            ("a reader that goes away", f"yes | {quoted} | head -c 100 >/dev/null", 0, ""),
            ("a full disk", f"yes | {quoted} >/dev/full", 1,
             failed + os.strerror(errno.ENOSPC) + "\n"),
            ("a closed output", f"yes | {quoted} >&-", 1,
             failed + os.strerror(errno.EBADF) + "\n"),
        ]
        for what, pipeline, status, said in cases:
            with self.subTest(what):
                run = run_bounded(["bash", "-c", pipeline + '; echo "${PIPESTATUS[1]}"'],
                                  capture_output=True, env=environment())
                self.assertEqual(run.stdout.decode().split(), [str(status)], run.stderr.decode())
                # Windows ends a line of its standard error with CR LF.
                self.assertEqual(run.stderr.decode().replace("\r\n", "\n"), said)


READ_KEEPS_AT_MOST = 64 << 10
HANG_SECONDS = 30  # far beyond any run here; this only bounds a game that hangs


def run_bounded(command, **options):
    """subprocess.run, failing as a hang should the run not end within HANG_SECONDS."""
    try:
        run = subprocess.run(command, timeout=HANG_SECONDS, **options)
        ERRORS.add(run.stderr)
        return run
    except subprocess.TimeoutExpired as hang:
        ERRORS.add(hang.stderr)
        raise AssertionError(f"the game hung: {command} had not ended after {HANG_SECONDS} s") \
            from None


def run_for_peak_memory(pieces):
    """Runs the game on `pieces` (bytes, or (byte, count) for count copies of it) with its
    output discarded; its exit status and peak resident memory in KiB. The figure comes from
    GNU time, which starts the game from its own small process: a child of this one would
    carry this process's high-water mark into its own across the exec."""
    report = tempfile.NamedTemporaryFile(mode="r")
    game = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report.name, BINARY],
                            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=ERRORS.file(), env=environment())
    chunk_size = 1 << 20
    try:
        for piece in pieces:
            if isinstance(piece, bytes):
                game.stdin.write(piece)
                continue
            byte, count = piece
            chunk = byte * chunk_size
            for _ in range(count // chunk_size):
                game.stdin.write(chunk)
        game.stdin.close()
    except BrokenPipeError:
        pass
    status = game.wait()
    with report:
        return status, int(report.read().split()[-1])


def tail(text, lines=20):
    return "\n".join(text.split("\n")[-lines:])


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
