"""The line editor against readline itself: random keys typed at the game's name prompt and at
bash's `read -e`, each on a pseudo-terminal of its own, and the lines they make compared.

Every sequence ends the same way on both sides: Ctrl-L (which leaves a search and changes no
line), a `{` at the cursor, End, a `}`, Enter. The line the game reads back (the name in the
menu's prompt) and bash's $REPLY then show the line, the cursor and any trailing blank.

Usage: test_readline.py BINARY [unittest arguments]

The environment may set:
  BRASSVANE_READLINE_SEED=N         the run's seed (otherwise one is drawn; it is printed)
  BRASSVANE_READLINE_COUNT=N        the sequences of a run (1000)
  BRASSVANE_READLINE_KEYS=NOTATION  one sequence only, in the tests' notation, with
  BRASSVANE_READLINE_HISTORY=LINE   the line entered before it (none when unset), and
  BRASSVANE_READLINE_AHEAD=1        typed ahead: the game gets its keys in one write
  BRASSVANE_READLINE_SHOWN=N        the failing sequences made shorter and shown (5)
  BRASSVANE_READLINE_PENDING=1      draw the keys the editor does not have yet too
"""

import sys

sys.dont_write_bytecode = True

import concurrent.futures  # noqa: E402
import fcntl  # noqa: E402
import os  # noqa: E402
import random  # noqa: E402
import re  # noqa: E402
import select  # noqa: E402
import signal  # noqa: E402
import struct  # noqa: E402
import subprocess  # noqa: E402
import tempfile  # noqa: E402
import termios  # noqa: E402
import time  # noqa: E402
import unittest  # noqa: E402

import editor_cases  # noqa: E402
import screens as s  # noqa: E402

BINARY = None
# The failing sequences made shorter and shown, the first of them.
SHOWN = int(os.environ.get("BRASSVANE_READLINE_SHOWN", "5"))
COLUMNS, ROWS = 200, 50
# Both sides must answer each key within this; a side that does not has hung.
DEADLINE = 10.0

