'use strict';

// The line editing that a terminal gives a program reading its standard input: what is typed
// is echoed and can be edited in place, and Enter hands the finished line, with its line
// feed, to the game. Nothing reaches the game before Enter, so the game reads exactly the
// bytes a terminal would have passed on.
//
// The editor never measures text itself: to show the line, it puts the cursor back where
// the line began and writes the line again, and the terminal's own idea of cell widths
// places every character (wide ones too) and the cursor.
class LineEditor {
  // `submit(text)` takes each finished line, line feed included; `endInput()` is called for
  // Ctrl-D on an empty line, the way a terminal ends the input.
  constructor(terminal, submit, endInput) {
    this.terminal = terminal;
    this.submit = submit;
    this.endInput = endInput;
    this.history = [];
    this.keys = [];
    this.busy = false;
    this.clear();
  }

  // Forgets the line being typed and what is waiting to be handled (a new game).
  reset() {
    this.keys = [];
    if (this.start) this.start.dispose();
    this.clear();
  }

  clear() {
    this.line = []; // code points
    this.cursor = 0;
    this.start = null; // a marker on the row where the line began
    this.startColumn = 0;
    this.recalled = this.history.length; // the history entry shown; length: the new line
    this.draft = null; // the new line, kept while the history is browsed
  }

  // Data from the terminal: typed keys, or a whole pasted text.
  feed(data) {
    for (const key of LineEditor.split(data)) this.keys.push(key);
    this.next();
  }

  // Keys are handled one at a time, each after the terminal has drawn everything before it,
  // so that a line starts where the game's output really left the cursor.
  next() {
    if (this.busy || this.keys.length === 0) return;
    this.busy = true;
    this.terminal.write('', () => {
      if (this.keys.length === 0) {
        this.busy = false; // a new game has dropped what was waiting
        return;
      }
      const output = this.handle(this.keys.shift());
      this.terminal.write(output, () => {
        this.busy = false;
        this.next();
      });
    });
  }

  // Splits terminal input into keys: escape sequences whole, other characters one by one.
  static split(data) {
    const keys = [];
    const pattern = /\x1b\[[0-9;?]*[\x40-\x7e]|\x1bO[\x40-\x7e]|\x1b[\s\S]?|[\s\S]/gu;
    for (const match of data.matchAll(pattern)) keys.push(match[0]);
    return keys;
  }

  // Applies one key and returns what to write to the terminal.
  handle(key) {
    switch (key) {
      case '\r':
      case '\n':
        return this.enter();
      case '\x7f':
      case '\b':
        if (this.cursor === 0) return '';
        this.line.splice(this.cursor - 1, 1);
        this.cursor -= 1;
        return this.redraw();
      case '\x1b[3~':
        if (this.cursor === this.line.length) return '';
        this.line.splice(this.cursor, 1);
        return this.redraw();
      case '\x04': // Ctrl-D
        if (this.line.length === 0) {
          this.endInput();
          return '';
        }
        return this.handle('\x1b[3~');
      case '\x1b[D':
      case '\x1bOD':
      case '\x02':
        return this.moveTo(this.cursor - 1);
      case '\x1b[C':
      case '\x1bOC':
      case '\x06':
        return this.moveTo(this.cursor + 1);
      case '\x1b[H':
      case '\x1bOH':
      case '\x1b[1~':
      case '\x1b[7~':
      case '\x01':
        return this.moveTo(0);
      case '\x1b[F':
      case '\x1bOF':
      case '\x1b[4~':
      case '\x1b[8~':
      case '\x05':
        return this.moveTo(this.line.length);
      case '\x1b[A':
      case '\x1bOA':
        return this.recall(this.recalled - 1);
      case '\x1b[B':
      case '\x1bOB':
        return this.recall(this.recalled + 1);
      case '\x15': // Ctrl-U: everything before the cursor
        this.line.splice(0, this.cursor);
        this.cursor = 0;
        return this.redraw();
      case '\x0b': // Ctrl-K: everything from the cursor on
        this.line.splice(this.cursor);
        return this.redraw();
      default:
        break;
    }
    const code = key.codePointAt(0);
    // Other control keys and escape sequences do nothing; a tab is typed as it is.
    if (key.length === 0 || code === 0x1b || (code < 0x20 && key !== '\t') || code === 0x7f) {
      return '';
    }
    this.line.splice(this.cursor, 0, key);
    this.cursor += 1;
    return this.redraw();
  }

  enter() {
    const text = this.line.join('');
    const output = (this.start ? this.redraw(this.line.length) : '') + '\r\n';
    if (text !== '' && this.history[this.history.length - 1] !== text) this.history.push(text);
    if (this.start) this.start.dispose();
    this.clear();
    this.submit(text + '\n');
    return output;
  }

  moveTo(position) {
    const to = Math.max(0, Math.min(this.line.length, position));
    if (to === this.cursor) return '';
    this.cursor = to;
    return this.redraw();
  }

  recall(index) {
    if (index < 0 || index > this.history.length || index === this.recalled) return '';
    if (this.recalled === this.history.length) this.draft = this.line;
    this.recalled = index;
    const text = index === this.history.length ? this.draft : Array.from(this.history[index]);
    this.line = text.slice();
    this.cursor = this.line.length;
    return this.redraw();
  }

  // Writes the whole line from where it began, clears what an older, longer version left
  // behind, and writes the part before the cursor again to leave the cursor there.
  redraw(cursor = this.cursor) {
    const buffer = this.terminal.buffer.active;
    if (!this.start) {
      this.start = this.terminal.registerMarker(0);
      this.startColumn = buffer.cursorX;
    }
    const row = Math.max(0, this.start.line - buffer.baseY) + 1;
    const home = `\x1b[${row};${this.startColumn + 1}H`;
    return home + this.line.join('') + '\x1b[J' + home + this.line.slice(0, cursor).join('');
  }
}
