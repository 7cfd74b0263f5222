'use strict';

// The page around the game: a terminal that carries the player's keys to the game and the
// game's output (its line editor's drawing included) back, and the offer of a new game when
// one ends.
(function () {
  // Enough for 80 columns of text and for the tallest screen the game draws.
  const MIN_COLUMNS = 80;
  const MIN_ROWS = 30;

  // The game sees a true-colour terminal; the colour switches may come in the query string.
  const environment = { TERM: 'xterm-256color', COLORTERM: 'truecolor' };
  const query = new URLSearchParams(window.location.search);
  for (const name of ['NO_COLOR', 'CLICOLOR', 'CLICOLOR_FORCE']) {
    if (query.has(name)) environment[name] = query.get(name);
  }

  const terminal = new Terminal({
    allowProposedApi: true, // the Unicode 11 widths
    convertEol: true, // a line feed returns to the first column, as a terminal's driver does
    cursorBlink: true,
    fontFamily: '"DejaVu Sans Mono", Menlo, Consolas, monospace',
    fontSize: 15,
    scrollback: 5000,
    theme: { background: '#000000', foreground: '#e5e5e5' },
  });
  const fit = new FitAddon.FitAddon();
  terminal.loadAddon(fit);
  terminal.loadAddon(new Unicode11Addon.Unicode11Addon());
  terminal.unicode.activeVersion = '11';
  terminal.open(document.getElementById('terminal'));

  function resize() {
    const size = fit.proposeDimensions();
    if (!size || !Number.isFinite(size.cols) || !Number.isFinite(size.rows)) return;
    const columns = Math.max(MIN_COLUMNS, size.cols);
    const rows = Math.max(MIN_ROWS, size.rows);
    if (columns !== terminal.cols || rows !== terminal.rows) terminal.resize(columns, rows);
  }
  resize();
  window.addEventListener('resize', resize);

  const page = {
    terminal,
    output: '', // everything the game has written in this game, for tests
    reading: false, // the game's line editor waits for the first key of a line
    idle: false, // the game's line editor waits for keys and none are queued
    lineKeys: [], // the bytes it has taken since its line began, for tests
    games: 0, // games started
    ended: false,
    firstScreenAt: null, // ms from navigation to the frame that first shows the game's output
  };
  window.brassvane = page;

  const keyboard = keyboardInput(terminal, page);
  page.type = keyboard.type;
  const output = outputText();

  const endedBar = document.getElementById('ended');
  const newGameButton = document.getElementById('new-game');

  function show(text) {
    if (text === '') return;
    page.output += text;
    terminal.write(text, () => {
      // The frame after the first output is parsed is the one that shows it.
      if (page.firstScreenAt === null) {
        page.firstScreenAt = false;
        requestAnimationFrame(() => (page.firstScreenAt = performance.now()));
      }
    });
  }

  const host = {
    write(bytes) {
      show(output.decode(bytes));
    },
    read(size, lineStart) {
      show(output.flush());
      return keyboard.read(size, lineStart);
    },
    columns: () => terminal.cols,
    ended() {
      page.ended = true;
      page.reading = false;
      endedBar.hidden = false;
      newGameButton.focus();
      return new Promise((resolve) => {
        newGameButton.onclick = () => {
          newGameButton.onclick = null;
          endedBar.hidden = true;
          keyboard.clear();
          terminal.reset();
          page.output = '';
          page.ended = false;
          page.games += 1;
          terminal.focus();
          resolve();
        };
      });
    },
  };

  // The game's output as the terminal is to show it. The game counts each byte that is not
  // part of a UTF-8 character as a cell of its own, as terminals show it: U+FFFD. xterm.js
  // would drop such a byte and put everything after it a cell out of place, so the page puts
  // the replacement character in itself. A character split between two writes is joined.
  function outputText() {
    const decoder = new TextDecoder();
    let carried = new Uint8Array(0); // the start of a character a write ended inside

    // The length of the UTF-8 character at bytes[i] (not ASCII): whole, 0 when the bytes end
    // inside it, -1 when it is none.
    function characterAt(bytes, i) {
      const lead = bytes[i];
      let length, low = 0x80, high = 0xbf;
      if (lead >= 0xc2 && lead <= 0xdf) length = 2;
      else if (lead >= 0xe0 && lead <= 0xef) length = 3;
      else if (lead >= 0xf0 && lead <= 0xf4) length = 4;
      else return -1;
      if (lead === 0xe0) low = 0xa0; // no overlong forms
      else if (lead === 0xed) high = 0x9f; // no surrogates
      else if (lead === 0xf0) low = 0x90;
      else if (lead === 0xf4) high = 0x8f; // nothing past U+10FFFF
      for (let k = 1; k < length; k++) {
        if (i + k >= bytes.length) return 0;
        const byte = bytes[i + k];
        if (byte < (k === 1 ? low : 0x80) || byte > (k === 1 ? high : 0xbf)) return -1;
      }
      return length;
    }

    return {
      decode(chunk) {
        let bytes = chunk;
        if (carried.length > 0) {
          bytes = new Uint8Array(carried.length + chunk.length);
          bytes.set(carried);
          bytes.set(chunk, carried.length);
        }
        let text = '';
        let start = 0;
        let i = 0;
        while (i < bytes.length) {
          const length = bytes[i] < 0x80 ? 1 : characterAt(bytes, i);
          if (length === 0) break;
          if (length > 0) {
            i += length;
          } else {
            text += decoder.decode(bytes.subarray(start, i)) + '\ufffd';
            start = i += 1;
          }
        }
        carried = bytes.slice(i);
        return text + decoder.decode(bytes.subarray(start, i));
      },
      // The game waits for keys: a character still cut off is not going to be finished.
      flush() {
        const text = '\ufffd'.repeat(carried.length);
        carried = new Uint8Array(0);
        return text;
      },
    };
  }

  // The keys as the terminal sends them, kept byte for byte until the game's line editor
  // takes them: the editor inside the game echoes and edits, so the page only carries bytes.
  // A read waits while none are queued; a resize ends the wait early (with null), so that the
  // editor draws its line again for the new width.
  function keyboardInput(terminal, page) {
    const encoder = new TextEncoder();
    let queued = []; // Uint8Arrays, oldest first
    let waiting = null; // {size, resolve} of the read that waits

    function deliver() {
      if (!waiting || queued.length === 0) return;
      const { size, resolve } = waiting;
      waiting = null;
      page.reading = page.idle = false;
      const first = queued[0];
      const bytes = first.length <= size ? first : first.subarray(0, size);
      if (bytes === first) queued.shift();
      else queued[0] = first.subarray(size);
      page.lineKeys.push(...bytes);
      resolve(bytes);
    }

    function add(bytes) {
      if (page.ended || bytes.length === 0) return;
      queued.push(bytes);
      deliver();
    }

    terminal.onData((data) => add(encoder.encode(data)));
    // Reports that are not UTF-8 come one byte to a character.
    terminal.onBinary((data) => add(Uint8Array.from(data, (c) => c.charCodeAt(0) & 0xff)));
    terminal.onResize(() => {
      if (!waiting) return;
      const { resolve } = waiting;
      waiting = null;
      page.reading = page.idle = false;
      resolve(null);
    });

    return {
      // At most `size` key bytes, once there are any. `lineStart` says the editor has just
      // begun a line: the game waits for an answer (what the tests wait for).
      read(size, lineStart) {
        if (lineStart) page.lineKeys = [];
        return new Promise((resolve) => {
          waiting = { size, resolve };
          page.idle = queued.length === 0;
          page.reading = lineStart && page.idle;
          deliver();
        });
      },
      // A new game hears nothing typed into the last one.
      clear() {
        queued = [];
      },
      // Bytes as if typed, for the tests: what no keyboard sends (invalid UTF-8) included.
      type: add,
    };
  }

  createBrassvane({ brassvaneHost: host, brassvaneEnv: environment })
    .then(() => {
      page.games += 1;
      terminal.focus();
    })
    .catch((error) => {
      const message = document.createElement('p');
      message.id = 'failed';
      message.textContent = 'The game could not be started: ' + error;
      document.body.prepend(message);
    });
})();