# Every key readline's default emacs keymap binds to a command that edits one line (as `bind
# -p` lists them under INPUTRC=/dev/null, TERM=xterm), by its name in the tests' notation, and
# readline's command. The generator draws from these.
ONE_LINE = [
    ("<C-a>", "beginning-of-line"), ("<Home>", "beginning-of-line"),
    ("<HomeO>", "beginning-of-line"),
    ("<C-e>", "end-of-line"), ("<End>", "end-of-line"), ("<EndO>", "end-of-line"),
    ("<C-b>", "backward-char"), ("<Left>", "backward-char"), ("<LeftO>", "backward-char"),
    ("<C-f>", "forward-char"), ("<Right>", "forward-char"), ("<RightO>", "forward-char"),
    ("<M-b>", "backward-word"), ("<M-B>", "backward-word"), ("<C-Left>", "backward-word"),
    ("<M-Left>", "backward-word"),
    ("<M-f>", "forward-word"), ("<M-F>", "forward-word"), ("<C-Right>", "forward-word"),
    ("<M-Right>", "forward-word"),
    ("<C-d>", "delete-char"), ("<Del>", "delete-char"),
    ("<BS>", "backward-delete-char"), ("<C-h>", "backward-delete-char"),
    ("<C-k>", "kill-line"), ("<C-u>", "unix-line-discard"), ("<C-w>", "unix-word-rubout"),
    ("<C-x><BS>", "backward-kill-line"),
    ("<M-d>", "kill-word"), ("<M-D>", "kill-word"), ("<C-Del>", "kill-word"),
    ("<M-BS>", "backward-kill-word"), ("<M-C-h>", "backward-kill-word"),
    ("<M-\\>", "delete-horizontal-space"),
    ("<C-y>", "yank"), ("<M-y>", "yank-pop"), ("<M-Y>", "yank-pop"),
    ("<M-.>", "yank-last-arg"), ("<M-_>", "yank-last-arg"), ("<M-C-y>", "yank-nth-arg"),
    ("<C-t>", "transpose-chars"), ("<M-t>", "transpose-words"), ("<M-T>", "transpose-words"),
    ("<M-u>", "upcase-word"), ("<M-U>", "upcase-word"),
    ("<M-l>", "downcase-word"), ("<M-L>", "downcase-word"),
    ("<M-c>", "capitalize-word"), ("<M-C>", "capitalize-word"),
    ("<C-_>", "undo"), ("<C-x><C-u>", "undo"),
    ("<M-r>", "revert-line"), ("<M-R>", "revert-line"), ("<M-C-r>", "revert-line"),
    ("<C-p>", "previous-history"), ("<Up>", "previous-history"), ("<UpO>", "previous-history"),
    ("<C-n>", "next-history"), ("<Down>", "next-history"), ("<DownO>", "next-history"),
    ("<M-lt>", "beginning-of-history"), ("<M-gt>", "end-of-history"),
    ("<C-r>", "reverse-search-history"),
    ("<M-p>", "non-incremental-reverse-search-history"),
    ("<M-P>", "non-incremental-reverse-search-history"),
    ("<M-n>", "non-incremental-forward-search-history"),
    ("<M-N>", "non-incremental-forward-search-history"),
    ("<PgUp>", "history-search-backward"), ("<PgDn>", "history-search-forward"),
    ("<C-v>", "quoted-insert"),
    ("<C-g>", "abort"), ("<C-x><C-g>", "abort"), ("<M-C-g>", "abort"),
    ("<C-@>", "set-mark"), ("<M-x20>", "set-mark"),
    ("<C-x><C-x>", "exchange-point-and-mark"),
    ("<C-]>", "character-search"), ("<M-C-]>", "character-search-backward"),
    ("<Ins>", "overwrite-mode"),
    ("<C-x>(", "start-kbd-macro"), ("<C-x>)", "end-kbd-macro"),
    ("<C-x>e", "call-last-kbd-macro"), ("<C-x>E", "call-last-kbd-macro"),
    *((f"<M-{d}>", "digit-argument") for d in "0123456789-"),
    ("<Paste>", "bracketed-paste-begin"),
    # These end the line: a sequence ends with one of them (ENDS_LINE).
    ("<M-#>", "insert-comment"), ("<C-o>", "operate-and-get-next"),
    # Their screens differ (the game's screen stays), their lines do not.
    ("<C-l>", "clear-screen"), ("<M-C-l>", "clear-display"),
]

# The commands that accept the line: the keys after them would go to the next prompt, so
# none are drawn (the ending keys go there, after the line is read back).
ENDS_LINE = {"insert-comment", "operate-and-get-next"}

# The keys a search takes as its own, text among them; any other ends it.
SEARCH_KEYS = {"self-insert", "reverse-search-history", "backward-delete-char",
               "unix-word-rubout", "yank"}

