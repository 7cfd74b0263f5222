'use strict';

// The game's screens as text, for a screen reader and for small screens. Beside the bytes
// for the terminal, the game tells the page its plain texts in reading order: each box's
// text without its frame, two boxes side by side one after the other, the lines as printed,
// the prompt; and when the screen is cleared and when it waits for an answer. Each screen
// the game waits at becomes one entry of a log (role "log": a screen reader announces each
// entry once, whole, and can read the last ones back); what a clear wipes before the game
// waits (a line shown for an instant) never gets there. Typed keys make no entry: a screen
// reader hears them from the terminal's text area.
//
// The log exists only while the screen-reader mode or the text view is on. The text view
// shows it in place of the terminal, in the page's font and wrapped to the window, with the
// prompt and the line being typed at its foot; the terminal still takes the keys.
window.brassvaneNarration = function (terminal, query, page) {
  // The log keeps the last screens only: a long game does not grow the page without end.
  const KEPT_SCREENS = 200;
  // What the game tells beside the bytes, by the numbers of the game's own (facts.js).
  const TOLD = window.brassvaneFacts.narration;
  // In the mode, the terminal's accessibility rows change with every screen, each row some
  // events for the screen reader; a reader that finds too many events waiting throws the
  // newest away (Orca: more than 50). A screen goes into the log a moment after the terminal
  // has drawn it, into a quiet queue: xterm.js brings its rows up to date at most once a
  // second, about a second after the key that answered the screen before, so their events
  // come after the entry, while it is spoken (README, Screen readers).
  const SETTLE_MS = 300;

  const play = document.getElementById('play');
  const log = document.getElementById('narration');
  const foot = document.getElementById('text-line');
  const footPrompt = document.getElementById('text-prompt');
  const footTyped = document.getElementById('text-typed');
  const heading = document.getElementById('narration-heading');
  const endLine = document.getElementById('ended');
  const readerButton = document.getElementById('screen-reader');
  const readerShortcut = document.getElementById('screen-reader-first');
  const offerLine = document.getElementById('reader-offer');
  const viewButton = document.getElementById('text-view');
  const offer = document.getElementById('text-view-offer');
  const upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  const decoder = new TextDecoder();
  page.screens = 0; // screens put in the log, for the tests: the log keeps only the last ones

  let reader = false; // screen-reader mode
  let view = false; // text view
  // What the game has put on screen since its last clear or wait: blocks (boxes side by side
  // are two), each a list of texts and pictures ({words, rows}).
  let told = [[]];
  let waiting = null; // the screen the game waits at: {blocks, prompt}
  let logged = null; // the last screen put in the log

  function on() {
    return reader || view;
  }

  function tellText(text) {
    const block = told[told.length - 1];
    const last = block[block.length - 1];
    if (typeof last === 'string') {
      block[block.length - 1] = last + text;
    } else if (last && !last.rows.endsWith('\n') && text.startsWith('\n')) {
      // A picture stands on lines of its own: the line feed that ends its last row is in it.
      if (text.length > 1) block.push(text.slice(1));
    } else if (text !== '') {
      block.push(text);
    }
  }

  // The screen split where the prompt begins: the unfinished last line of its last text.
  function screenOf(blocks) {
    const block = blocks[blocks.length - 1];
    const last = block[block.length - 1];
    if (typeof last !== 'string') return { blocks, prompt: '' };
    const end = last.lastIndexOf('\n') + 1;
    const rest = last.slice(0, end);
    const kept = blocks.slice(0, -1).concat([block.slice(0, -1).concat(rest ? [rest] : [])]);
    return { blocks: kept, prompt: last.slice(end) };
  }

  function blank(screen) {
    const empty = (item) => typeof item === 'string' && item.trim() === '';
    return screen.prompt.trim() === '' && screen.blocks.every((block) => block.every(empty));
  }

  // A picture: its words for a screen reader, its rows for the eye, in a monospace font
  // that fits the widest of them into the width (page.css), never wrapped.
  function pictureOf(picture) {
    const figure = document.createElement('div');
    figure.className = 'picture';
    const words = document.createElement('span');
    words.className = 'picture-words';
    words.textContent = picture.words + '\n';
    const rows = document.createElement('pre');
    rows.className = 'picture-rows';
    rows.setAttribute('aria-hidden', 'true');
    const lines = picture.rows.replace(/\n$/, '').split('\n');
    rows.textContent = lines.join('\n');
    const cells = page.cellsOf ? page.cellsOf : (line) => Array.from(line).length;
    rows.style.setProperty('--cells', String(Math.max(1, ...lines.map(cells))));
    figure.append(words, rows);
    return figure;
  }

  function addToLog(screen) {
    logged = screen;
    if (blank(screen)) return;
    const entry = document.createElement('div');
    entry.className = 'screen';
    const body = document.createElement('div');
    for (const items of screen.blocks) {
      const block = document.createElement('div');
      block.className = 'block';
      for (const item of items) block.append(typeof item === 'string' ? item : pictureOf(item));
      body.append(block);
    }
    const prompt = document.createElement('span');
    prompt.className = 'prompt';
    prompt.textContent = screen.prompt;
    entry.append(body, prompt);
    log.append(entry);
    page.screens += 1;
    while (log.childElementCount > KEPT_SCREENS) log.firstElementChild.remove();
    showScreenTop();
  }

  // In the text view each new screen is read from its first line: it is scrolled to the top
  // of the window (the prompt and the line being typed follow it, further down the page).
  function showScreenTop() {
    const last = log.lastElementChild;
    if (view && last) last.scrollIntoView({ block: 'start' });
  }

  // The line being typed, in the form the game's line editor shows it (the game tells it so);
  // once it changes, the foot where it stands is brought into sight.
  function showTyped(line) {
    if (footTyped.textContent === line) return;
    footTyped.textContent = line;
    if (view) foot.scrollIntoView({ block: 'nearest' });
  }

  // `bytes` is a view of the game's memory, good only during the call.
  function narrate(kind, bytes) {
    if (kind === TOLD.typing && !(view && waiting)) return;
    const text = bytes.length ? decoder.decode(bytes) : '';
    if (waiting && (kind === TOLD.text || kind === TOLD.picture || kind === TOLD.newBlock)) {
      // The answer is in: the next screen begins.
      waiting = null;
      footPrompt.textContent = '';
      showTyped('');
    }
    if (kind === TOLD.text) {
      tellText(text);
    } else if (kind === TOLD.picture) {
      told[told.length - 1].push({ words: text, rows: '' });
    } else if (kind === TOLD.pictureRows) {
      const block = told[told.length - 1];
      const picture = block[block.length - 1];
      if (picture && typeof picture !== 'string') picture.rows = text;
    } else if (kind === TOLD.newBlock) {
      told.push([]);
    } else if (kind === TOLD.cleared) {
      told = [[]];
    } else if (kind === TOLD.waiting) {
      const screen = screenOf(told);
      waiting = screen;
      told = [[]];
      footPrompt.textContent = screen.prompt;
      if (!reader) {
        if (view) addToLog(screen);
        return;
      }
      afterTheTerminal(() => {
        if (on() && logged !== screen) addToLog(screen);
      });
    } else if (kind === TOLD.typing) {
      showTyped(text);
    }
  }

  // Calls `then` once the terminal has drawn everything written to it and a moment has
  // passed; one call after another, in the order asked.
  let announced = Promise.resolve();
  function afterTheTerminal(then) {
    announced = announced
      .then(() => new Promise((resolve) => terminal.write('', resolve)))
      .then(() => new Promise((resolve) => requestAnimationFrame(resolve)))
      .then(() => new Promise((resolve) => setTimeout(resolve, SETTLE_MS)))
      .then(then);
  }

  // The end of a game, as the log's last entry: that it is over, and how to play again (the
  // footer's own words), after the final screen.
  function ended() {
    if (!on()) return;
    const put = () => {
      if (!on()) return;
      const entry = document.createElement('div');
      entry.className = 'screen end';
      entry.textContent = endLine.textContent.replace(/\s+/g, ' ').trim();
      log.append(entry);
      while (log.childElementCount > KEPT_SCREENS) log.firstElementChild.remove();
      // The text view grows down the page, past the window: the footer's word that the game
      // is over would stay below it.
      if (view) endLine.scrollIntoView({ block: 'nearest' });
    };
    if (reader) afterTheTerminal(put);
    else put();
  }

  // Switched on while the game waits, the log starts with the screen it waits at.
  function update() {
    log.hidden = heading.hidden = !on();
    play.classList.toggle('text-view', view);
    page.textView = view;
    foot.hidden = !view;
    offerWhenUpright();
    if (!on()) {
      log.replaceChildren();
      logged = null;
    } else if (waiting && logged !== waiting) {
      addToLog(waiting);
    }
    showScreenTop();
  }

  // xterm.js announces new rows and typed characters in a live region of its own; with the
  // log announcing each screen once, that region is silenced. Its rows stay readable.
  function silenceTerminalAnnouncements() {
    const region = terminal.element.querySelector('.live-region');
    if (!region) return;
    region.setAttribute('aria-live', 'off');
    region.setAttribute('aria-hidden', 'true');
  }

  // A switch shows whether it is on; a screen reader hears that from aria-pressed, and not the
  // colon as well.
  function showState(button, value) {
    button.querySelector('.state').textContent = value ? ': on' : ': off';
  }

  function setReader(value) {
    reader = value;
    terminal.options.screenReaderMode = value;
    if (value) silenceTerminalAnnouncements();
    readerButton.setAttribute('aria-pressed', value ? 'true' : 'false');
    showState(readerButton, value);
    readerShortcut.hidden = value;
    if (value) offerLine.textContent = '';
    update();
  }

  function setView(value) {
    view = value;
    viewButton.setAttribute('aria-pressed', value ? 'true' : 'false');
    showState(viewButton, value);
    update();
  }

  // A switch gives the keyboard back to the terminal, so that the next key is the game's
  // and Enter answers the game rather than pressing the switch again.
  for (const button of [readerButton, readerShortcut]) {
    button.addEventListener('click', () => {
      setReader(!reader);
      terminal.focus();
    });
  }
  viewButton.addEventListener('click', () => {
    setView(!view);
    terminal.focus();
  });
  // In the text view the terminal is out of sight; a tap on the text brings up the keyboard.
  play.addEventListener('click', (event) => {
    if (view && !event.target.closest('a, button')) terminal.focus();
  });

  // On a phone held upright the game's columns are tiny: the page offers the text view there,
  // until it is on.
  function offerWhenUpright() {
    offer.hidden = view || !upright.matches;
  }
  upright.addEventListener('change', offerWhenUpright);
  offerWhenUpright();

  // With the mode off, a screen reader is told once the page has loaded that the mode exists
  // and how to turn it on (the control just before the terminal), in a status of its own: the
  // terminal's name is not always heard at the start, as Orca, which works through a queue of
  // the browser's events, takes a focus that moved before it came to the page as its starting
  // point and says nothing of it.
  function offerTheMode() {
    const say = () => {
      if (!reader) offerLine.textContent = document.getElementById('reader-offer-words').content.textContent;
    };
    if (document.readyState === 'complete') say();
    else window.addEventListener('load', say, { once: true });
  }

  setReader(query.get('screenreader') === '1');
  setView(query.get('textview') === '1');
  offerTheMode();
  // Started in the mode, the keyboard is the terminal's from the first moment: a screen
  // reader then waits in its focus mode for the log's first screen, instead of reading the
  // whole page, the terminal's rows and their frames, as a document that has just loaded.
  if (reader) terminal.focus();

  return { narrate, ended };
};
