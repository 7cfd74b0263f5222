"""A reader that plays a whole game of the built program, answering what it sees.

`Player` knows nothing of the game's random draws. It looks at each screen the game waits
at, notes what the last answer led to (a won fight, a disease, a day's end...) and picks the
next answer from the paths it has not walked yet. `PipeGame` runs the program on pipes;
terminal.py has the same interface in a real terminal.
"""

import collections
import fcntl
import os
import re
import select
import subprocess
import time

import screens as s

WAIT_SECONDS = 10  # no screen of the game takes more than a blink; this only bounds a hang
MAX_OUTPUT = 64 << 20

# The locations by their menu labels; the keys that pick them are read from the headquarters
# screen (screens.menu), so the player types whatever the menu shows.
STREETS, PROPERTY, BREAK, RED, DOCTOR, GOODBYE, QUIT = (
    "Hit the Streets", "Property Room", "Break Room", "Red Room", "Doctor", "Goodbye",
    "Quit the game")

# What a whole game must have shown, location by location.
PATHS = {
    STREETS: """street.redraw street.leave fight.hit fight.miss fight.win fight.walk_away
            fight.beaten event.invalid event.answered""",
    PROPERTY: """property.unknown property.buy.C property.buy.L property.buy.F property.refused
            property.decline property.leave""",
    RED: """red.unknown red.hour red.disease red.pregnancy.sold red.pregnancy.kept
            red.lap_dance red.lap_dance_declined red.person red.condoms red.hour_condom
            red.decline red.leave""",
    DOCTOR: "doctor.decline doctor.cure doctor.back",
    GOODBYE: "clockout.answer.1 clockout.answer.2 clockout.answer.3 clockout.answer.other clockout.last",
}
SPINE_PATHS = "startup.pause startup.name menu.unknown break_room game_over"

# Hours without a condom until a disease and both answers to a pregnancy have been seen; a
# disease comes with 51 chances in 100 and a pregnancy with 26, so this is never too few.
MAX_HOURS = 60
# Walks away from fights until a random event (1 chance in 6 per fight) has been answered.
MAX_EVENT_TRIES = 150
HOME_ANSWERS = ["1", "2", "3", "4", "x", "0", "-1"]


class GameEnded(Exception):
    def __init__(self, text, status):
        super().__init__(f"the game ended with status {status}")
        self.text = text
        self.status = status


def tail(text, lines=40):
    return "\n".join(text.split("\n")[-lines:])


class PipeGame:
    """The program on pipes: bytes in, bytes out, nothing between."""

    def __init__(self, binary, env=None, stderr=None, nonblocking_input=False):
        """`nonblocking_input`: the game's standard input is non-blocking from its start, as a
        parent may leave a pipe it shares."""
        self.proc = subprocess.Popen(
            [binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr, env=env,
            bufsize=0,
            preexec_fn=(lambda: os.set_blocking(0, False)) if nonblocking_input else None,
        )
        fd = self.proc.stdout.fileno()
        fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)
        self.output = bytearray()
        self.mark = 0

    def _read_some(self, timeout):
        """Reads what the game has written within `timeout` seconds; False at its end."""
        ready, _, _ = select.select([self.proc.stdout], [], [], max(0.0, timeout))
        if not ready:
            return True
        data = self.proc.stdout.read(1 << 16)
        if not data:
            return False
        self.output += data
        if len(self.output) > MAX_OUTPUT:
            raise AssertionError(f"the game wrote more than {MAX_OUTPUT} bytes")
        return True

    def new_text(self):
        return bytes(self.output[self.mark :]).decode("utf-8", "surrogateescape")

    def wait_screen(self, timeout=WAIT_SECONDS):
        deadline = time.monotonic() + timeout
        while True:
            text = self.new_text()
            screen = s.classify(text[-20000:]) if text else None
            if screen is not None:
                # A prompt is the last thing before a read, so nothing more may be on its way.
                if not self._read_some(0):
                    raise GameEnded(self.new_text(), self.proc.wait(timeout))
                if self.new_text() == text:
                    screen.raw = text
                    return screen
                continue
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(
                    f"no prompt within {timeout} s; the game last wrote:\n{tail(s.strip_escapes(text))}"
                )
            if not self._read_some(left):
                raise GameEnded(self.new_text(), self.proc.wait(timeout))

    def send(self, data):
        self.mark = len(self.output)
        try:
            self.proc.stdin.write(data)
        except BrokenPipeError:
            pass

    def close_input(self):
        self.mark = len(self.output)
        self.proc.stdin.close()

    def finish(self, timeout=WAIT_SECONDS):
        """Reads to the end of the output; the exit status and the text since the last answer.
        `timeout` only bounds a game that hangs."""
        deadline = time.monotonic() + timeout
        hung = f"the game hung: it had not ended after {timeout} s; it last wrote:\n"
        while self._read_some(deadline - time.monotonic()):
            if time.monotonic() > deadline:
                raise AssertionError(hung + tail(s.strip_escapes(self.new_text())))
        try:
            return self.proc.wait(max(0.1, deadline - time.monotonic())), self.new_text()
        except subprocess.TimeoutExpired:
            raise AssertionError(hung + tail(s.strip_escapes(self.new_text()))) from None

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout):
            try:
                stream.close()
            except (BrokenPipeError, OSError):
                pass


