'use strict';

// The page around the game: a terminal, the line editor that feeds the game's reads, and the
// offer of a new game when one ends.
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
    reading: false, // the game waits for a line and none is queued
    games: 0, // games started
    ended: false,
    firstScreenAt: null, // ms from navigation to the frame that first shows the game's output
  };
  window.brassvane = page;

  // For tests: the writes the terminal has taken and not yet parsed, so that a screen is read
  // only once it shows everything written to it.
  page.unparsed = 0;
  const write = terminal.write.bind(terminal);
  terminal.write = (data, parsed) => {
    page.unparsed += 1;
    write(data, () => {
      page.unparsed -= 1;
      if (parsed) parsed();
    });
  };

  // Lines finished in the editor and not yet read by the game.
  let queued = new Uint8Array(0);
  let inputEnded = false;
  let waiting = null; // {size, resolve} of the read that waits
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  function take(size) {
    const bytes = queued.slice(0, size);
    queued = queued.slice(bytes.length);
    return bytes;
  }

  function deliver() {
    if (!waiting || (queued.length === 0 && !inputEnded)) return;
    const { size, resolve } = waiting;
    waiting = null;
    page.reading = false;
    resolve(take(size));
  }

  const editor = new LineEditor(
    terminal,
    (line) => {
      const bytes = encoder.encode(line);
      const joined = new Uint8Array(queued.length + bytes.length);
      joined.set(queued);
      joined.set(bytes, queued.length);
      queued = joined;
      deliver();
    },
    () => {
      inputEnded = true;
      deliver();
    },
  );
  terminal.onData((data) => {
    if (!page.ended) editor.feed(data);
  });

  const endedBar = document.getElementById('ended');
  const newGameButton = document.getElementById('new-game');

  const host = {
    write(bytes) {
      page.output += decoder.decode(bytes, { stream: true });
      terminal.write(bytes, () => {
        // The frame after the first output is parsed is the one that shows it.
        if (page.firstScreenAt === null) {
          page.firstScreenAt = false;
          requestAnimationFrame(() => (page.firstScreenAt = performance.now()));
        }
      });
    },
    read(size) {
      return new Promise((resolve) => {
        waiting = { size, resolve };
        page.reading = queued.length === 0 && !inputEnded;
        deliver();
      });
    },
    ended() {
      page.ended = true;
      page.reading = false;
      endedBar.hidden = false;
      newGameButton.focus();
      return new Promise((resolve) => {
        newGameButton.onclick = () => {
          newGameButton.onclick = null;
          endedBar.hidden = true;
          queued = new Uint8Array(0);
          inputEnded = false;
          editor.reset();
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