# Where the game departs from readline on purpose in a combination of keys (LEFT_OUT holds
# the single keys), by the reason, with what keeps it out: a test of what the keys so far
# have made (Typing), the command drawn, its key and the text it carries (what is typed,
# quoted, pasted or searched for), if any. The generator draws again where one holds. The
# README lists the same.
DEPARTURES = {
    "Ctrl-@ during a search: readline 8.2 then takes no key again (Enter and Ctrl-G "
    "included) and never hands the line over; the game ends the search and sets the mark":
        lambda typing, command, key, text: typing.searching and key == "<C-@>",
    "Ctrl-V and a character beyond ASCII in overwrite mode: readline puts the character's "
    "bytes over characters one at a time and loses its first byte; the game puts the "
    "character in whole":
        lambda typing, command, key, text:
            command == "quoted-insert" and typing.overwrite and _wide(text),
    "a character beyond ASCII typed or quoted after a numeric argument of 0 or less: "
    "readline drops its first byte and types the rest as bytes of no character; the game "
    "types nothing":
        lambda typing, command, key, text: command in ("self-insert", "quoted-insert")
            and typing.count() <= 0 and _wide(text),
    "Ctrl-X Ctrl-X once a character beyond ASCII is in the line: the mark is a byte that "
    "edits do not move, so it may fall inside a character, where readline puts the cursor; "
    "the game puts it at the character's start":
        lambda typing, command, key, text: command == "exchange-point-and-mark" and typing.wide,
    "a character beyond ASCII while a keyboard macro is recorded: readline records only the "
    "first byte of a character it reads in pieces; the game records the whole character":
        lambda typing, command, key, text: typing.recording and _wide(text),
}
# What the harness itself cannot do, kept out the same way.
LIMITS = {
    "a negative argument before Ctrl-V quotes as many keys, the ending's among them: both "
    "sides would wait for more":
        lambda typing, command, key, text: command == "quoted-insert" and typing.count() < 0,
    "Alt-P or Alt-N while a macro is recorded: played, the macro starts a search that takes "
    "the sequence's ending keys as its text, and both sides wait for the line":
        lambda typing, command, key, text:
            command.startswith("non-incremental") and typing.recording,
    "numeric arguments of more than three digits in all make lines too long to be worth "
    "reading back":
        lambda typing, command, key, text:
            command == "digit-argument" and typing.digits + 1 + len(text) > 3,
}


def _wide(text):
    return any(c >= "\x80" for c in text)


class Typing:
    """What the keys drawn so far have made, as far as DEPARTURES and LIMITS ask."""

    def __init__(self):
        self.searching = self.overwrite = self.wide = self.recording = False
        self.argument = None  # the numeric argument being typed: its keys' characters
        self.digits = 0

    def count(self):
        """The numeric argument's value; 1 without one."""
        if self.argument is None:
            return 1
        digits = "".join(c for c in self.argument if c.isdigit())
        return (-1 if "-" in self.argument else 1) * (int(digits) if digits else 1)

    def kept_out(self, command, key, text):
        return any(rule(self, command, key, text)
                   for rule in (*DEPARTURES.values(), *LIMITS.values()))

    def typed(self, command, key, text):
        """Notes a group drawn: its command, its key and the text it carries."""
        self.searching = (command == "reverse-search-history"
                          or self.searching and command in SEARCH_KEYS)
        self.overwrite = self.overwrite or command == "overwrite-mode"
        self.recording = (command == "start-kbd-macro"
                          or self.recording and command != "end-kbd-macro")
        into_line = ("self-insert", "quoted-insert", "bracketed-paste-begin")
        self.wide = self.wide or command in into_line and _wide(text)
        if command == "digit-argument":
            self.argument = (self.argument or "") + key[3] + text
            self.digits += 1 + len(text)
        elif not (command == "self-insert" and key == "-" and self.argument is not None
                  and not any(c.isdigit() for c in self.argument)):
            # A minus typed before any digit goes on the argument too.
            self.argument = None
        else:
            self.argument += "-"


# What readline binds that the generator leaves out, by command or by key, and why: nothing
# of it edits the game's line as readline would. The README lists the same.
LEFT_OUT = {
    "accept-line": "ends the line: every sequence ends with Enter",
    "complete": "completion: the game has nothing to complete, and Tab goes into the line",
    **{name: "completion: the game has nothing to complete" for name in (
        "possible-completions", "insert-completions", "complete-filename",
        "complete-username", "complete-variable", "complete-hostname", "complete-command",
        "complete-into-braces", "possible-filename-completions",
        "possible-username-completions", "possible-variable-completions",
        "possible-hostname-completions", "possible-command-completions",
        "dynamic-complete-history", "glob-complete-word", "glob-expand-word",
        "glob-list-expansions", "spell-correct-word")},
    **{name: "expansion: the game has no shell and no history expansion" for name in (
        "history-expand-line", "shell-expand-line", "tilde-expand")},
    **{name: "bash's own, words as the shell splits them" for name in (
        "shell-backward-word", "shell-forward-word", "shell-kill-word",
        "shell-transpose-words")},
    **{name: "bash's own: runs, or ends, the line" for name in (
        "edit-and-execute-command", "display-shell-version")},
    "re-read-init-file": "the game reads no configuration",
    "<C-q>": "the terminal's flow control (XON), as at a shell",
    "<C-s>": "the terminal's flow control (XOFF), as at a shell",
}

