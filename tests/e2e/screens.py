"""What the reader sees: which prompt the game waits at, told from the text on screen.

The same text comes from two places: the bytes the game wrote to a pipe since the last
answer, or the rows of a real terminal up to its cursor. Either way a prompt is recognised
by how the text ends, since every prompt of the game is the last thing written before a read.
"""

import os
import re
import subprocess
import unicodedata
from dataclasses import dataclass, field

CLEAR = "\x1b[H\x1b[2J"
_SGR_OR_CSI = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")

NAME = "name"
PAUSE = "pause"
MENU = "menu"
STREET = "street"
FIGHT = "fight"
EVENT = "event"
HOME = "home"
PROPERTY = "property"
PROPERTY_BUY = "property-buy"
RED_ROOM = "red-room"
RED_ROOM_BUY = "red-room-buy"
LAP_DANCE = "lap-dance"
PREGNANCY = "pregnancy"
DOCTOR = "doctor"
CURE = "cure"
CHOICE = "choice"  # a choice prompt under a box the reader does not know

PAUSE_BOX = "│Mash the 'Enter' key!│"
NAME_PROMPT = "Enter your damned name, Constable: "


def strip_escapes(text):
    return _SGR_OR_CSI.sub("", text)


def cells(text):
    """The terminal cells a text takes: wide East Asian characters take two."""
    width = 0
    for ch in text:
        if unicodedata.combining(ch):
            continue
        width += 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1
    return width


class ScreenText:
    """What a screen's rows (trailing spaces kept) and cursor (x in cells, y) read as."""

    def upto_cursor(self):
        """The screen's text from the top to the cursor, as the game wrote it."""
        row, line = self.rows[self.y], ""
        for ch in row:
            if cells(line + ch) > self.x:
                break
            line += ch
        line += " " * (self.x - cells(line))
        return "\n".join(r.rstrip() for r in self.rows[: self.y]) + ("\n" if self.y else "") + line

    def text(self):
        return "\n".join(r.rstrip() for r in self.rows).rstrip("\n")


@dataclass
class Screen:
    kind: str
    text: str  # plain text, escapes removed
    box: list = field(default_factory=list)  # inner lines of the box just above the prompt
    options: list = field(default_factory=list)  # the keys offered, e.g. ["C", "L", "F", "R"]
    money: int = None  # the cash line of a purchase screen
    item: str = None  # which purchase a question is about
    raw: str = ""  # the text with its escape sequences, as written since the last answer

    def has(self, phrase):
        return phrase in self.text


def _box_above(lines, bottom):
    """The inner lines of the framed box whose bottom edge is lines[bottom]."""
    if bottom < 0 or "└" not in lines[bottom] or not lines[bottom].rstrip().endswith("┘"):
        return None
    inner = []
    for i in range(bottom - 1, -1, -1):
        line = lines[i]
        if line.lstrip().startswith("┌"):
            inner.reverse()
            return inner
        first, last = line.find("│"), line.rfind("│")
        inner.append(line[first + 1 : last] if 0 <= first < last else line)
    return None


def _options(box):
    keys = []
    for line in box:
        m = re.match(r"\((\w)\)", line) or re.match(r"(\d)\.", line)
        if m:
            keys.append(m.group(1).upper())
    return keys


def _cash(lines):
    for line in reversed(lines[-8:]):
        m = re.match(r"Your cash: \$ (-?\d+)$", line)
        if m:
            return int(m.group(1))
    return None


def _price(lines):
    for line in reversed(lines[-8:]):
        m = re.match(r"Price:  .*?\$(\d+)", line)
        if m:
            return int(m.group(1))
    return None


def classify(text):
    """The prompt that `text` ends with, as a Screen, or None when it ends with no prompt."""
    plain = strip_escapes(text).replace("\r\n", "\n")
    lines = plain.split("\n")
    last = lines[-1]
    if last == NAME_PROMPT:
        return Screen(NAME, plain)
    if last == "" and len(lines) >= 3:
        if lines[-3] == PAUSE_BOX and lines[-2].startswith("└"):
            return Screen(PAUSE, plain)
        if lines[-3:-1] == ["(Y)es", "(N)o"]:
            return Screen(CURE, plain)
        question = lines[-2]
        if question.endswith("(Y/N)?"):
            if question.startswith("Buy a lap dance"):
                return Screen(LAP_DANCE, plain, money=_cash(lines[:-1]))
            item = {"Buy one gram": "C", "Buy five tabs": "L", "Buy 100 milligrams": "F"}
            for start, key in item.items():
                if question.startswith(start):
                    return Screen(PROPERTY_BUY, plain, money=_cash(lines[:-1]), item=key)
        return None
    if last.endswith("(Y/N) >"):
        return Screen(PREGNANCY, plain)
    if not last.endswith(">") or len(lines) < 2:
        return None
    above = lines[-2]
    if above.endswith("(Y/N)?"):
        item = {2000: "B", 10: "P", 100: "F"}.get(_price(lines[:-1]))
        return Screen(RED_ROOM_BUY, plain, money=_cash(lines[:-1]), item=item)
    if above != "Your choice," or len(lines) < 3:
        return None
    if lines[-3] == "(G)o back to HQ":
        return Screen(FIGHT, plain)
    box = _box_above(lines, len(lines) - 3)
    if box is None:
        return None
    if any("MAIN MENU" in line for line in box):
        return Screen(MENU, plain, box)
    if any(line.startswith("Bum Fights Left") for line in box):
        return Screen(STREET, plain, box)
    keys = _options(box)
    kind = CHOICE
    if keys and all(k.isdigit() for k in keys):
        kind = HOME if any(re.match(r"\d\.", line) for line in box) else EVENT
    elif set(keys) == {"C", "L", "F", "R"}:
        kind = PROPERTY
    elif set(keys) == {"B", "F", "L", "P", "R"}:
        kind = RED_ROOM
    elif set(keys) == {"C", "R"}:
        kind = DOCTOR
    return Screen(kind, plain, box, keys)


def menu(text):
    """The main menu of the last headquarters screen in `text`, as {label: key} in the order
    shown: the box's line "(H)it the Streets" is the label "Hit the Streets", picked by "h"."""
    lines = strip_escapes(text).replace("\r\n", "\n").split("\n")
    tops = [i for i, line in enumerate(lines) if line.startswith("│MAIN MENU")]
    entries = {}
    for line in lines[tops[-1] + 1 :] if tops else []:
        if not line.startswith("│"):
            break  # the menu box's bottom edge
        m = re.match(r"\((\w)\)([^│]*?) *│", line[1:])
        if m:
            entries[m.group(1) + m.group(2)] = m.group(1).lower()
    return entries


def menu_of(binary):
    """The main menu of the built program, read from its first headquarters screen."""
    shown = subprocess.run([binary], input=b"\nMenu\n", capture_output=True, timeout=60,
                           env={"PATH": os.environ.get("PATH", ""), "NO_COLOR": "1"}).stdout
    entries = menu(shown.decode("utf-8", "replace"))
    if not entries:
        raise AssertionError("no main menu found on the headquarters screen")
    return entries


def stat(text, label):
    """The last value shown after `label` (e.g. "Money: $") in a status sheet, or None."""
    found = re.findall(re.escape(label) + r"(-?\d+)", strip_escapes(text))
    return int(found[-1]) if found else None
