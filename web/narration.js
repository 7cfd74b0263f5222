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
  // newest away (Orca: more than 50). So a screen goes into the log only once the terminal
  // has drawn it and a moment more has passed for those events to be dealt with.
  const SETTLE_MS = 300;

  const play = document.getElementById('play');
  const log = document.getElementById('narration');
  const foot = document.getElementById('text-line');
  const footPrompt = document.getElementById('text-prompt');
  const footTyped = document.getElementById('text-typed');
  const readerButton = document.getElementById('screen-reader');
  const viewButton = document.getElementById('text-view');
  const decoder = new TextDecoder();
  page.screens = 0; // screens put in the log, for the tests: the log keeps only the last ones

  let reader = false; // screen-reader mode
  let view = false; // text view
  let told = ''; // what the game has put on screen since its last clear or wait
  let waiting = null; // the screen the game waits at: {body, prompt}
  let logged = null; // the last screen put in the log

  function on() {
    return reader || view;
  }

  // The screen split where the prompt begins: the unfinished last line, if any.
  function screenOf(text) {
    const end = text.lastIndexOf('\n') + 1;
    return { body: text.slice(0, end), prompt: text.slice(end) };
  }

  function addToLog(screen) {
    logged = screen;
    if (screen.body.trim() === '' && screen.prompt.trim() === '') return;
    const entry = document.createElement('div');
    entry.className = 'screen';
    const body = document.createElement('span');
    body.textContent = screen.body;
    const prompt = document.createElement('span');
    prompt.className = 'prompt';
    prompt.textContent = screen.prompt;
    entry.append(body, prompt);
    log.append(entry);
    page.screens += 1;
    while (log.childElementCount > KEPT_SCREENS) log.firstElementChild.remove();
  }

  // The line being typed, in the form the game's line editor shows it (the game tells it so).
  function showTyped(line) {
    footTyped.textContent = line;
    if (view) foot.scrollIntoView({ block: 'nearest' });
  }

  // `bytes` is a view of the game's memory, good only during the call.
  function narrate(kind, bytes) {
    if (kind === TOLD.typing && !(view && waiting)) return;
    const text = bytes.length ? decoder.decode(bytes) : '';
    if (kind === TOLD.text) {
      if (waiting) {
        // The answer is in: the next screen begins.
        waiting = null;
        footPrompt.textContent = '';
        showTyped('');
      }
      told += text;
    } else if (kind === TOLD.cleared) {
      told = '';
    } else if (kind === TOLD.waiting) {
      const screen = screenOf(told);
      waiting = screen;
      told = '';
      footPrompt.textContent = screen.prompt;
      showTyped('');
      if (!reader) {
        if (view) addToLog(screen);
        return;
      }
      terminal.write('', () =>
        requestAnimationFrame(() =>
          setTimeout(() => {
            if (on() && logged !== screen) addToLog(screen);
          }, SETTLE_MS),
        ),
      );
    } else if (kind === TOLD.typing) {
      showTyped(text);
    }
  }

  // Switched on while the game waits, the log starts with the screen it waits at.
  function update() {
    log.hidden = !on();
    play.classList.toggle('text-view', view);
    page.textView = view;
    foot.hidden = !view;
    if (!on()) {
      log.replaceChildren();
      logged = null;
    } else if (waiting && logged !== waiting) {
      addToLog(waiting);
    }
    if (view) foot.scrollIntoView({ block: 'nearest' });
  }

  // xterm.js announces new rows and typed characters in a live region of its own; with the
  // log announcing each screen once, that region is silenced. Its rows stay readable.
  function silenceTerminalAnnouncements() {
    const region = terminal.element.querySelector('.live-region');
    if (!region) return;
    region.setAttribute('aria-live', 'off');
    region.setAttribute('aria-hidden', 'true');
  }

  function setReader(value) {
    reader = value;
    terminal.options.screenReaderMode = value;
    if (value) silenceTerminalAnnouncements();
    readerButton.setAttribute('aria-pressed', value ? 'true' : 'false');
    readerButton.textContent = value ? 'Screen reader mode: on' : 'Screen reader mode: off';
    update();
  }

  function setView(value) {
    view = value;
    viewButton.setAttribute('aria-pressed', value ? 'true' : 'false');
    viewButton.textContent = value ? 'Text view: on' : 'Text view: off';
    update();
  }

  // A switch gives the keyboard back to the terminal, so that the next key is the game's
  // and Enter answers the game rather than pressing the switch again.
  readerButton.addEventListener('click', () => {
    setReader(!reader);
    terminal.focus();
  });
  viewButton.addEventListener('click', () => {
    setView(!view);
    terminal.focus();
  });
  // In the text view the terminal is out of sight; a tap on the text brings up the keyboard.
  play.addEventListener('click', (event) => {
    if (view && !event.target.closest('a, button')) terminal.focus();
  });

  // On a phone held upright the 80 columns are tiny: the page offers the text view there.
  const upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  const offer = document.getElementById('text-view-offer');
  function offerWhenUpright() {
    offer.hidden = !upright.matches;
  }
  upright.addEventListener('change', offerWhenUpright);
  offerWhenUpright();

  setReader(query.get('screenreader') === '1');
  setView(query.get('textview') === '1');
  // Started in the mode, the keyboard is the terminal's from the first moment: a screen
  // reader then waits in its focus mode for the log's first screen, instead of reading the
  // whole page, the terminal's rows and their frames, as a document that has just loaded.
  if (reader) terminal.focus();

  return { narrate };
};