# The keys of ONE_LINE, by command or key, that the editor does not have yet: left out until
# they are built. Widen the comparison by taking a name out; the end is an empty set.
PENDING = set()

# What is typed: word characters, blanks and punctuation that words end at, and two
# characters beyond ASCII, one of them wide. Neither sentinel is among them.
TEXT = "abgnort" * 4 + "  " + ".-" + "é東"
HISTORY = ["go north", "a-b tab.go", "rob a bat"]
FIRST, SECOND = "{", "}"
# The keys that end every sequence: out of a search, a sentinel at the cursor, the line's
# end and another.
ENDING = ["<C-l>", FIRST, "<C-e>", SECOND]


def included():
    """The keys the generator draws from."""
    pending = () if os.environ.get("BRASSVANE_READLINE_PENDING") == "1" else PENDING
    return [(key, command) for key, command in ONE_LINE
            if key not in pending and command not in pending
            and key not in LEFT_OUT and command not in LEFT_OUT]


def draw(rng, keys):
    """One sequence: (history, [notation of each key group], ahead). A group is sent in one
    write; typed ahead, the game gets all of them in one."""
    history = rng.choice([""] * 3 + HISTORY)
    groups = []
    typing = Typing()
    length = rng.randint(1, 16)
    while len(groups) < length:
        if rng.random() < 0.4:
            key, command = rng.choice(TEXT), "self-insert"
        else:
            key, command = rng.choice(keys)
        text = _carried(rng, key, command)
        if typing.kept_out(command, key, text):
            continue
        if command == "self-insert":
            groups.append(key)
        elif command.startswith("non-incremental"):
            groups.append(key + text + "<Enter>")
        elif command == "bracketed-paste-begin":
            groups.append(key + text + "</Paste>")
        elif command == "digit-argument" and text:
            groups += [key, text]  # digits typed after Alt and a digit go on the argument
        else:
            groups.append(key + text)
        typing.typed(command, key, text)
        if command in ENDS_LINE:
            break
    return history, groups, rng.random() < 0.25


def _carried(rng, key, command):
    """The text a group of the command carries after its key."""
    if command == "self-insert":
        return key
    if command in ("quoted-insert", "character-search", "character-search-backward"):
        return rng.choice(TEXT)
    if command.startswith("non-incremental"):
        return "".join(rng.choice(TEXT) for _ in range(rng.randint(0, 3)))
    if command == "bracketed-paste-begin":
        return "".join(rng.choice(TEXT) for _ in range(rng.randint(1, 4)))
    if command == "digit-argument" and rng.random() < 0.3:
        return rng.choice("0123456789")
    return ""


def notation(groups):
    return "".join(groups)


# -- a program on a pseudo-terminal of its own ------------------------------------------------

