'use strict';

// The first of the page's scripts, from the head: it starts fetching and compiling the game's
// WebAssembly while the terminal's scripts still load and run, so that the compile overlaps
// them instead of following them. The page's own script hands the compiled module to the game.
// The page names the wasm (as every file of its build, by a name that holds its hash).
(function () {
  const file = document.currentScript.dataset.wasm;
  if (window.location.protocol === 'file:') return; // the page says to serve it instead
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compileStreaming !== 'function') return;
  const wasm = fetch(file, { credentials: 'same-origin' });
  const compiled = WebAssembly.compileStreaming(wasm);
  compiled.catch(() => {}); // the page's script compiles it again, and says if that fails
  window.brassvaneWasm = compiled;
})();
