"""The line editor's table of cases (tests/editor_cases.txt), read as the unit tests read it:
keys as the bytes an xterm-like terminal sends, rows and lines as bytes."""

import os
import re
from dataclasses import dataclass, field

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "editor_cases.txt")

_KEYS = {
    "Home": b"\x1b[H", "End": b"\x1b[F", "Left": b"\x1b[D", "Right": b"\x1b[C",
    "Up": b"\x1b[A", "Down": b"\x1b[B", "BS": b"\x7f", "Del": b"\x1b[3~", "Tab": b"\t",
    "Enter": b"\r", "Esc": b"\x1b", "F5": b"\x1b[15~", "lt": b"<",
    "Paste": b"\x1b[200~", "/Paste": b"\x1b[201~",
}
PASTE_START, PASTE_END = _KEYS["Paste"], _KEYS["/Paste"]


def decode(notation):
    """The bytes a notation stands for: text as UTF-8, each <name> as its key or byte."""
    out = b""
    for text, name in re.findall(r"([^<]+)|<([^>]*)>", notation):
        if text:
            out += text.encode("utf-8")
        elif name in _KEYS:
            out += _KEYS[name]
        elif len(name) == 3 and name.startswith("C-"):
            out += bytes([ord(name[2]) & 0x1F])
        elif len(name) == 3 and name.startswith("x"):
            out += bytes([int(name[1:], 16)])
        elif name.startswith("U+"):
            out += chr(int(name[2:], 16)).encode("utf-8")
        else:
            raise ValueError(f"unknown key <{name}>")
    return out


@dataclass
class Case:
    name: str
    keys: bytes = b""
    shows: list = field(default_factory=list)  # rows from the prompt's, the prompt left out
    cursor: tuple = (0, 0)  # row (0 is the prompt's) and cell
    line: bytes = b""  # what the game receives, its line feed left out
    stats_name: str = None  # the name the stats box shows, where the case gives one


@dataclass
class Table:
    width: int = 0
    prompt: bytes = b""
    cases: list = field(default_factory=list)


def read(path=TABLE):
    table = Table()
    with open(path, encoding="utf-8") as f:
        for text in f.read().splitlines():
            if not text or text.startswith("#"):
                continue
            key, colon, value = text.partition(":")
            if not colon:
                raise ValueError(f"no field in: {text}")
            value = value[1:] if value.startswith(" ") else value
            if key == "width":
                table.width = int(value)
            elif key == "prompt":
                table.prompt = decode(value)
            elif key == "case":
                table.cases.append(Case(value))
            elif not table.cases:
                raise ValueError(f"a field before the first case: {text}")
            elif key == "keys":
                table.cases[-1].keys = decode(value)
            elif key == "shows":
                table.cases[-1].shows.append(decode(value))
            elif key == "cursor":
                row, cell = value.split()
                table.cases[-1].cursor = (int(row), int(cell))
            elif key == "line":
                table.cases[-1].line = decode(value)
            elif key == "name":
                table.cases[-1].stats_name = decode(value).decode("utf-8")
            else:
                raise ValueError(f"unknown field: {key}")
    return table


def segments(keys):
    """The keys as (pasted, bytes) runs in order: what lies between the paste brackets is
    pasted, the rest typed."""
    runs, pos = [], 0
    while pos < len(keys):
        start = keys.find(PASTE_START, pos)
        if start < 0:
            runs.append((False, keys[pos:]))
            break
        if start > pos:
            runs.append((False, keys[pos:start]))
        end = keys.find(PASTE_END, start)
        end = len(keys) if end < 0 else end
        runs.append((True, keys[start + len(PASTE_START):end]))
        pos = end + len(PASTE_END)
    return runs