class Side:
    """One program on a pseudo-terminal of its own, its output gathered as it comes."""

    def __init__(self, argv, env):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.out = bytearray()
        self.process = subprocess.Popen(
            argv, stdin=self.slave, stdout=self.slave, stderr=self.slave, env=env,
            start_new_session=True, close_fds=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        self.expected = 0  # the bytes it has read once it has taken all written to it

    def close(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGKILL)
        self.process.wait()
        os.close(self.master)
        os.close(self.slave)

    def drain(self):
        try:
            while select.select([self.master], [], [], 0)[0]:
                data = os.read(self.master, 65536)
                if not data:
                    break
                self.out += data
        except OSError:  # the program has ended and closed its side
            pass

    def _read(self):
        """Whether the program sleeps, and the bytes it has read so far: None once ended."""
        try:
            with open(f"/proc/{self.process.pid}/stat") as f:
                state = f.read().rpartition(")")[2].split()[0]
            with open(f"/proc/{self.process.pid}/io") as f:
                read = next(int(line.split()[1]) for line in f if line.startswith("rchar"))
        except (OSError, StopIteration):
            return None
        return state == "S", read

    def ended(self):
        return self.process.poll() is not None

    def idle(self):
        """Whether the program has read every byte written to it and sleeps, waiting for more."""
        now = self._read()
        return now is None or self.ended() or (now[0] and now[1] >= self.expected)

    def write(self, data):
        now = self._read()
        if now is not None and not self.ended():
            self.expected = now[1] + len(data)
            os.write(self.master, data)


def wait(sides, ready, what):
    """Gathers output until ready(side) holds for every side; a side that takes longer than
    the deadline has hung."""
    deadline = time.monotonic() + DEADLINE
    while True:
        for side in sides:
            side.drain()
        if all(ready(side) for side in sides):
            return
        if time.monotonic() > deadline:
            raise TimeoutError(f"waiting for {what}")
        select.select([side.master for side in sides], [], [], 0.001)


def game(history):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm", "NO_COLOR": "1",
           "LANG": "C.UTF-8"}
    side = Side([BINARY], env)
    wait([side], lambda g: s.PAUSE_BOX.encode() in g.out and g.idle(), "the title's pause")
    side.write(history.encode() + b"\r")
    wait([side], lambda g: s.NAME_PROMPT.encode() in g.out and g.idle(), "the name prompt")
    side.mark = len(side.out)
    return side


# The menu's prompt after the name: the name, then ">" (the paste mode is switched on before
# it, or after it where a long prompt goes out before the editor starts).
MENU_PROMPT = re.compile(rb"Your choice,\r\n(.*?)>", re.S)
# What the game writes between the rows of a long prompt: CR LF (the terminal's own CR before
# the LF too) and the paste mode's switch. The name holds neither.
BETWEEN_ROWS = re.compile(rb"[\r\n]|\x1b\[\?2004h")
# What the script below prints once bash's read has returned.
REPLY = re.compile(rb"\n@@(.*?)@@(\d+)\r?\n", re.S)


def bash(history, home):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm",
           "INPUTRC": "/dev/null", "LANG": "C.UTF-8", "HOME": home, "HISTFILE": "/dev/null",
           "LINE": history}
    script = ('[ -n "$LINE" ] && history -s -- "$LINE"; read -e -r; status=$?; '
              'printf "\\n@@%s@@%d\\n" "$REPLY" "$status"')
    side = Side(["bash", "--norc", "--noprofile", "-c", script], env)
    wait([side], lambda b: b"\x1b[?2004h" in b.out and b.idle(), "readline's prompt")
    return side


def game_result(side):
    """The name the menu's prompt shows, once the game waits there; where the input ended at
    the name prompt, the game ends at the menu's."""
    seen = [-1]

    def settled(g):
        # Waiting at the menu: it sleeps, and has written nothing since the last look.
        still = g.idle() and len(g.out) == seen[0]
        seen[0] = len(g.out)
        return g.ended() or MENU_PROMPT.search(g.out, g.mark) and still
    wait([side], settled, "the menu")
    found = MENU_PROMPT.search(side.out, side.mark)
    if side.ended():
        return "(the input ended)"
    return BETWEEN_ROWS.sub(b"", found.group(1)).decode("utf-8", "replace")


def bash_result(side):
    # Not until bash has ended: what it wrote last may reach this side of the terminal after.
    wait([side], lambda b: REPLY.search(b.out), "the reply")
    found = REPLY.search(side.out)
    if found.group(2) != b"0":
        return "(the input ended)"
    return found.group(1).decode("utf-8", "replace")


