"""Writes the functions of the browser build on which a wait for the page can be, one a
line, for ASYNCIFY_ADD: only those are made able to unwind and rewind the wasm stack.

Usage: asyncify_paths.py WASM_DIS GLUE WASM OUT

GLUE and WASM are the game linked without ASYNCIFY and with its functions' names. The waits
are the imports the glue gives by an asynchronous function (EM_ASYNC_JS). A function is on a
path to one when it calls one, calls such a function directly, or calls indirectly by a type
that such a function of the table has: a virtual call (the host's reads, the byte sources)
reaches any function of its type, so every function of that type counts. What is left out
can never be below a wait on the stack; a whole game played in the page goes through every
wait the game has.
"""

import re
import subprocess
import sys

FUNC = re.compile(r" \(func \$([^\s(]+)(.*)$")
PARAM = re.compile(r"\(param \$\S+ (\w+)\)")
RESULT = re.compile(r"\(result (\w+)\)")
CALL = re.compile(r"\(call \$([^\s()]+)")
INDIRECT = re.compile(r"\(call_indirect (?:\$\S+ )?\(type \$([^\s()]+)\)")
IMPORT = re.compile(r'^ \(import "[^"]+" "([^"]+)" \(func \$([^\s()]+)', re.M)
TABLE = re.compile(r"^ \(elem \([^)]*\) (.*)\)$", re.M)


def type_of(name):
    """(params, results) of a type the disassembler names like i32_i32_=>_i32."""
    params, results = name.split("_=>_")
    return (tuple(t for t in params.split("_") if t and t != "none"),
            tuple(t for t in results.split("_") if t and t != "none"))


def functions(wat):
    """Each function's type, the functions it calls and the types it calls indirectly."""
    found, current = {}, None
    for line in wat.split("\n"):
        head = FUNC.match(line)
        if head:
            header = head.group(2).split("(local ")[0]
            current = found[head.group(1)] = (
                (tuple(PARAM.findall(header)), tuple(RESULT.findall(header))), set(), set())
        elif current is not None:
            current[1].update(CALL.findall(line))
            current[2].update(type_of(t) for t in INDIRECT.findall(line))
    return found


def readable(name):
    """The name as the list takes it: the disassembler's escapes undone; a copy's suffix
    (".1"), which the list would read as a space, as a wildcard."""
    name = re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)
    return re.sub(r"\.[0-9]+$", "*", name)


def main(wasm_dis, glue, wasm, out):
    wat = subprocess.run([wasm_dis, wasm], check=True, capture_output=True, text=True).stdout
    with open(glue, encoding="utf-8") as f:
        waiting = set(re.findall(r'"([^"]+)":__asyncjs__\w+', f.read()))
    waits = {name for field, name in IMPORT.findall(wat) if field in waiting}
    if not waits:
        raise SystemExit(f"{glue}: no import that waits")
    found = functions(wat)
    table = set(re.findall(r"\$([^\s()]+)", TABLE.search(wat).group(1)))
    on_path = set(waits)
    grew = True
    while grew:
        reached_types = {found[f][0] for f in on_path & table}
        grew = False
        for name, (_, calls, indirect) in found.items():
            if name not in on_path and (calls & on_path or indirect & reached_types):
                on_path.add(name)
                grew = True
    names = sorted({readable(n) for n in on_path - waits})
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(n + "\n" for n in names))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
