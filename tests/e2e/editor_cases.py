"""The line editor's table of cases (tests/editor_cases.txt) and the keys of its notation, as
the build's own facts program prints them: one reader of the table, in C++, for every test.

The program's path comes in BRASSVANE_EDITOR_FACTS, which the build sets for the tests it
registers.
"""

import functools
import json
import os
import subprocess


def _facts(*args):
    program = os.environ.get("BRASSVANE_EDITOR_FACTS")
    if not program:
        raise RuntimeError("BRASSVANE_EDITOR_FACTS names no program: the build sets it to "
                           "brassvane_editor_facts")
    run = subprocess.run([program, *args], capture_output=True, check=False)
    if run.returncode != 0:
        raise RuntimeError(f"{program} {' '.join(args)}: {run.stderr.decode(errors='replace')}")
    return json.loads(run.stdout)


def _tokens(tokens):
    return [{"key": t["key"], "bytes": bytes.fromhex(t["bytes"]), "count": t["count"]}
            for t in tokens]


@functools.cache
def _all():
    return _facts()


@functools.cache
def keys():
    """Every key the notation names, by name: its bytes as an xterm-like terminal sends them."""
    return {name: bytes.fromhex(data) for name, data in _all()["keys"].items()}


def read_keys(*notations):
    """Sequences of keys in the notation, each as its pieces: dicts of key (the name, or None
    for text), bytes (of the text, or of one press) and count."""
    return [_tokens(tokens) for tokens in _facts(*notations)["sequences"]] if notations else []


def joined(tokens):
    return b"".join(t["bytes"] * t["count"] for t in tokens)


def read():
    """(width, prompt, cases); each case a dict of name, keys (the pieces, as read_keys gives
    them for a sequence), bytes (all the keys), shows (rows, as text), cursor (row, cell),
    line (bytes), name_shown (text or None) and history (the line to answer the pause before
    the case's prompt with, as text)."""
    table = _all()["table"]
    history = bytes.fromhex(table["history"]).decode()
    cases = []
    for case in table["cases"]:
        shown = case["name_shown"]
        cases.append({
            "name": case["name"],
            "keys": _tokens(case["keys"]),
            "bytes": bytes.fromhex(case["bytes"]),
            "shows": [bytes.fromhex(row).decode("utf-8", "replace") for row in case["shows"]],
            "cursor": tuple(case["cursor"]),
            "line": bytes.fromhex(case["line"]),
            "name_shown": (None if shown is None
                           else bytes.fromhex(shown).decode("utf-8", "replace")),
            "history": history,
        })
    return table["width"], bytes.fromhex(table["prompt"]).decode(), cases


def segments(tokens):
    """The keys' bytes as (pasted, bytes) runs, in order: what lies between <Paste> and
    </Paste> is pasted, the rest typed."""
    runs, pasting = [], False
    for token in tokens:
        if token["key"] in ("Paste", "/Paste"):
            pasting = token["key"] == "Paste"
            runs.append((pasting, b""))
            continue
        data = token["bytes"] * token["count"]
        if not runs or runs[-1][0] != pasting:
            runs.append((pasting, b""))
        runs[-1] = (pasting, runs[-1][1] + data)
    return [run for run in runs if run[1] or run[0]]