def play(history, groups, ahead, key_bytes):
    """Types the groups at both sides, each waiting for the one before to be taken; typed
    ahead, the game gets them all at once, as from a fast typist. Returns (the game's line,
    readline's)."""
    with tempfile.TemporaryDirectory() as home:
        sides = []
        try:
            sides.append(game(history))
            sides.append(bash(history, home))
            if ahead:
                sides[0].write(b"".join(key_bytes[group] for group in groups))
            for at, group in enumerate(groups + ENDING + ["<Enter>"]):
                for side in sides[1 if ahead and at < len(groups) else 0:]:
                    side.write(key_bytes[group])
                if group != "<Enter>":
                    wait(sides, Side.idle, f"the key {group}")
            return game_result(sides[0]), bash_result(sides[1])
        except TimeoutError as error:
            return f"(hung {error})", ""
        finally:
            for side in sides:
                side.close()


# -- the run -----------------------------------------------------------------------------------

def key_table(groups):
    """The bytes of each group, by its notation."""
    wanted = sorted(set(groups))
    return {group: editor_cases.joined(tokens)
            for group, tokens in zip(wanted, editor_cases.read_keys(*wanted))}


def every_group(keys):
    """Every group the generator can make, by the keys' notation and the text."""
    groups = {key for key, _ in keys} | set(TEXT) | set("0123456789") | {"<Enter>", "</Paste>"}
    return groups | set(ENDING)


def run_one(task):
    got, want = play(*task)
    return got == want, got, want


def shrink(history, groups, ahead, key_bytes, pool, budget=48):
    """The failing sequence made simpler while it still fails: a key at a time left out, the
    history left out, the keys sent one at a time to the game too."""
    trials = 0
    changed = True
    while changed and trials < budget:
        changed = False
        candidates = [(history, groups[:i] + groups[i + 1:], ahead) for i in range(len(groups))]
        candidates += [("", groups, ahead)] if history else []
        candidates += [(history, groups, False)] if ahead else []
        for candidate, (same, _, _) in zip(
                candidates, pool.map(run_one, [(*c, key_bytes) for c in candidates])):
            trials += 1
            if not same:
                history, groups, ahead = candidate
                changed = True
                break
    got, want = play(history, groups, ahead, key_bytes)
    return history, groups, ahead, got, want


def describe(history, groups, ahead, got, want):
    return (f"  history {history!r}, keys {notation(groups)!r}"
            f"{', typed ahead' if ahead else ''}\n"
            f"    game:     {got!r}\n    readline: {want!r}\n"
            f"    replay:   BRASSVANE_READLINE_HISTORY={history!r} "
            f"BRASSVANE_READLINE_KEYS={notation(groups)!r}"
            f"{' BRASSVANE_READLINE_AHEAD=1' if ahead else ''}")


