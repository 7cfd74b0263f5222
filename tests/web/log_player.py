"""A player that reads only the page's log of screens, as a screen-reader user hears it, and
never the terminal's cells: it plays a whole game from what each screen's narration says.

It visits every room once on the first day, fights a bum, buys, then clocks out day after
day until the days run out; each screen is checked against the text the terminal shows of it.
"""

import re

import screens as s

# What a screen reader hears of a part of the log: its text, what is hidden from it left out.
_HEARD_JS = """
const heard = (node) => {
  const copy = node.cloneNode(true);
  for (const hidden of copy.querySelectorAll('[aria-hidden="true"]')) hidden.remove();
  return copy.textContent;
};
"""

# Every entry of the log as heard, and the words of its pictures.
HEARD_JS = _HEARD_JS + """
return Array.from(document.querySelectorAll('#narration .screen'), (e) => ({
  heard: heard(e), words: Array.from(e.querySelectorAll('.picture-words'), (w) => w.textContent)}));
"""

# The last screen in the log as heard, its pictures' words and rows, and how many screens the
# page has logged in this game.
_LOG_JS = _HEARD_JS + """
const p = window.brassvane, screens = document.querySelectorAll('#narration .screen:not(.end)');
const last = screens[screens.length - 1];
return {count: p.screens, ended: p.ended, written: p.written,
        body: last ? heard(last.children[0]) : null,
        prompt: last ? heard(last.children[1]) : null,
        pictures: last ? Array.from(last.querySelectorAll('.picture'), (e) => ({
          words: e.querySelector('.picture-words').textContent,
          rows: e.querySelector('.picture-rows').textContent})) : []};
"""

# The log's last entry once the game is over, if it is the end's.
END_JS = """
const last = document.querySelector('#narration .screen:last-child');
return last && last.classList.contains('end') ? last.textContent : null;
"""

BOX_DRAWING = re.compile("[\u2500-\u257f]")
# A line a reader would hear as nothing but punctuation: a picture read out as its characters.
PUNCTUATION_ONLY = re.compile(r"^[^\w\s]+$")


def punctuation_lines(text):
    """The lines of `text` made of punctuation alone (spaces aside)."""
    return [line for line in text.split("\n") if PUNCTUATION_ONLY.match(line.replace(" ", ""))]
PAUSE = "Mash the 'Enter' key!\n"
MENU_PLAN = ["h", "p", "r", "d", "b"]


def options(body):
    """The keys a screen offers: "(H)it the Streets" gives H, "2. Force..." gives 2."""
    keys = []
    for line in body.split("\n"):
        m = re.match(r"\((\w)\)", line) or re.match(r"(\d)\. ", line)
        if m:
            keys.append(m.group(1).upper())
    return keys


def shown_segments(raw, after_answer):
    """The texts the terminal shows of what the game wrote for one screen: the rows after
    its last clear (after the answer's own echo, when nothing cleared), cut at the frames'
    sides, frames and padding left out. Returns the rows' first and last segments."""
    plain = s.strip_escapes(raw).replace("\r", "")
    cleared = raw.rfind(s.CLEAR)
    if cleared >= 0:
        plain = s.strip_escapes(raw[cleared + len(s.CLEAR):]).replace("\r", "")
    elif after_answer:
        plain = plain[plain.find("\n") + 1:]
    rows = []
    for row in plain.split("\n"):
        parts = [part.strip() for part in row.split("│")]
        parts = [part for part in parts if part and not BOX_DRAWING.search(part)]
        if parts:
            rows.append(parts)
    return rows


class LogPlayer:
    def __init__(self, browser, name="東京 Sam", check=None):
        self.browser = browser
        self.name = name
        # Called with each screen: (body, prompt, rows shown, pictures).
        self.check = check
        self.seen = set()
        self.plan = list(MENU_PLAN)
        self.screens = []
        self.answers = 0

    def next_screen(self, count, since):
        def ready():
            state = self.browser.js(_LOG_JS)
            return state if state["count"] > count or state["ended"] else None
        state = self.browser.wait_for("the next screen in the log", ready)
        if state["count"] == count:
            return None  # the game ended without a further screen
        raw = self.browser.output()[since:state["written"]]
        return state, raw

    def answer(self, body, prompt):
        keys = options(body)
        if prompt == s.NAME_PROMPT:
            return self.name
        if body.endswith(PAUSE) and prompt == "":
            return ""
        if prompt.endswith("(Y/N) >"):
            self.seen.add("pregnancy")
            return "y"
        if body.endswith("(Y/N)?\n") or prompt == "" and body.endswith("(Y)es\n(N)o\n"):
            return "y" if "(Y)es" not in body else "n"
        if not prompt.endswith(">"):
            raise AssertionError(f"a screen the log player does not know:\n{body}{prompt}")
        if "MAIN MENU" in body:
            self.seen.add("menu")
            return self.plan.pop(0) if self.plan else "g"
        if keys == ["F", "G"]:
            self.seen.add("fight")
            return "f"
        if keys == ["B", "R"]:
            self.seen.add("street")
            return "r" if "fight" in self.seen else "b"
        room = {("C", "L", "F", "R"): ("property", "l"), ("B", "F", "L", "P", "R"): ("red", "l"),
                ("C", "R"): ("doctor", "c")}.get(tuple(keys))
        if room:
            name, first = room
            self.seen.add(name)
            if name + ".done" in self.seen:
                return "r"
            self.seen.add(name + ".done")
            return first
        if keys and all(k.isdigit() for k in keys):
            self.seen.add("home" if re.search(r"^\d\. ", body, re.M) else "event")
            return keys[0].lower()
        raise AssertionError(f"a screen the log player does not know:\n{body}{prompt}")

    def play(self, max_answers=3000):
        count, since, answered = 0, 0, False
        for _ in range(max_answers):
            got = self.next_screen(count, since)
            if got is None:
                return self
            state, raw = got
            count, since = state["count"], state["written"]
            body, prompt = state["body"], state["prompt"]
            self.screens.append(body + prompt)
            # Heard, a picture is its words, never its characters.
            if punctuation_lines(body + prompt):
                raise AssertionError(f"a line of punctuation alone in the log:\n{body}{prompt}")
            if self.check:
                self.check(body, prompt, shown_segments(raw, answered), state["pictures"])
            if "It is a new day!" in body:
                self.seen.add("day end")
            if "You have run out of days..." in body:
                self.seen.add("last day")
            answer = self.answer(body, prompt)
            self.answers += 1
            self.browser.type(answer, "\n")
            answered = True
        raise AssertionError(f"no end after {max_answers} answers")
