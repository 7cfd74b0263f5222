#!/usr/bin/env python3
"""Soak of the real program: many sessions, each fed random input and then the end of input.

Every session runs on a small stack and must exit with status 0, write nothing to standard
error (so no sanitizer report), stop within its time and output bounds and, when its output
is read whole, end with the game-over screen and its final pause. Some sessions write into a
reader that goes away, which must still end with status 0 and nothing said, or onto a full
device or a closed descriptor, which must end with status 1 and standard error holding
exactly the one line that says why.

Each session's input comes from its own seed (the run's seed plus its number), printed with
every failure; --replay SEED runs that one session again and shows what it did. The game's
own random draws are not under our control, so a replay repeats the input, not the draws:
--replay-times runs it several times.
"""

import argparse
import concurrent.futures
import errno
import os
import random
import selectors
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import screens  # noqa: E402  (the one reader of the game's screens, shared with e2e and web)

PAUSE_BOX = ("┌─────────────────────┐\n"
             "│Mash the 'Enter' key!│\n"
             "└─────────────────────┘\n").encode()
EXIT_LINE = b"The game will exit now...\n"

# The menu's keys, read from the game's own headquarters screen at the start (read_menu): the
# locations in both cases, and the key that quits, kept apart since the soak quits rarely.
MENU = ""
QUIT = b"q"
ANSWERS = ["b", "f", "r", "g", "c", "l", "y", "n", "Y", "N", "B", "F", "R", "1", "2", "3", "x"]
UNICODE_SPACES = ["\u00a0", "\u2028", "\u3000", "\u0085", "\u2003", "\x0b", "\x0c"]
SEPARATORS = ["\n"] * 8 + [" ", "\r\n", "\t", "  \n", "\n\n"]


def number_token(rng):
    kind = rng.randrange(10)
    if kind < 5:
        return str(rng.randint(0, 6))
    if kind == 5:
        return str(rng.randint(-2**63, 2**63 - 1))
    if kind == 6:
        return rng.choice(["9" * 20, "-9223372036854775808", "9223372036854775808", "0x", "-"])
    if kind == 7:
        return rng.choice(["0x", "0b", "0o", "0", "-0X"]) + rng.choice(["1f", "101", "17", "_1", "ff_ff"])
    if kind == 8:
        return "%d%s" % (rng.randint(0, 99), rng.choice(["abc", "_", "__1", ".5", "\xe9"]))
    return "+%d" % rng.randint(0, 1000)


def random_bytes(rng, n):
    return bytes(rng.randrange(256) for _ in range(n))


def long_word(rng):
    n = rng.choice([80, 200, 1000, 5000, rng.randint(1, 20000)])
    alphabet = rng.choice(["abcdefghij-", "h", "\u6771\u4eac", "e\u0301", "x\U0001F600"])
    return "".join(rng.choice(alphabet) for _ in range(n)).encode()


def token(rng):
    r = rng.random()
    if r < 0.30:
        return rng.choice(MENU).encode()
    if r < 0.55:
        return rng.choice(ANSWERS).encode()
    if r < 0.70:
        return number_token(rng).encode()
    if r < 0.78:
        return b""  # an empty line
    if r < 0.84:
        return rng.choice(UNICODE_SPACES).encode() + rng.choice(MENU).encode()
    if r < 0.94:
        return random_bytes(rng, rng.randint(1, 40))
    if r < 0.995:
        return long_word(rng)
    return QUIT  # rarely: quit before the input ends


def player_name(rng):
    kind = rng.randrange(6)
    if kind == 0:
        return b""
    if kind == 1:
        return random_bytes(rng, rng.randint(1, 30)).replace(b"\n", b"")
    if kind == 2:
        return b" Sam \r"
    if kind == 3:
        return b"\xe6\x9d\xb1\xe4\xba\xac \x1b[31mred\x1b[0m \xff"
    if kind == 4:
        # Now and then a name long enough that every sheet holding it is drawn in pieces.
        return rng.choice([b"n", "\u6771".encode()]) * rng.choice([30, 100, 400, 400, 40000])
    return b"Sam"


def session_input(seed):
    rng = random.Random(seed)
    name = player_name(rng)
    parts = [name, b"\n"]
    answers = rng.choice([5, 30, 100, 300, rng.randint(0, 800)])
    if len(name) > 1000:
        answers = min(answers, 20)  # each screen with the name is then large
    for _ in range(answers):
        parts.append(token(rng))
        parts.append(rng.choice(SEPARATORS).encode())
    if rng.random() < 0.3:
        parts.pop()  # the input may end in the middle of a word
    return b"".join(parts), rng


