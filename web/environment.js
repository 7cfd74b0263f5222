// Runs inside the generated module, where the C runtime's environment lives: the page hands
// in the variables the game is to see (the terminal's kind and the colour switches).
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  Object.assign(ENV, Module['brassvaneEnv'] || {});
});