def bound_keys():
    """What `bind -p` lists: (key bytes, readline's command), the lower-case version of an
    upper-case Alt or Ctrl-X key resolved to its command, self-insert left out."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm",
           "INPUTRC": "/dev/null", "LANG": "C.UTF-8", "HOME": "/nonexistent",
           "HISTFILE": "/dev/null"}
    run = subprocess.run(["bash", "--norc", "--noprofile", "-i", "-c", "bind -p"], env=env,
                         stdin=subprocess.DEVNULL, capture_output=True, check=True)
    bound = {}
    for line in run.stdout.decode().splitlines():
        found = re.fullmatch(r'"(.*)": (\S+)', line)
        if found:
            bound[readline_keys(found.group(1))] = found.group(2)
    for keys, command in list(bound.items()):
        if command == "do-lowercase-version":
            bound[keys] = bound.get(keys[:-1] + keys[-1:].lower(), "(unbound)")
    return {keys: command for keys, command in bound.items()
            if command not in ("self-insert", "(unbound)")}


def readline_keys(text):
    """The bytes of a key sequence as readline writes it: \\C-x, \\e or \\M-, \\\\ and so on."""
    out, at = bytearray(), 0
    while at < len(text):
        if text.startswith("\\C-", at):
            out.append(0x7F if text[at + 3] == "?" else ord(text[at + 3]) & 0x1F)
            at += 4
        elif text.startswith("\\e", at):
            out.append(0x1B)
            at += 2
        elif text.startswith("\\M-", at):
            out.append(0x1B)
            at += 3
        elif text[at] == "\\":
            out.append(ord(text[at + 1]))
            at += 2
        else:
            out += text[at].encode()
            at += 1
    return bytes(out)


class AgainstReadline(unittest.TestCase):
    """The same keys at the game's name prompt and at bash's `read -e` make the same line."""

    @classmethod
    def setUpClass(cls):
        version = subprocess.run(["bash", "-c", "echo ${BASH_VERSINFO[0]}.${BASH_VERSINFO[1]}"],
                                 capture_output=True, text=True, check=True).stdout.split()
        if tuple(map(int, version[0].split("."))) < (5, 2):
            raise unittest.SkipTest(f"bash {version[0]}: the comparison needs readline 8.2")

    def test_every_binding_is_drawn_or_left_out_with_a_reason(self):
        table = key_table([key for key, _ in ONE_LINE])
        drawn = {table[key]: (key, command) for key, command in ONE_LINE}
        left_out = {table_bytes for table_bytes in key_table(
            [key for key in LEFT_OUT if key.startswith("<")]).values()}
        for keys, command in sorted(bound_keys().items()):
            with self.subTest(keys=keys, command=command):
                if keys in drawn:
                    self.assertEqual(drawn[keys][1], command, f"{drawn[keys][0]} in ONE_LINE")
                else:
                    self.assertTrue(keys in left_out or command in LEFT_OUT,
                                    "neither drawn nor left out with a reason")

    def test_random_keys_make_the_same_line(self):
        keys = included()
        replay = os.environ.get("BRASSVANE_READLINE_KEYS")
        seed = int(os.environ.get("BRASSVANE_READLINE_SEED", random.randrange(1 << 32)))
        count = int(os.environ.get("BRASSVANE_READLINE_COUNT", "1000"))
        if replay is not None:
            # A key to a write, as the generator sends them, and a character of text to one.
            sequences = [(os.environ.get("BRASSVANE_READLINE_HISTORY", ""),
                          [group for t in editor_cases.read_keys(replay)[0]
                           for group in (t["bytes"].decode() if t["key"] is None
                                         else [f"<{t['key']}>"] * t["count"])],
                          os.environ.get("BRASSVANE_READLINE_AHEAD") == "1")]
        else:
            sequences = [draw(random.Random(f"{seed}:{i}"), keys) for i in range(count)]
            print(f"\nseed {seed}: {count} sequences over {len(keys)} keys "
                  f"(BRASSVANE_READLINE_SEED={seed} replays them)", file=sys.stderr)
        groups = every_group(keys) | {g for _, gs, _ in sequences for g in gs}
        key_bytes = key_table(sorted(groups))
        workers = max(2, min(12, (os.cpu_count() or 4) - 2))
        started = time.monotonic()
        with concurrent.futures.ProcessPoolExecutor(workers) as pool:
            results = list(pool.map(run_one, [(*sequence, key_bytes) for sequence in sequences],
                                    chunksize=8))
            failing = [(i, sequence) for i, (sequence, (same, _, _)) in
                       enumerate(zip(sequences, results)) if not same]
            report = [f"sequence {i}:\n" + describe(*sequence, *results[i][1:]) +
                      "\n  made shorter:\n" + describe(*shrink(*sequence, key_bytes, pool))
                      for i, sequence in failing[:SHOWN]]
        print(f"{len(sequences)} sequences in {time.monotonic() - started:.1f} s, "
              f"{len(failing)} differ", file=sys.stderr)
        if failing:
            self.fail(f"{'the sequence given' if replay is not None else f'seed {seed}'}: "
                      f"{len(failing)} of {len(sequences)} sequences make a line "
                      f"other than readline's (sequences {[i for i, _ in failing]}); the "
                      "first of them:\n" + "\n".join(report))


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