def strip_sgr(data):
    out = bytearray()
    i = 0
    while i < len(data):
        if data[i] == 0x1B and i + 1 < len(data) and data[i + 1] == 0x5B:
            j = i + 2
            while j < len(data) and (0x30 <= data[j] <= 0x39 or data[j] == 0x3B):
                j += 1
            if j < len(data) and data[j] == 0x6D:
                i = j + 1
                continue
        out.append(data[i])
        i += 1
    return bytes(out)


class Result:
    def __init__(self, seed, mode, colour, size):
        self.seed, self.mode, self.colour, self.input_size = seed, mode, colour, size
        self.problem = None
        self.status = None
        self.output = 0
        self.seconds = 0.0
        self.stderr = b""


def run_session(args, seed, data, mode, colour):
    """Runs the program once on `data`; returns a Result with `problem` set on failure."""
    result = Result(seed, mode, colour, len(data))
    env = dict(os.environ)
    for name in ("NO_COLOR", "CLICOLOR", "CLICOLOR_FORCE"):
        env.pop(name, None)
    if colour:
        env["CLICOLOR_FORCE"] = "1"
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")
    output_limit = args.max_output + 64 * 1024 * len(data)

    # A small stack: a game whose calls nested deeper with every visit would die of it.
    script = 'ulimit -s %d && exec "$0"' % args.stack_kb
    stdout = subprocess.PIPE
    if mode == "closed-fd":
        script += " >&-"
        stdout = None
    elif mode == "full":
        stdout = open("/dev/full", "wb")
    command = ["/bin/sh", "-c", script, args.binary]
    start = time.monotonic()
    proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=stdout,
                            stderr=subprocess.PIPE, env=env, start_new_session=True)
    if mode == "full":
        stdout.close()
    # A reader that quits: after this many bytes (perhaps none) the pipe is closed.
    # The fixed sessions' reader quits at once.
    quit_after = None
    if mode == "closed":
        quit_after = 0 if seed < 0 else random.Random(seed).randint(0, 200000)

    sel = selectors.DefaultSelector()
    os.set_blocking(proc.stdin.fileno(), False)
    sel.register(proc.stdin, selectors.EVENT_WRITE)
    if proc.stdout is not None:
        sel.register(proc.stdout, selectors.EVENT_READ)
    sel.register(proc.stderr, selectors.EVENT_READ)
    view = memoryview(data)
    written = 0
    tail = b""
    stderr = bytearray()
    if not data:
        sel.unregister(proc.stdin)
        proc.stdin.close()
    deadline = start + args.timeout
    while sel.get_map():
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            result.problem = "no end within %g s" % args.timeout
            break
        for key, _ in sel.select(timeout=min(remaining, 1.0)):
            f = key.fileobj
            if f is proc.stdin:
                try:
                    written += os.write(f.fileno(), view[written:written + 65536])
                except BlockingIOError:
                    pass
                except BrokenPipeError:
                    written = len(data)  # the game has stopped reading: it quit early
                if written >= len(data):
                    sel.unregister(f)
                    f.close()
                continue
            chunk = os.read(f.fileno(), 1 << 20)
            if not chunk:
                sel.unregister(f)
                f.close()
            elif f is proc.stderr:
                if len(stderr) < 65536:
                    stderr += chunk
            else:
                result.output += len(chunk)
                tail = (tail + chunk)[-4096:]
                if quit_after is not None and result.output >= quit_after:
                    sel.unregister(f)
                    f.close()
                elif result.output > output_limit:
                    result.problem = "more than %d bytes of output" % output_limit
                    break
        if result.problem:
            break
    if result.problem:
        os.killpg(proc.pid, signal.SIGKILL)
    for f in (proc.stdin, proc.stdout, proc.stderr):
        if f is not None and not f.closed:
            f.close()
    try:
        result.status = proc.wait(timeout=max(1.0, deadline - time.monotonic()))
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        result.status = proc.wait()
        result.problem = result.problem or "no end within %g s" % args.timeout
    result.seconds = time.monotonic() - start
    result.stderr = bytes(stderr)

    if result.problem:
        return result
    status, said = FAILED_OUTPUT.get(mode, (0, b""))
    if result.status != status:
        how = "killed by signal %d" % -result.status if result.status < 0 else "exit status %d" % result.status
        result.problem = how
    elif stderr != said:
        result.problem = "wrote %r to standard error (a sanitizer report?)" % bytes(stderr[:200])
    elif mode == "pipe":
        plain = strip_sgr(tail)
        if not plain.endswith(EXIT_LINE + PAUSE_BOX):
            result.problem = "output does not end with the game-over screen and its pause"
    return result


