'use strict';

// The first of the page's scripts, from the head: it takes the game's WebAssembly, which the
// page preloads before anything else, while the terminal's scripts still load and run, so
// that its bytes are in by the time the page's own script runs. That script compiles them
// and makes the game an instance in the same task as it opens the terminal (the page names
// the wasm, as every file of its build, by a name that holds its hash).
(function () {
  const file = document.getElementById('wasm').getAttribute('href');
  if (window.location.protocol === 'file:') return; // the page says to serve it instead
  if (typeof WebAssembly !== 'object') return;
  // As the page's preload asks for it, so that this is the same request.
  const bytes = fetch(file, { mode: 'no-cors', credentials: 'include' }).then((response) => {
    if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
    return response.arrayBuffer();
  });
  bytes.then(
    (buffer) => (window.brassvaneWasmBytes = buffer),
    () => {}, // the page's script fetches it again, and says if that fails
  );
  window.brassvaneWasm = bytes;
})();
