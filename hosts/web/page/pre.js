// The page's side of the browser host, inside the game's module: drawing
// frames on the canvas, the sounds through Web Audio, and the preferences
// folder kept in IndexedDB. The game calls these on the browser's thread.
Module.golfShots = {};
Module.golfShotNames = [];

// The frame's pixels (R, G, B, A bytes) at ptr, w x h game pixels, each
// scale device pixels wide: the canvas has the game's size and the page
// shows it at whole device pixels, square and crisp.
Module.golfShowFrame = function(ptr, w, h, scale) {
  var canvas = Module.canvas;
  if (!Module.golfImage || Module.golfImage.width != w || Module.golfImage.height != h) {
    canvas.width = w;
    canvas.height = h;
    Module.golfContext = canvas.getContext('2d', { alpha: false });
    Module.golfImage = Module.golfContext.createImageData(w, h);
  }
  var ratio = window.devicePixelRatio || 1;
  var cssW = (w * scale / ratio) + 'px', cssH = (h * scale / ratio) + 'px';
  if (canvas.style.width != cssW) canvas.style.width = cssW;
  if (canvas.style.height != cssH) canvas.style.height = cssH;
  Module.golfImage.data.set(HEAPU8.subarray(ptr, ptr + w * h * 4));
  Module.golfContext.putImageData(Module.golfImage, 0, 0);
  Module.golfFrames = (Module.golfFrames || 0) + 1;
  if (Module.onGolfFrame) Module.onGolfFrame();
};

// A screenshot of the replayed script: the canvas's pixels as shown.
Module.golfKeepFrame = function(name) {
  var canvas = Module.canvas;
  Module.golfShots[name] = Module.golfContext.getImageData(0, 0, canvas.width, canvas.height);
  Module.golfShotNames.push(name);
};

Module.golfScriptEnded = function() { Module.golfReplayDone = true; };
Module.golfEnded = function() {
  Module.golfOver = true;
  if (Module.onGolfEnded) Module.onGolfEnded();
};
Module.golfStopped = function(message) {
  Module.golfError = message;
  if (Module.onGolfError) Module.onGolfError(message);
};

// Sounds: decoded once the audio context exists, which the first touch,
// click or key starts. Every sound the game plays is logged: whether the
// context ran then, and whether it was heard.
Module.golfAudio = {
  context: null, effects: null, music: null,
  sounds: [], played: [],
  start: function() {
    var a = Module.golfAudio;
    if (!a.context) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      a.context = new Context();
      a.effects = a.context.createGain();
      a.music = a.context.createGain();
      a.effects.connect(a.context.destination);
      a.music.connect(a.context.destination);
      a.effects.gain.value = a.effectsLevel === undefined ? 1 : a.effectsLevel;
      a.music.gain.value = a.musicLevel === undefined ? 1 : a.musicLevel;
      a.sounds.forEach(a.decode);
    }
    if (a.context.state == 'suspended') a.context.resume();
  },
  decode: function(s) {
    var a = Module.golfAudio;
    if (!a.context || s.buffer || s.decoding) return;
    s.decoding = true;
    a.context.decodeAudioData(s.bytes.buffer, function(b) {
      s.buffer = b;
      var w = s.waiting;
      s.waiting = null;
      if (w && performance.now() - w.at < a.lateMs) a.sound(s, w);
    }, function() { s.broken = true; });
  },
  // A sound asked for while its file is still being decoded starts when it
  // is, unless that is too late to belong to what the player sees.
  lateMs: 300,
  load: function(i, name, bytes, isMusic) {
    var s = { name: name, bytes: bytes, music: !!isMusic };
    Module.golfAudio.sounds[i] = s;
    Module.golfAudio.decode(s);
  },
  play: function(i) {
    var a = Module.golfAudio, s = a.sounds[i];
    if (!s) return;
    var entry = { name: s.name, running: !!(a.context && a.context.state == 'running'), heard: false,
      at: performance.now() };
    a.played.push(entry);
    if (!entry.running || s.broken) return;
    if (s.buffer) a.sound(s, entry);
    else s.waiting = entry;
  },
  sound: function(s, entry) {
    var a = Module.golfAudio, source = a.context.createBufferSource();
    source.buffer = s.buffer;
    source.connect(s.music ? a.music : a.effects);
    source.start();
    entry.heard = true;
  },
  setVolume: function(effects, music) {
    var a = Module.golfAudio;
    a.effectsLevel = effects;
    a.musicLevel = music;
    if (!a.context) return;
    a.effects.gain.value = effects;
    a.music.gain.value = music;
  }
};

// The preferences folder lives in IndexedDB: read before the game starts,
// written back right after each save (a save ends with a rename into the
// folder) and when the page is hidden, so closing the tab loses nothing.
Module.golfPrefs = {
  folder: '/prefs', syncing: false, again: false, flushes: 0,
  flush: function() {
    var p = Module.golfPrefs;
    if (p.syncing) { p.again = true; return; }
    p.syncing = true;
    FS.syncfs(false, function(err) {
      p.syncing = false;
      if (err) console.error('golf: the preferences could not be stored', err);
      else p.flushes++;
      if (p.again) { p.again = false; p.flush(); }
    });
  },
  mount: function() {
    var p = Module.golfPrefs;
    FS.mkdir(p.folder);
    FS.mount(IDBFS, {}, p.folder);
    addRunDependency('golf-prefs');
    FS.syncfs(true, function(err) {
      if (err) console.error('golf: the stored preferences could not be read', err);
      removeRunDependency('golf-prefs');
    });
    var rename = FS.rename;
    FS.rename = function(from, to) {
      var result = rename.apply(FS, arguments);
      if (String(to).indexOf(p.folder + '/') == 0) setTimeout(p.flush, 0);
      return result;
    };
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState == 'hidden') p.flush();
    });
    window.addEventListener('pagehide', p.flush);
  }
};

if (typeof window != 'undefined' && typeof document != 'undefined') {
  ['pointerdown', 'touchend', 'keydown'].forEach(function(type) {
    window.addEventListener(type, Module.golfAudio.start, true);
  });
  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(Module.golfPrefs.mount);
}
