// Starts Brambleton Golf in the page: one of the game's two builds (the one
// with threads where the page is cross-origin isolated, else the one of a
// single thread), a loading bar while its data arrives, and a message where
// the browser cannot run it. A test may ask for a form (?form=single or
// threads) and replay a headless script (?replay=FILE&size=WxH).
(function() {
  'use strict';
  var query = new URLSearchParams(location.search);
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');
  var canvas = document.getElementById('canvas');

  function tell(text) {
    loading.style.display = 'none';
    document.getElementById('text').textContent = text;
    document.getElementById('message').style.display = 'flex';
  }

  // Both builds use WebAssembly's 128-bit lanes: a module of one function
  // that makes one (i32.const 0, i8x16.splat) is valid only where they are.
  var lanes = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
    10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' ||
      !WebAssembly.validate(lanes)) {
    tell('This browser cannot run Brambleton Golf: it has no WebAssembly, or one without SIMD. ' +
         'Any recent Chrome, Firefox, Safari or Edge plays it.');
    return;
  }

  var threads = self.crossOriginIsolated === true && typeof SharedArrayBuffer === 'function';
  var form = query.get('form') || (threads ? 'threads' : 'single');
  if (form !== 'threads' && form !== 'single') form = 'single';
  if (form === 'threads' && !threads) form = 'single';

  // "Downloading data... (loaded/total)" from the module's loader.
  function setStatus(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      fill.style.width = Math.min(100, 100 * Number(m[1]) / Number(m[2])) + '%';
      statusLine.textContent = 'Loading the course…';
    } else if (text) {
      statusLine.textContent = text.replace(/\.\.\.$/, '…');
    }
  }

  var args = [];
  var replay = query.get('replay');
  if (query.get('size')) args.push('--size', query.get('size'));
  if (query.get('course')) args.push('--course', query.get('course'));
  if (replay) args.push('--script', '/replay.txt', '--prefs', '/replay-prefs');

  var Module = window.Module = {
    canvas: canvas,
    arguments: args,
    form: form,
    setStatus: setStatus,
    locateFile: function(path) { return form + '/' + path; },
    preRun: [],
    onRuntimeInitialized: function() { loading.style.display = 'none'; canvas.focus(); },
    onGolfFrame: function() {
      if (loading.style.display !== 'none') loading.style.display = 'none';
    },
    onGolfEnded: function() { tell('Thanks for playing Brambleton Golf. Reload the page to play again.'); },
    onGolfError: function(message) { tell('Brambleton Golf cannot start: ' + message); },
    onAbort: function(what) { tell('Brambleton Golf stopped: ' + what + '. Reload the page to try again.'); },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); }
  };

  function start(scriptText) {
    if (scriptText !== undefined) {
      Module.preRun.push(function() { FS.writeFile('/replay.txt', scriptText); });
    }
    var s = document.createElement('script');
    s.src = form + '/golf.js';
    s.onerror = function() { tell('The game could not be loaded. Check the connection and reload the page.'); };
    document.body.appendChild(s);
  }

  if (replay) {
    fetch(replay).then(function(r) { return r.text(); }).then(start, function() { tell('No script ' + replay); });
  } else {
    start();
  }

  // Installs to the home screen and plays offline once loaded.
  if ('serviceWorker' in navigator && !replay && location.protocol !== 'file:') {
    var files = ['golf.js', 'golf.wasm', 'golf.data'].concat(form === 'threads' ? ['golf.worker.js'] : []);
    navigator.serviceWorker.register('sw.js').then(function() { return navigator.serviceWorker.ready; })
      .then(function(registration) {
        registration.active.postMessage({ keep: files.map(function(f) { return form + '/' + f; }) });
      }).catch(function() {});
  }
})();