# The outputs that fail for a reason the player must hear of: the status, and the one line.
FAILED_OUTPUT = {
    mode: (1, b"brassvane: cannot write the game's output: %s\n" % os.strerror(error).encode())
    for mode, error in (("full", errno.ENOSPC), ("closed-fd", errno.EBADF))
}


def plan(args, number):
    """The seed, input, output mode and colour of session `number`."""
    seed = args.seed + number
    data, rng = session_input(seed)
    r = rng.random()
    mode = "pipe" if r < 0.85 else "closed" if r < 0.93 else "full" if r < 0.97 else "closed-fd"
    return seed, data, mode, rng.random() < 0.2


# Output that fails in each way, on an input long enough to fill any pipe buffer first; and
# thousands of visits that enter the main menu anew, which must not deepen the stack.
FIXED = [("closed", b"\nSam\n" + b"x\n" * 400), ("full", b"\nSam\n" + b"x\n" * 400),
         ("closed-fd", b"\nSam\n" + b"x\n" * 400), ("closed", b"\nSam\nh\n" + b"b\nf\n\n" * 50),
         ("pipe", b"\nSam\n" + b"p\nr\nd\nx\n\nb\nh\nr\n" * 3000)]


def planned_session(args, number):
    return run_session(args, *plan(args, number))


def report(args, result):
    print("FAIL seed %d (%s output%s, %d input bytes, %.1f s): %s" % (
        result.seed, result.mode, ", colour" if result.colour else "", result.input_size,
        result.seconds, result.problem))
    if result.stderr:
        sys.stdout.write(result.stderr.decode(errors="replace")[:3000] + "\n")
    if result.seed >= 0:
        print("  replay: %s --binary %s --replay %d" % (sys.argv[0], args.binary, result.seed))


def read_menu(binary):
    """Sets MENU and QUIT from the menu box the game draws after the start-up."""
    global MENU, QUIT
    entries = screens.menu_of(binary)
    QUIT = entries.pop("Quit the game", "q").encode()
    places = "".join(entries.values())
    MENU = places + places.upper()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--sessions", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds per session")
    parser.add_argument("--max-output", type=int, default=4 << 20,
                        help="bytes of output allowed before any input (plus 64 KiB per input byte)")
    parser.add_argument("--stack-kb", type=int, default=512, help="stack limit of the program")
    parser.add_argument("--replay", type=int, default=None, help="run the session of this seed")
    parser.add_argument("--replay-times", type=int, default=1)
    args = parser.parse_args()
    read_menu(args.binary)
    if args.seed is None:
        args.seed = int.from_bytes(os.urandom(4), "little")

    if args.replay is not None:
        args.seed = args.replay
        failed = 0
        for _ in range(args.replay_times):
            seed, data, mode, colour = plan(args, 0)
            result = run_session(args, seed, data, mode, colour)
            print("seed %d: %s output%s, %d input bytes, %d output bytes, status %s, %.1f s: %s" % (
                seed, mode, ", colour" if colour else "", len(data), result.output,
                result.status, result.seconds, result.problem or "ok"))
            if result.problem:
                failed += 1
                report(args, result)
        return 1 if failed else 0

    print("soak: %d sessions from seed %d, %d at a time, %s" % (
        args.sessions, args.seed, args.jobs, args.binary))
    start = time.monotonic()
    failures = []
    modes = {}
    total_in = total_out = 0
    slowest = Result(0, "", False, 0)
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        fixed = [pool.submit(run_session, args, -1 - i, data, mode, False)
                 for i, (mode, data) in enumerate(FIXED)]
        futures = [pool.submit(planned_session, args, n)
                   for n in range(args.sessions)]
        for number, future in enumerate(fixed + futures):
            result = future.result()
            if number < len(fixed):
                print("output %s, %d input bytes: exit status %s, %s" % (
                    result.mode, result.input_size, result.status, result.problem or "ok"))
            modes[result.mode] = modes.get(result.mode, 0) + 1
            total_in += result.input_size
            total_out += result.output
            if result.seconds > slowest.seconds:
                slowest = result
            if result.problem:
                failures.append(result)
                if len(failures) <= 20:
                    report(args, result)
    elapsed = time.monotonic() - start
    print("soak: %d sessions (%s) in %.0f s; %d MB in, %d MB out; slowest %.1f s (seed %d); "
          "%d failed" % (len(FIXED) + args.sessions,
                         ", ".join("%s %d" % kv for kv in sorted(modes.items())), elapsed,
                         total_in >> 20, total_out >> 20, slowest.seconds, slowest.seed,
                         len(failures)))
    if failures:
        print("soak: failing seeds: %s (run seed %d)" % (
            " ".join(str(r.seed) for r in failures), args.seed))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
