#!/usr/bin/env python3
"""Fails when two names in the given source folders differ only by case.

A reader who meets `redRoom` beside `RedRoom` has to stop and work out which is the text
and which the screen; one spelling for each name up to case avoids that. The names are the
names the code declares (types, functions, variables, members, parameters), told by where
they stand: after a type or a declaring keyword, before what ends a declarator. Comments,
literals (raw ones too) and #include lines are blanked first, so a word of the game's text
never counts, and a library's names met only in calls (std::find, .begin()) do not either.

Usage: case-collisions.py FOLDER... ; prints each collision with where its spellings stand.
"""

import collections
import os
import re
import sys

# Comments, literals and include lines first (whichever starts earliest wins), then names.
TOKEN = re.compile(
    r"""(?P<skip>//[^\n]*|/\*.*?\*/|^\s*\#\s*include[^\n]*
      |R"(?P<delim>[^(\s]{0,16})\(.*?\)(?P=delim)"
      |"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
      |(?P<name>\b[A-Za-z_][A-Za-z0-9_]*\b)""",
    re.S | re.M | re.X,
)
SOURCE = (".cpp", ".hpp", ".h", ".cc")
NOT_TYPES = set("return else case new delete throw goto sizeof co_return co_yield typename "
                "template operator and or not public private protected".split())
DECLARED = re.compile(
    r"(?:\b(?:struct|class|enum|union|namespace|using|concept)\s+(?:class\s+)?"
    r"|(?P<type>[A-Za-z_0-9]+|>|\*|&)\s*[&*]*\s+)"
    r"(?P<name>[A-Za-z_][A-Za-z0-9_]*)\s*(?=[;=({\[,):])")


def code_of(text):
    """The text with comments, literals and include lines blanked, line breaks kept."""
    return TOKEN.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)) if m.group("skip") else m.group(0),
                     text)


def names(path):
    """Each name the file declares, with the line it stands on."""
    with open(path, encoding="utf-8") as f:
        code = code_of(f.read())
    for m in DECLARED.finditer(code):
        if m.group("type") not in NOT_TYPES and m.group("name") not in NOT_TYPES:
            yield m.group("name"), code.count("\n", 0, m.start("name")) + 1


def main(folders):
    where = collections.defaultdict(dict)  # folded name -> {spelling: first place}
    for folder in folders:
        for root, _, files in sorted(os.walk(folder)):
            for file in sorted(files):
                if not file.endswith(SOURCE):
                    continue
                path = os.path.join(root, file)
                for name, line in names(path):
                    where[name.casefold()].setdefault(name, f"{path}:{line}")
    failed = False
    for spellings in sorted((v for v in where.values() if len(v) > 1), key=sorted):
        failed = True
        print("names that differ only by case: " +
              ", ".join(f"{name} ({place})" for name, place in sorted(spellings.items())),
              file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src"]))
