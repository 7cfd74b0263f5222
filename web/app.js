'use strict';

// The page around the game: a terminal fitted to the window, the line editor that feeds the
// game's reads, and the offer of a new game when one ends.
(function () {
  // 80 columns, and the rows of the tallest screen with its prompt: the game-over screen's
  // boxes, its last line and pause, and the row the cursor waits on.
  const MIN_COLUMNS = 80;
  const MIN_ROWS = 31;
  // Font sizes in CSS pixels: as large as fits, from a comfortable size down to one still
  // easy to read; below that the page scrolls. Only to keep 80 columns within a narrow
  // screen, and the whole screen on a touch screen (a phone), does the text get smaller
  // still, as pinch-zoom can then enlarge it.
  const FONT_LARGEST = 20;
  const FONT_LEGIBLE = 10;
  const FONT_SMALLEST = 5;
  const FONT_STEP = 0.5;
  // Keys typed this soon after the game ends are the player still answering it, never a
  // request for a new one.
  const NEW_GAME_DELAY_MS = 1000;

  // The game sees a true-colour terminal; the colour switches may come in the query string.
  const environment = { TERM: 'xterm-256color', COLORTERM: 'truecolor' };
  const query = new URLSearchParams(window.location.search);
  for (const name of ['NO_COLOR', 'CLICOLOR', 'CLICOLOR_FORCE']) {
    if (query.has(name)) environment[name] = query.get(name);
  }

  const terminal = new Terminal({
    allowProposedApi: true, // the game's own character widths
    convertEol: true, // a line feed returns to the first column, as a terminal's driver does
    cursorBlink: true,
    fontFamily: '"DejaVu Sans Mono", Menlo, Consolas, monospace',
    fontSize: FONT_LARGEST,
    scrollback: 5000,
    theme: { background: '#000000', foreground: '#e5e5e5' },
  });
  terminal.open(document.getElementById('terminal'));

  const page = {
    terminal,
    // Everything the game has written in this game, kept only when a test sets this flag
    // before the page loads: it grows with every answer.
    output: window.brassvaneRecordOutput === true ? '' : null,
    written: 0, // characters the game has written in this game
    reading: false, // the game waits for a line and none is queued
    games: 0, // games started
    ended: false,
    newGameFrom: Infinity, // the page's clock from which a new game may be asked for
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

  // Served from a file the page cannot fetch its WebAssembly; say what to do instead.
  if (window.location.protocol === 'file:') {
    fail(
      'Brassvane has to be served by a web server: a page opened from a file may not load ' +
        'its WebAssembly. In the source tree, run  bash scripts/web.sh  and open ' +
        'http://127.0.0.1:8000/ , or put the built site on any static web server.',
    );
    return;
  }

  fitToWindow();
  keepCursorInView();
  offerScreenReader();
  askBeforeLeaving();
  keepForOffline();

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

  const endOfGame = offerNewGame(() => {
    queued = new Uint8Array(0);
    inputEnded = false;
    editor.reset();
  });

  const host = {
    write(bytes) {
      const text = decoder.decode(bytes, { stream: true });
      page.written += text.length;
      if (page.output !== null) page.output += text;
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
      page.reading = false;
      return endOfGame();
    },
  };

  const module = { brassvaneHost: host, brassvaneEnv: environment };
  // Before the game's first byte: from then on every character is measured as the game does.
  module.onRuntimeInitialized = () => measureAsTheGame(module._BrassvaneCellWidth);
  createBrassvane(module)
    .then(() => {
      page.games += 1;
      terminal.focus();
    })
    .catch((error) => fail('The game could not be started: ' + error));

  function fail(text) {
    const message = document.createElement('p');
    message.id = 'failed';
    message.setAttribute('role', 'alert');
    message.textContent = text;
    document.getElementById('top').after(message);
  }

  // The terminal's character widths, the game's own: the game pads and frames its boxes by
  // its count of cells, so any character the terminal counted otherwise would move a frame.
  // Characters of no width join the cell before them, as in a terminal, even after a colour
  // change (which xterm.js would otherwise take as a fresh start, giving them a cell).
  function measureAsTheGame(cellWidth) {
    const known = new Int8Array(0x10000).fill(-1); // the common plane, as it is met
    const wcwidth = (codePoint) => {
      if (codePoint >= 0x10000) return cellWidth(codePoint);
      if (known[codePoint] < 0) known[codePoint] = cellWidth(codePoint);
      return known[codePoint];
    };
    terminal.unicode.register({
      version: 'brassvane',
      wcwidth,
      charProperties(codePoint, preceding) {
        const width = wcwidth(codePoint);
        // The value xterm.js unpacks: the width in bits 1-2, bit 0 set to join the cell before.
        if (width > 0) return width << 1;
        return (preceding & 6) | 1;
      },
    });
    terminal.unicode.activeVersion = 'brassvane';
    // The cells a text takes by the game's count, for the tests to hold the frames against.
    page.cellsOf = (text) => Array.from(text).reduce((sum, c) => sum + wcwidth(c.codePointAt(0)), 0);
  }

  // The size of a cell at the current font size, in CSS pixels.
  function cellSize() {
    const screen = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
    return { width: screen.width / terminal.cols, height: screen.height / terminal.rows };
  }

  // The largest font that shows 80 columns and the tallest screen in the room the header and
  // footer leave, and then as many cells as fit. The result depends on the window alone, so
  // a window resized back and forth ends where a fresh load at its size begins.
  function fitToWindow() {
    const container = document.getElementById('terminal');
    const top = document.getElementById('top');
    const bottom = document.getElementById('bottom');

    function fit() {
      const style = getComputedStyle(container);
      const across = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
      const down = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
      const width = document.documentElement.clientWidth - across;
      // The layout viewport: the visual one shrinks while a phone's keyboard is open, and the
      // terminal should not change size with it.
      const height = window.innerHeight - top.offsetHeight - bottom.offsetHeight - down;
      const legible = window.matchMedia('(pointer: coarse)').matches ? FONT_SMALLEST : FONT_LEGIBLE;
      let size = FONT_LARGEST;
      let cell;
      for (;;) {
        if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
        cell = cellSize();
        const wide = MIN_COLUMNS * cell.width <= width;
        const tall = MIN_ROWS * cell.height <= height;
        if ((wide && (tall || size <= legible)) || size <= FONT_SMALLEST) break;
        size -= FONT_STEP;
      }
      const columns = Math.max(MIN_COLUMNS, Math.floor(width / cell.width));
      const rows = Math.max(MIN_ROWS, Math.floor(height / cell.height));
      if (columns !== terminal.cols || rows !== terminal.rows) terminal.resize(columns, rows);
      if (keepCursorInView.now) keepCursorInView.now();
    }
    fit();
    fitToWindow.now = fit;
    window.addEventListener('resize', fit);
    // The end-of-game line changes the footer's height.
    new ResizeObserver(fit).observe(bottom);
  }

  // Where even the smallest legible font does not fit, the page scrolls; the row the game
  // or the player is writing on is kept in sight, above a phone's keyboard too.
  function keepCursorInView() {
    let pending = false;
    function show() {
      pending = false;
      const view = window.visualViewport;
      const screen = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
      const cell = screen.height / terminal.rows;
      const rowTop = screen.top + terminal.buffer.active.cursorY * cell;
      // The visible part of the page, in the same coordinates as the row.
      const seenTop = view ? view.offsetTop : 0;
      const seenHeight = view ? view.height : window.innerHeight;
      const margin = Math.min(cell, Math.max(0, (seenHeight - cell) / 2));
      if (rowTop + cell + margin > seenTop + seenHeight) {
        window.scrollBy(0, rowTop + cell + margin - (seenTop + seenHeight));
      } else if (rowTop - margin < seenTop) {
        window.scrollBy(0, rowTop - margin - seenTop);
      }
    }
    function later() {
      if (pending) return;
      pending = true;
      requestAnimationFrame(show);
    }
    keepCursorInView.now = later;
    terminal.onCursorMove(later);
    terminal.onWriteParsed(later);
    if (window.visualViewport) {
      window.visualViewport.addEventListener('resize', later);
    }
  }

  // A switch for xterm.js's screen-reader mode, which puts the rows into the accessibility
  // tree and announces new output; `?screenreader=1` sets it, so a link can.
  function offerScreenReader() {
    const button = document.getElementById('screen-reader');
    function set(on) {
      terminal.options.screenReaderMode = on;
      button.setAttribute('aria-pressed', on ? 'true' : 'false');
      button.textContent = on ? 'Screen reader mode: on' : 'Screen reader mode: off';
    }
    set(query.get('screenreader') === '1');
    button.addEventListener('click', () => set(!terminal.options.screenReaderMode));
  }

  // Ctrl-W closes a tab, and at a terminal it is an editing key: a game under way is not
  // thrown away without a question. Once it is over, there is nothing to lose.
  function askBeforeLeaving() {
    window.addEventListener('beforeunload', (event) => {
      if (page.games === 0 || page.ended) return;
      event.preventDefault();
      event.returnValue = '';
    });
  }

  // The manifest that lets the site be installed as an app, and the service worker that keeps
  // it for play with no server. Both only for a served page: a page from a file may fetch
  // neither.
  function keepForOffline() {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  // The end of a game: the final screen and its scrollback stay until the player asks for a
  // new game, by the button or by N. Enter, and any key in the first moment, is the player
  // still answering the last pause. `reset` forgets the ended game's input; the returned
  // function is the host's ended(), resolving when the new game is to start.
  function offerNewGame(reset) {
    const bar = document.getElementById('ended');
    const button = document.getElementById('new-game');
    let start = null;

    function request() {
      if (!start || performance.now() < page.newGameFrom) return;
      const resolve = start;
      start = null;
      page.newGameFrom = Infinity;
      bar.hidden = true;
      button.disabled = true;
      reset();
      terminal.reset();
      page.written = 0;
      if (page.output !== null) page.output = '';
      page.ended = false;
      page.games += 1;
      terminal.focus();
      resolve();
    }
    button.addEventListener('click', request);
    terminal.onData((data) => {
      if (page.ended && (data === 'n' || data === 'N')) request();
    });

    return () => {
      page.ended = true;
      page.newGameFrom = performance.now() + NEW_GAME_DELAY_MS;
      bar.hidden = false;
      button.disabled = false;
      // The keyboard stays with the terminal, where N is read; Tab reaches the button.
      terminal.focus();
      return new Promise((resolve) => (start = resolve));
    };
  }
})();