class Player:
    """Answers every screen until the game ends; `seen` counts the paths it has walked."""

    def __init__(self, name=b"Sam", line_end=b"\n", oddities=None, stop_when=None,
                 max_answers=6000):
        self.name = name
        self.line_end = line_end
        self.oddities = dict(oddities or {})  # kind -> bytes, sent once instead of an answer
        self.stop_when = stop_when
        self.max_answers = max_answers
        self.seen = collections.Counter()
        self.missing = set()  # menu labels whose key led nowhere: locations not built
        self.menu = {}  # label -> key, as the last headquarters screen showed them
        self.history = collections.deque(maxlen=40)
        self.problems = []
        self.money = 1800
        self.condoms = 0
        self.disease = False
        self.hours = 0
        self.event_tries = 0
        self.events = 0
        self.homes = 0
        self.intent = None  # what the last menu letter of a room was for
        self.expect_win = False
        self.prev = None  # the screen last answered
        self.sent = None  # and the answer it got (text, or bytes for an oddity)
        self.status = None
        self.final_text = ""
        self.first_menu = ""

    # The answers ----------------------------------------------------------------------
    # Each room lists what can be done there now, as (path, word, answer to its question);
    # the reader takes the first whose path it has not walked yet.

    HOUR_PATHS = ("red.hour", "red.disease", "red.pregnancy.sold", "red.pregnancy.kept")

    def street_actions(self):
        fights = self.event_tries < MAX_EVENT_TRIES
        return [
            ("street.redraw", "x", None),
            *[(p, "b", None) for p in ("fight.hit", "fight.miss", "fight.win", "fight.walk_away",
                                      "fight.beaten", "event.invalid", "event.answered") if fights],
            ("street.leave", "r", None),
        ]

    def property_actions(self):
        prices = {"c": 1000, "l": 100, "f": 500}
        actions = [("property.unknown", "zz", None)]
        actions += [(f"property.buy.{k.upper()}", k, "y") for k, p in prices.items() if self.money >= p]
        actions += [("property.refused", k, "y") for k, p in prices.items() if self.money < p][:1]
        return actions + [("property.decline", "l", "n"), ("property.leave", "r", None)]

    def red_room_actions(self):
        hours_open = self.hours < MAX_HOURS and any(not self.seen[p] for p in self.HOUR_PATHS)
        actions = [("red.unknown", "zz", None)]
        if hours_open and self.condoms == 0 and self.money >= 100:
            actions += [(p, "f", "y") for p in self.HOUR_PATHS]
        actions += [("red.lap_dance", "l", "y"), ("red.lap_dance_declined", "l", "n")]
        if self.money >= 2000:
            actions.append(("red.person", "b", "y"))
        if not hours_open and self.money >= 10:
            actions.append(("red.condoms", "p", "y"))
        if self.condoms > 0 and self.money >= 100:
            actions.append(("red.hour_condom", "f", "y"))
        return actions + [("red.decline", "b", "n"), ("red.leave", "r", None)]

    def doctor_actions(self):
        actions = [("doctor.decline", "c", "n")]
        if self.disease and self.money >= 100:
            actions.append(("doctor.cure", "c", "y"))
        return actions + [("doctor.back", "r", None)]

    def actions(self, location):
        return {STREETS: self.street_actions, PROPERTY: self.property_actions,
                RED: self.red_room_actions, DOCTOR: self.doctor_actions}[location]()

    def next_action(self, location):
        for path, word, answer in self.actions(location):
            if not self.seen[path]:
                return word, answer
        return None

    def room_answer(self, location):
        action = self.next_action(location)
        word, self.intent = action or (self.actions(location)[-1][1], None)
        return word

    def menu_answer(self):
        if not self.seen["menu.unknown"]:
            # A whole word that starts with a key picks nothing: the first label's first word.
            return next(iter(self.menu)).split()[0].lower()
        if not self.seen["break_room"]:
            return self.menu[BREAK]
        for label in (PROPERTY, STREETS, RED, DOCTOR):
            if label not in self.missing and self.next_action(label):
                return self.menu[label]
        return self.menu[QUIT if GOODBYE in self.missing else GOODBYE]

    def menu_label(self, answer):
        """The label that `answer` picked at the headquarters, or None."""
        return next((label for label, key in self.menu.items() if answer == key), None)

    def fight_answer(self):
        if self.seen["fight.win"] and not self.seen["fight.walk_away"]:
            return "g"
        if self.seen["fight.beaten"] and self.seen["fight.win"]:
            # Only the random event may be left to see: each new fight is another chance.
            return "g"
        return "f"

    def event_answer(self, screen):
        if not self.seen["event.invalid"]:
            return "9"
        self.events += 1
        return screen.options[self.events % len(screen.options)]

    def answer(self, screen):
        kind = screen.kind
        if kind == s.NAME:
            return self.name
        if kind == s.PAUSE:
            return ""
        if kind == s.MENU:
            return self.menu_answer()
        if kind == s.STREET:
            return self.room_answer(STREETS)
        if kind == s.FIGHT:
            return self.fight_answer()
        if kind == s.EVENT:
            return self.event_answer(screen)
        if kind == s.HOME:
            self.homes += 1
            return HOME_ANSWERS[(self.homes - 1) % len(HOME_ANSWERS)]
        if kind == s.PROPERTY:
            return self.room_answer(PROPERTY)
        if kind == s.RED_ROOM:
            return self.room_answer(RED)
        if kind in (s.PROPERTY_BUY, s.RED_ROOM_BUY, s.LAP_DANCE, s.CURE):
            return self.intent or "n"
        if kind == s.PREGNANCY:
            return "n" if self.seen["red.pregnancy.sold"] else "y"
        if kind == s.DOCTOR:
            return self.room_answer(DOCTOR)
        raise AssertionError(f"a screen the reader does not know:\n{tail(screen.text)}")

    # What the last answer led to ------------------------------------------------------

    def note(self, path):
        self.seen[path] += 1

    def expect(self, condition, problem):
        if not condition:
            self.problems.append(f"{problem} (after {self.prev.kind} answered {self.sent!r})")

    def observe(self, screen):
        """Notes what the last answer showed, from the text written since it."""
        text, raw = screen.text, screen.raw
        self.seen["day_end"] += text.count("│It is a new day!│")
        prev = self.prev.kind if self.prev else None
        sent = self.sent.lower() if isinstance(self.sent, str) else None
        kind = screen.kind
        if kind in (s.MENU, s.STREET):
            self.money = s.stat(text, "Money: $") if s.stat(text, "Money: $") is not None else self.money
        if kind == s.MENU:
            self.first_menu = self.first_menu or text
            self.condoms = s.stat(text, "Condoms: ")
            self.menu = s.menu(text) or self.menu

        if prev is None:
            self.expect(kind == s.PAUSE and "POLICE" in text, "the title screen and its pause first")
            self.note("startup.pause")
        elif prev == s.NAME:
            self.expect(kind == s.MENU, "the headquarters after the name")
            self.note("startup.name")
        elif prev == s.MENU and kind == s.MENU:
            chosen = self.menu_label(sent)
            if chosen == BREAK:
                self.expect("Not Implemented\n" + s.CLEAR in raw, "the break room's line, then a clear")
                self.note("break_room")
            elif chosen is not None:
                self.missing.add(chosen)
            else:
                self.expect(s.CLEAR not in raw, "the menu redrawn below, not cleared")
                self.note("menu.unknown")
        elif prev == s.STREET:
            if sent == "r":
                self.expect(kind == s.MENU and s.CLEAR in raw, "R to leave the streets for a fresh menu")
                self.note("street.leave")
            elif sent == "b":
                self.expect(kind in (s.FIGHT, s.EVENT), "a fight or a random event after B")
            elif kind == s.STREET:
                self.note("street.redraw")
        elif prev == s.EVENT:
            if "Invalid Choice, Fool!" in text:
                # What is left of the refused line may answer the pause at once.
                self.expect(kind in (s.PAUSE, s.EVENT), "the event again after a refusal")
                self.note("event.invalid")
            else:
                self.expect(kind == s.FIGHT, "the fight after an answered event")
                self.note("event.answered")
        elif prev == s.FIGHT:
            if sent == "f" and kind == s.MENU:
                donuts = raw.rfind("Perhaps you should lay off the donuts...\n")
                self.expect(donuts >= 0 and s.CLEAR not in raw[donuts:],
                            "a beating's lines left above the headquarters")
                self.note("fight.beaten")
            elif sent != "f":
                self.expect(kind == s.PAUSE and "You go back to HQ." in text, "walking away")
                self.note("fight.walk_away")
        elif prev == s.PROPERTY:
            if sent == "r":
                self.expect(kind == s.MENU and s.CLEAR in raw, "R to leave the property room")
                self.note("property.leave")
            elif sent not in ("c", "l", "f"):
                self.expect(kind == s.PROPERTY, "the room again after an unknown word")
                self.note("property.unknown")
        elif prev == s.PROPERTY_BUY:
            if sent == "y":
                self.expect(kind == s.PAUSE, "a pause after a yes")
                if "Get some money, broke-ass!" in text:
                    self.note("property.refused")
                else:
                    self.expect("You just purchased" in text, "the purchase line")
                    self.note("property.buy." + self.prev.item)
                    price = {"C": 1000, "L": 100, "F": 500}[self.prev.item]
                    self.money = (self.prev.money if self.prev.money is not None else self.money) - price
            else:
                self.expect(kind == s.PROPERTY and s.CLEAR not in raw, "a decline draws the room below")
                self.note("property.decline")
        elif prev == s.RED_ROOM:
            if sent == "r":
                self.expect(kind == s.MENU and s.CLEAR not in raw, "the red room returns to the menu below")
                self.note("red.leave")
            elif sent not in ("b", "p", "l", "f"):
                self.expect(kind == s.RED_ROOM, "the room again after an unknown word")
                self.note("red.unknown")
        elif prev == s.RED_ROOM_BUY:
            self.money = self.prev.money if self.prev.money is not None else self.money
            item = self.prev.item
            refused = "Get some money, broke-ass!" in text
            if sent != "y":
                self.expect(kind == s.RED_ROOM, "a decline goes back to the room")
                self.note("red.decline")
            elif refused:
                self.note(f"red.refused.{item}")
            elif item == "B":
                self.note("red.person")
                self.money -= 2000
            elif item == "P":
                self.note("red.condoms")
                self.money -= 10
                self.condoms += 5
            elif item == "F" and kind == s.RED_ROOM:
                self.note("red.hour_condom")
                self.money -= 100
                self.condoms -= 1
            elif item == "F":
                self.note("red.hour")
                self.hours += 1
                self.money -= 100
        elif prev == s.LAP_DANCE:
            self.expect(kind == s.PAUSE, "a pause after the lap-dance question")
            if sent == "y":
                self.note("red.lap_dance")
                self.money -= 20
            else:
                self.expect("Get some money, broke-ass!" in text, "the refusal line")
                self.note("red.lap_dance_declined")
        elif prev == s.PREGNANCY:
            if sent == "y":
                self.note("red.pregnancy.sold")
                self.money += 500
            else:
                self.note("red.pregnancy.kept")
        elif prev == s.DOCTOR:
            if sent != "c":
                self.expect(kind == s.PAUSE and "You head back to HQ." in text, "leaving the doctor")
                self.note("doctor.back")
        elif prev == s.CURE:
            if sent == "y" and "You pay the doctor $100" in text:
                self.note("doctor.cure")
                self.disease = False
                self.money -= 100
            elif sent != "y":
                self.expect("No cure for you. I guess." in text, "the decline line")
                self.note("doctor.decline")
        elif prev == s.HOME:
            self.expect("│It is a new day!│" in text or kind == s.PAUSE, "the day's end")
            self.note("clockout.answer." + (sent if sent in ("1", "2", "3") else "other"))

        if kind == s.PAUSE:
            if "You smash the bum for" in text:
                self.note("fight.hit")
                left = re.findall(r"The bum has  (-?\d+)  HP left", text)
                self.expect(bool(left), "the bum's hit points after a hit")
                self.expect_win = bool(left) and int(left[-1]) <= 0
            if "You missed, he dodged your attack!" in text:
                self.note("fight.miss")
            if "You got a disease!" in text:
                self.note("red.disease")
                self.disease = True
            if "You have run out of days..." in text:
                self.note("clockout.last")
            if "The game will exit now..." in text:
                self.note("game_over")
        if self.expect_win and kind != s.PAUSE:
            self.expect(kind == s.STREET, "the street after a won fight")
            self.note("fight.win")
            self.expect_win = False
        if prev == s.FIGHT and sent == "g" and self.seen["fight.beaten"]:
            self.event_tries += 1
        if kind == s.EVENT and prev != s.PAUSE:
            self.note("event.shown")

    # The game -------------------------------------------------------------------------

    def play(self, game):
        for _ in range(self.max_answers):
            try:
                screen = game.wait_screen()
            except GameEnded as end:
                self.status = end.status
                self.final_text = end.text
                return self
            except AssertionError as failure:
                raise AssertionError(f"{failure}\nlast answers: {list(self.history)}") from None
            self.observe(screen)
            if self.stop_when and self.stop_when(screen, self):
                self.history.append((screen.kind, "<end of input>"))
                self.prev = screen
                game.close_input()
                return self
            if screen.kind in self.oddities:
                answer = self.oddities.pop(screen.kind)
            else:
                answer = self.answer(screen)
            self.history.append((screen.kind, answer))
            self.prev, self.sent = screen, answer
            data = answer if isinstance(answer, bytes) else answer.encode()
            game.send(data + self.line_end)
        raise AssertionError(f"no end after {self.max_answers} answers; last: {list(self.history)}")

    def unwalked(self, locations=tuple(PATHS)):
        wanted = SPINE_PATHS.split()
        for label in locations:
            wanted += PATHS[label].split()
        return [p for p in wanted if not self.seen[p]]

    def report(self):
        walked = ", ".join(f"{k}×{v}" for k, v in sorted(self.seen.items()))
        return f"walked: {walked}\nlast answers: {list(self.history)}"
