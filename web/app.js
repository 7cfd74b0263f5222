'use strict';

// The page around the game: a terminal fitted to the window that carries the player's keys
// to the game and the game's output (its line editor's drawing included) back, and the offer
// of a new game when one ends. It is set up once the game's WebAssembly is here (boot.js
// began fetching it first), at once where it already is, or has failed to come: then the
// terminal opens and the game is compiled and started in the same task (the browser compiles
// a function of it when it is first called, so the compile itself is short), and it writes
// its first screen before the terminal draws a frame. A terminal opened before the wasm is in
// would draw an empty frame first, and the game's screen only at the frame after.
(function (setUp) {
  const fetched = window.brassvaneWasm;
  if (window.brassvaneWasmBytes) setUp(window.brassvaneWasmBytes);
  else if (fetched) fetched.then(setUp, () => setUp(null));
  else setUp(null);
})(function (gameBytes) {
  // What the page knows of the game, from the game's C++ (facts.js, written by the build).
  const facts = window.brassvaneFacts;
  // The game's widest line, which fewer columns would wrap, and the rows of the tallest
  // screen, the final one, with the row the Enter that ends its pause moves the cursor to, so
  // that it keeps its top row.
  const MIN_COLUMNS = facts.minColumns;
  const MIN_ROWS = facts.minRows;
  // Font sizes in CSS pixels: as large as fits, from a comfortable size down to one still
  // easy to read; below that the page scrolls, the header out of sight. Only to keep every
  // column within a narrow screen, the final screen and the line saying the game is over
  // in one window, and the whole screen on a touch screen (a phone), does the text get
  // smaller still, as pinch-zoom can then enlarge it.
  const FONT_LARGEST = 20;
  const FONT_LEGIBLE = 10;
  const FONT_SMALLEST = 5;
  const FONT_STEP = 0.5;
  const FONT_FAMILY = '"DejaVu Sans Mono", Menlo, Consolas, monospace';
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
    fontFamily: FONT_FAMILY,
    ...predictedSize(),
    scrollback: 5000,
    theme: { background: '#000000', foreground: '#e5e5e5' },
  });
  // Loaded before the terminal opens, the WebGL renderer draws from the start, and xterm.js
  // makes no DOM renderer first only to replace it.
  const webgl = loadWebgl();
  terminal.open(document.getElementById('terminal'));

  // Copies for the tests, kept only when a test sets this flag before the page loads: they
  // grow with every answer.
  const recording = window.brassvaneRecordOutput === true;
  const page = {
    terminal,
    output: recording ? '' : null, // everything the game has written in this game
    written: 0, // characters the game has written in this game
    reading: false, // the game's line editor waits for the first key of a line
    idle: false, // the game's line editor waits for keys and none are queued
    lineKeys: recording ? [] : null, // the bytes it has taken since its line began
    games: 0, // games started
    ended: false,
    newGameFrom: Infinity, // the page's clock from which a new game may be asked for
    firstScreenAt: null, // ms from navigation to the frame that first shows the game's output
    renderer: 'dom', // what draws the cells: 'webgl', or xterm.js's own 'dom'
    facts, // what the page knows of the game, for the tests
  };
  window.brassvane = page;

  // Served from a file the page cannot fetch its WebAssembly; say what to do instead.
  if (window.location.protocol === 'file:') {
    fail(
      'Brassvane has to be served by a web server: a page opened from a file may not load ' +
        'its WebAssembly. In the source tree, run  bash scripts/web.sh  and open ' +
        'http://127.0.0.1:8000/ , or put the built site on any static web server.',
    );
    return;
  }

  drawCellsTrue(webgl);
  fitToWindow();
  keepCursorInView();
  pasteAsText();
  shiftTabLeaves();
  // The screen-reader mode and the text view (narration.js).
  const narration = window.brassvaneNarration(terminal, query, page);
  askBeforeLeaving();
  keepForOffline();

  const keyboard = keyboardInput();
  page.type = keyboard.type;
  // The game hands over whole characters of UTF-8 only (its host puts U+FFFD in for a byte
  // that is none, where xterm.js would drop it).
  const output = new TextDecoder();
  const endOfGame = offerNewGame(keyboard.clear);

  function show(text) {
    if (text === '') return;
    page.written += text.length;
    if (page.output !== null) page.output += text;
    if (page.firstScreenAt === null) parseAtOnce();
    terminal.write(text, () => {
      // The frame after the first output is parsed is the one that shows it.
      if (page.firstScreenAt === null) {
        page.firstScreenAt = false;
        requestAnimationFrame(() => (page.firstScreenAt = performance.now()));
      }
    });
  }

  // xterm.js parses a write after a timer, so the first screen would wait for the renderer's
  // first frame, drawn empty, before it is parsed, and show only in the frame after. A write
  // that follows the player's input it parses at once: an empty input counts as that and
  // sends nothing, and so the first frame shows the first screen.
  function parseAtOnce() {
    terminal.input('', true);
  }

  const host = {
    write(bytes) {
      show(output.decode(bytes));
    },
    read: (size, lineStart) => keyboard.read(size, lineStart),
    columns: () => terminal.cols,
    rows: () => terminal.rows,
    narrate: (kind, bytes) => narration.narrate(kind, bytes),
    ended() {
      page.reading = page.idle = false;
      return endOfGame();
    },
  };

  const module = { brassvaneHost: host, brassvaneEnv: environment };
  module.instantiateWasm = instantiateGame;
  // Before the game's first byte: from then on every character is measured as the game does.
  module.onRuntimeInitialized = () => measureAsTheGame(module._BrassvaneCellWidth);
  createBrassvane(module)
    .then(() => {
      page.games += 1;
      terminal.focus();
    })
    .catch((error) => fail('The game could not be started: ' + error));

  // The game's WebAssembly as the head's script fetched it, compiled and made an instance at
  // once, so that the game starts now; fetched here instead where that could not start or
  // failed.
  function instantiateGame(imports, receive) {
    if (gameBytes) {
      receive(new WebAssembly.Instance(new WebAssembly.Module(gameBytes), imports));
      return {};
    }
    fetch(document.getElementById('wasm').getAttribute('href'), { credentials: 'same-origin' })
      .then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receive(result.instance))
      .catch((error) => fail('The game could not be started: ' + error));
    return {};
  }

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

  // The largest font that shows the widest line and the tallest screen in the room the header and
  // footer leave, and then as many cells as fit. The result depends on the window alone, so
  // a window resized back and forth ends where a fresh load at its size begins.
  function fitToWindow() {
    const bottom = document.getElementById('bottom');

    function fit() {
      const room = terminalRoom();
      const { width, height } = room;
      // The same room gives the same size: nothing to measure (the observer calls at once).
      const measured = `${width} ${height} ${room.ending} ${room.legible}`;
      if (measured === fitted) {
        if (keepCursorInView.now) keepCursorInView.now();
        return;
      }
      fitted = measured;
      // The size the font's metrics say fits, then, where the terminal's own cells at that size
      // do not fit after all, the sizes below it until one does: every size tried is a font
      // the renderer sets up, and a page that loads at the size predicted tries none.
      const sizes = fontSizes();
      const last = sizes.length - 1; // the smallest always serves
      let i = sizes.indexOf(predictedSize().fontSize);
      for (;;) {
        if (terminal.options.fontSize !== sizes[i]) terminal.options.fontSize = sizes[i];
        if (i === last || fitsIn(sizes[i], cellSize(), room)) break;
        i += 1;
      }
      const cell = cellSize();
      const columns = Math.max(MIN_COLUMNS, Math.floor(width / cell.width));
      const rows = Math.max(MIN_ROWS, Math.floor(height / cell.height));
      if (columns !== terminal.cols || rows !== terminal.rows) terminal.resize(columns, rows);
      if (keepCursorInView.now) keepCursorInView.now();
    }
    let fitted = null; // the room the font was last fitted to
    fit();
    // Fits again whatever the room: the cells are measured anew (another renderer draws them).
    fitToWindow.now = () => {
      fitted = null;
      fit();
    };
    window.addEventListener('resize', fit);
    // The footer may wrap its line of controls anew.
    new ResizeObserver(fit).observe(bottom);
  }

  // The font sizes the fit chooses from, largest first.
  function fontSizes() {
    const sizes = [];
    for (let size = FONT_LARGEST; size >= FONT_SMALLEST; size -= FONT_STEP) sizes.push(size);
    return sizes;
  }

  // The room the terminal has in CSS pixels, and the smallest font it keeps to when the room
  // is short of height.
  function terminalRoom() {
    const container = document.getElementById('terminal');
    const style = getComputedStyle(container);
    const across = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const down = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const top = document.getElementById('top').offsetHeight;
    const footer = document.getElementById('bottom');
    // The footer down to the end of the line that says the game is over (which keeps its
    // room while hidden), and the margin it is brought into sight with.
    const ended = document.getElementById('ended');
    const endLine =
      ended.getBoundingClientRect().bottom -
      footer.getBoundingClientRect().top +
      parseFloat(getComputedStyle(ended).scrollMarginBottom);
    return {
      // What the terminal's own parent gives it: the window's width less any scrollbar and
      // the gutter kept for one (which the document's clientWidth may count as room).
      width: container.parentElement.clientWidth - across,
      // The layout viewport: the visual one shrinks while a phone's keyboard is open, and the
      // terminal should not change size with it.
      height: window.innerHeight - top - footer.offsetHeight - down,
      // The same with the header scrolled away and the footer below the end-of-game line out
      // of sight: the room of the final screen and that line, together.
      ending: window.innerHeight - endLine - parseFloat(style.paddingBottom),
      legible: window.matchMedia('(pointer: coarse)').matches ? FONT_SMALLEST : FONT_LEGIBLE,
    };
  }

  // Whether the widest line and the tallest screen fit the room in cells of the size given at that
  // font size: where the room is short of height, a legible font is kept and the page scrolls,
  // as long as the final screen and the line saying the game is over are in the window at
  // once.
  function fitsIn(size, cell, room) {
    const wide = MIN_COLUMNS * cell.width <= room.width;
    const tall = MIN_ROWS * cell.height <= room.height;
    const ending = MIN_ROWS * cell.height <= room.ending;
    return (wide && (tall || (size <= room.legible && ending))) || size <= FONT_SMALLEST;
  }

  // The largest font size at which the cells fit the room as the renderer makes them from the
  // font's metrics: the character's advance and the font's ascent and descent (what xterm.js
  // measures), the WebGL renderer's cell on whole device pixels, narrower by the fraction and
  // taller by it; and the columns and rows that then fit, so that the terminal starts at the
  // size the fit then finds. The fit checks it against the terminal's own cells.
  function predictedSize() {
    const context = document.createElement('canvas').getContext('2d');
    const ratio = window.devicePixelRatio || 1;
    const room = terminalRoom();
    const sizes = fontSizes();
    for (const size of sizes) {
      context.font = `${size}px ${FONT_FAMILY}`;
      const metrics = context.measureText('W');
      const cell = {
        width: Math.floor(metrics.width * ratio) / ratio,
        height:
          Math.ceil((metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) * ratio) /
          ratio,
      };
      if (fitsIn(size, cell, room) || size === sizes[sizes.length - 1]) {
        return {
          fontSize: size,
          cols: Math.max(MIN_COLUMNS, Math.floor(room.width / cell.width)),
          rows: Math.max(MIN_ROWS, Math.floor(room.height / cell.height)),
        };
      }
    }
  }

  // The cells drawn by xterm.js's WebGL renderer: it draws the frames' lines and the blocks as
  // shapes of its own on whole device pixels, so a frame meets itself from row to row and a
  // coloured row's background meets its frame at any cell size, where the font's glyphs at a
  // fractional size jog and leave gaps. Where WebGL is missing, or its context is lost, xterm.js
  // draws with its DOM renderer again. The WebGL renderer serves in screen-reader mode too:
  // what a screen reader reads is xterm.js's accessibility tree, which it builds from the
  // buffer whatever draws the cells (the DOM renderer's rows are hidden from it), while the
  // DOM renderer's own rows, rewritten with every screen, only add to the events a reader
  // must work through before it comes to the screen's entry in the log.
  // The renderer is chosen before the font is fitted, as each measures a cell its own way (the
  // WebGL one on whole device pixels): the fit measures the cells as they will be drawn.
  function loadWebgl() {
    if (typeof WebglAddon === 'undefined') return null;
    const addon = new WebglAddon.WebglAddon();
    // Loaded before the terminal opens, the addon puts itself off until the opening, where
    // xterm.js calls its activate again; where no WebGL2 context can be had it fails there,
    // which xterm.js would report as an uncaught error, and the DOM renderer draws instead.
    const activate = addon.activate.bind(addon);
    let drawing = false;
    addon.activate = (opening) => {
      if (!opening.element) return activate(opening);
      try {
        activate(opening);
        drawing = true;
      } catch (error) {
        // no WebGL2 here
      }
    };
    terminal.loadAddon(addon);
    return { addon, drawing: () => drawing };
  }

  // Whether the WebGL renderer took over as the terminal opened, and the DOM renderer again if
  // its context is lost.
  function drawCellsTrue(webgl) {
    if (!webgl) return;
    const { addon } = webgl;
    if (!webgl.drawing()) {
      addon.dispose();
      return;
    }
    page.renderer = 'webgl';
    addon.onContextLoss(() => {
      addon.dispose();
      page.renderer = 'dom';
      if (fitToWindow.now) fitToWindow.now();
    });
  }

  // A paste is text for the line, whatever it holds. The terminal brackets a paste with
  // markers while the game's line editor asks for it, and the editor takes everything up to
  // the closing marker as text; a pasted copy of that marker would end the paste early, and
  // what follows it (Ctrl-U, Ctrl-D, Enter) would act as typed keys. So the page takes the
  // paste event before xterm.js does (capturing, on the terminal's container: the text area
  // and the terminal's element both hear pastes) and hands xterm.js the text without any
  // escape that begins a closing marker, whole or cut off at the text's end: the marker
  // cannot come out of what is left. Every other byte goes in as pasted, escapes included,
  // for the editor to show as text. Filtering the keys instead could not tell a pasted marker
  // from the terminal's own.
  function pasteAsText() {
    const END = facts.pasteEnd;
    const container = document.getElementById('terminal');
    container.addEventListener(
      'paste',
      (event) => {
        if (!event.clipboardData) return;
        event.preventDefault();
        event.stopImmediatePropagation();
        terminal.paste(harmlessPaste(event.clipboardData.getData('text/plain')));
      },
      true,
    );
    page.harmlessPaste = harmlessPaste;

    function harmlessPaste(text) {
      // A run of escapes before the rest of the marker goes whole, or its last would form the
      // marker anew.
      const rest = END.slice(1);
      const pieces = text.split(rest);
      let kept = pieces
        .map((piece, i) => (i < pieces.length - 1 ? piece.replace(/\x1b+$/, '') : piece))
        .join(rest);
      // An escape near the end that the closing marker would complete.
      for (let length = END.length - 1; length >= 1; length--) {
        if (kept.endsWith(END.slice(0, length))) {
          kept = kept.slice(0, kept.length - length) + END.slice(1, length);
          break;
        }
      }
      return kept;
    }
  }

  // Tab is one of the game's keys, so the terminal keeps it; Shift-Tab, which the line editor
  // binds to nothing, is the browser's again and moves the focus back out of the terminal, in
  // either mode, so that a keyboard alone can always reach the footer's buttons.
  function shiftTabLeaves() {
    terminal.attachCustomKeyEventHandler(
      (event) => !(event.key === 'Tab' && event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey),
    );
  }

  // Where even the smallest legible font does not fit, the page scrolls; the row the game
  // or the player is writing on is kept in sight, above a phone's keyboard too.
  function keepCursorInView() {
    let pending = false;
    function show() {
      pending = false;
      if (page.textView) return; // the terminal is out of sight, the text view keeps its foot in view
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
      // The keyboard stays with the terminal, where N is read (Shift-Tab leaves it for the
      // button).
      terminal.focus();
      // The footer's word that the game is over would stay below the window where the page
      // scrolls: the fit leaves room for it below the final screen.
      bar.scrollIntoView({ block: 'nearest' });
      // The log's last entry says it too; the text view brings the footer's word into sight.
      narration.ended();
      return new Promise((resolve) => (start = resolve));
    };
  }

  // The keys as the terminal sends them, kept byte for byte until the game's line editor
  // takes them: the editor inside the game echoes and edits, so the page only carries bytes.
  // A read waits while none are queued; a resize ends the wait early (with null), so that the
  // editor draws its line again for the new width.
  function keyboardInput() {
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
      if (page.lineKeys !== null) for (const byte of bytes) page.lineKeys.push(byte);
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
        if (lineStart && page.lineKeys !== null) page.lineKeys = [];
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
});
