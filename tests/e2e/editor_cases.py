"""The line editor's table of cases (tests/editor_cases.txt), as the unit tests read it."""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
PATH = os.path.join(HERE, os.pardir, "editor_cases.txt")
# The key decoder's own table of sequences, read from its source: one table for the game and
# every test.
DECODER = os.path.join(HERE, os.pardir, os.pardir, "src", "editor", "key_decoder.cpp")


def _decoder_keys():
    with open(DECODER, encoding="utf-8") as f:
        source = f.read()
    rows = re.findall(r'\{"((?:[^"\\]|\\.)*)", KeyName::k\w+, "([^"]+)"\}', source)
    if not rows:
        raise ValueError(f"no key sequences found in {DECODER}")
    return {name: seq.encode().decode("unicode_escape").encode("latin-1") for seq, name in rows}


# The keys an xterm-like terminal sends, by their names in the table.
KEYS = dict(_decoder_keys(), **{"BS": b"\x7f", "Tab": b"\t", "Enter": b"\r", "Esc": b"\x1b",
                                "lt": b"<", "gt": b">", "Paste": b"\x1b[200~",
                                "/Paste": b"\x1b[201~"})

_TOKEN = re.compile(r"<([^<>]+)>")


def tokens(notation):
    """The notation as ("text", str) and ("key", name) pieces, in order."""
    out, at = [], 0
    for match in _TOKEN.finditer(notation):
        if match.start() > at:
            out.append(("text", notation[at:match.start()]))
        out.append(("key", match.group(1)))
        at = match.end()
    if at < len(notation):
        out.append(("text", notation[at:]))
    return out


def key_bytes(name):
    """The bytes of one key of the notation; NAME*COUNT is the key COUNT times."""
    name, star, count = name.partition("*")
    if star:
        return key_bytes(name) * int(count)
    if name in KEYS:
        return KEYS[name]
    if name.startswith("M-"):
        return b"\x1b" + key_bytes(name[2:])
    if len(name) == 1:
        return name.encode()
    if len(name) == 3 and name.startswith("C-"):
        return bytes([ord(name[2]) & 0x1F])
    if len(name) == 3 and name[0] == "x":
        return bytes([int(name[1:], 16)])
    if name.startswith("U+"):
        return chr(int(name[2:], 16)).encode()
    raise ValueError(f"unknown key <{name}>")


def decode(notation):
    """The notation's bytes."""
    return b"".join(text.encode() if kind == "text" else key_bytes(text)
                    for kind, text in tokens(notation))


def read(path=PATH):
    """(width, prompt, cases); each case a dict of name, keys (the notation), shows (rows, as
    text), cursor (row, cell), line (bytes), name (text or None) and history (the line to
    answer the pause before the case's prompt with, as text)."""
    width, prompt, history, cases = None, None, "", []
    with open(path, encoding="utf-8") as f:
        for text in f.read().split("\n"):
            if not text or text.startswith("#"):
                continue
            field, _, value = text.partition(":")
            value = value[1:] if value.startswith(" ") else value
            if field == "width":
                width = int(value)
            elif field == "prompt":
                prompt = decode(value).decode()
            elif field == "history":
                history = decode(value).decode()
            elif field == "case":
                cases.append({"name": value, "keys": "", "shows": [], "cursor": (0, 0),
                              "line": b"", "name_shown": None, "history": history})
            elif field == "keys":
                cases[-1]["keys"] = value
            elif field == "shows":
                cases[-1]["shows"].append(decode(value).decode("utf-8", "replace"))
            elif field == "cursor":
                row, cell = value.split()
                cases[-1]["cursor"] = (int(row), int(cell))
            elif field == "line":
                cases[-1]["line"] = decode(value)
            elif field == "name":
                cases[-1]["name_shown"] = decode(value).decode("utf-8", "replace")
            else:
                raise ValueError(f"unknown field {field!r}")
    return width, prompt, cases


def segments(notation):
    """The notation's bytes as (pasted, bytes) runs, in order: what lies between <Paste> and
    </Paste> is pasted, the rest typed."""
    runs, pasting = [], False
    for kind, text in tokens(notation):
        if kind == "key" and text in ("Paste", "/Paste"):
            pasting = text == "Paste"
            runs.append((pasting, b""))
            continue
        data = text.encode() if kind == "text" else key_bytes(text)
        if not runs or runs[-1][0] != pasting:
            runs.append((pasting, b""))
        runs[-1] = (pasting, runs[-1][1] + data)
    return [run for run in runs if run[1] or run[0]]
