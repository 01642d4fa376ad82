// The browser side of the platform layer, run inside the module before main():
// - the environment the game reads (data folder, resources, language);
// - the data folder on IndexedDB: loaded before main() starts, written back after every frame
//   that changed it (one write at a time, each one transaction: a failed write leaves the stored
//   copy as it was);
// - the page being hidden is going to the background; the back gesture is the back key;
// - sound is switched on by the first touch, click or key (the browsers' autoplay rule).
// What the page shows (loading bar, messages, toast) is index.html's: it hands the functions
// Module.bivoPage.* in.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var page = Module.bivoPage || {};
  ENV.BIVO_DATA_DIR = '/data';
  ENV.BIVO_RESOURCES_DIR = '/resources';
  var language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  ENV.LANG = language.replace('-', '_') + '.UTF-8';
  // index.html?dev: the development flag (log lines of the development build).
  if (/(^|[?&])dev(=|&|$)/.test(location.search.slice(1))) ENV.BIVO_DEV_BUILD = '1';

  FS.mkdir('/data');
  var storage = { running: false, again: false, warned: false, off: false, writes: 0 };
  Module.bivoStorage = storage;
  var warn = function (what, err) {
    console.warn('Saves stay in memory: ' + what + ' (' + (err && (err.message || err)) + ')');
    if (!storage.warned) {
      storage.warned = true;
      if (page.storageProblem) page.storageProblem();
    }
  };
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (err) {
    storage.off = true;
    warn('no IndexedDB', err);
    return;
  }
  addRunDependency('bivo-data');
  FS.syncfs(true, function (err) {
    if (err) {
      // Private browsing or no IndexedDB: the game plays on with its saves in memory.
      storage.off = true;
      warn('IndexedDB could not be read', err);
    }
    removeRunDependency('bivo-data');
  });

  Module.bivoSyncData = function () {
    if (storage.off) return;
    if (storage.running) {
      storage.again = true;
      return;
    }
    storage.running = true;
    FS.syncfs(false, function (err) {
      storage.running = false;
      if (err) {
        warn('IndexedDB could not be written', err);
      } else {
        storage.writes++;
      }
      if (storage.again) {
        storage.again = false;
        Module.bivoSyncData();
      }
    });
  };
});

(function () {
  var running = false;
  var hiddenHandled = false;
  var trapped = false;
  var leaving = false;

  var pageHidden = function () {
    if (!running || hiddenHandled) return;
    hiddenHandled = true;
    Module._bivo_web_page_hidden();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      pageHidden();
    } else {
      hiddenHandled = false;
    }
  });
  window.addEventListener('pagehide', pageHidden);

  // The back gesture: one history entry of our own, put back each time it is used. Browsers
  // honour an entry only when it was added after the player touched the page.
  window.addEventListener('popstate', function () {
    if (!running || leaving) return;
    history.pushState({ bivo: 'game' }, '');
    Module._bivo_web_back();
  });
  Module.bivoLeavePage = function () {
    leaving = true;
    history.go(trapped ? -2 : -1);
  };

  var firstInput = function () {
    try {
      var sdl = Module.SDL2;
      if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') {
        sdl.audioContext.resume();
      }
    } catch (err) {
      // Sound stays off; the game plays on.
    }
    if (running && !trapped) {
      trapped = true;
      history.pushState({ bivo: 'game' }, '');
    }
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, firstInput, { capture: true, passive: true });
  });

  // The last frames' times in milliseconds (tests/web/measure.mjs reads them).
  Module.bivoFrameTimes = [];
  Module.bivoFrameDone = function (ms) {
    var times = Module.bivoFrameTimes;
    times.push(ms);
    if (times.length > 240) times.shift();
  };
  Module.bivoRunning = function () {
    running = true;
  };
  Module.bivoFirstFrame = function () {
    if (Module.bivoPage && Module.bivoPage.firstFrame) Module.bivoPage.firstFrame();
  };
  Module.bivoStopped = function () {
    running = false;
    if (Module.bivoPage && Module.bivoPage.stopped) Module.bivoPage.stopped();
  };
})();
