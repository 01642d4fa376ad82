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
  var storage = { running: false, again: false, warned: {}, off: false, writes: 0, failures: 0 };
  Module.bivoStorage = storage;
  // Once per kind of problem ('off': no IndexedDB; 'full': no room left), the player is told.
  var warn = function (what, err) {
    var full = !!err && (err.name === 'QuotaExceededError' || /quota/i.test(String(err.message || err)));
    var kind = full ? 'full' : 'off';
    console.warn('Saves stay in memory: ' + what + ' (' + (err && (err.name || err.message || err)) + ')');
    if (!storage.warned[kind]) {
      storage.warned[kind] = true;
      if (page.storageProblem) page.storageProblem(kind);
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

  // Writes what changed in the data folder since the stored copy (files newer than theirs, files
  // gone) to IndexedDB in one transaction, and calls done(error or null) exactly once. A full
  // quota aborts the transaction, which leaves the stored copy as it was; what was not written
  // is written with the next change, as it is still newer than the stored copy.
  var storeDataFolder = function (done) {
    var finished = false;
    var finish = function (err) {
      if (finished) return;
      finished = true;
      // A connection the browser closed is opened again next time.
      if (err) delete IDBFS.dbs['/data'];
      done(err);
    };
    try {
      var mount = FS.lookupPath('/data').node.mount;
      IDBFS.getLocalSet(mount, function (err, local) {
        if (err) return finish(err);
        IDBFS.getRemoteSet(mount, function (err, remote) {
          if (err || !remote || !remote.db) return finish(err || new Error('IndexedDB is not open'));
          var put = Object.keys(local.entries).filter(function (path) {
            var stored = remote.entries[path];
            return !stored || stored.timestamp.getTime() !== local.entries[path].timestamp.getTime();
          }).sort();  // folders before their files
          var gone = Object.keys(remote.entries).filter(function (path) {
            return !local.entries[path];
          }).sort().reverse();  // files before their folders
          if (!put.length && !gone.length) return finish(null);
          var transaction = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          transaction.oncomplete = function () { finish(null); };
          transaction.onabort = function () {
            finish(transaction.error || new Error('the write was abandoned'));
          };
          var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
          try {
            put.forEach(function (path) {
              IDBFS.loadLocalEntry(path, function (err, entry) {
                if (err) throw err;
                store.put(entry, path);
              });
            });
            gone.forEach(function (path) { store.delete(path); });
          } catch (err) {
            // Nothing of this write is kept: the stored copy stays whole.
            try { transaction.abort(); } catch (ignored) { /* already over */ }
            finish(err);
          }
        });
      });
    } catch (err) {
      finish(err);
    }
  };

  Module.bivoSyncData = function () {
    if (storage.off) return;
    if (storage.running) {
      storage.again = true;
      return;
    }
    storage.running = true;
    storeDataFolder(function (err) {
      storage.running = false;
      if (err) {
        storage.failures++;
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
  // Whether the history entry of the game's own is the current one: a back gesture then takes it
  // off (popstate) instead of leaving the page.
  var trapped = false;
  // Pops we caused ourselves (taking our entry off), not the player's.
  var ownPops = 0;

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

  // The back gesture is the game's back key: one history entry of our own, put back after the
  // game handled the key. Browsers honour an entry only when it was added after the player
  // touched the page, so it is added by the first touch, click or key.
  var trap = function () {
    if (!running || trapped) return;
    trapped = true;
    history.pushState({ bivo: 'game' }, '');
  };
  window.addEventListener('popstate', function (event) {
    if (ownPops > 0) {
      ownPops--;
      return;
    }
    if (event.state && event.state.bivo) {
      trapped = true;  // forward onto our entry again
      return;
    }
    if (!running || !trapped) return;
    trapped = false;
    Module._bivo_web_back();
  });
  // After the frame that read the back key: the entry goes back unless the game asked to leave.
  Module.bivoBackHandled = function (leaving) {
    if (!leaving) trap();
  };
  // The game moving to the background (the back key on the main menu): a page cannot hide
  // itself, and leaving it at once would surprise. The player is told that the next back leaves,
  // and our entry is taken off so that it does (to the page before, or out of an installed app);
  // touching the game first puts the entry back.
  Module.bivoLeavePage = function () {
    if (Module.bivoPage && Module.bivoPage.leaveHint) Module.bivoPage.leaveHint();
    if (trapped) {
      trapped = false;
      ownPops++;
      history.back();
    }
  };

  // The game's sound (src/platform/web/web_audio_channel.cpp): each clip arrives once as
  // samples; a play is a buffer source on the browser's audio thread, through one gain node (the
  // volume); a new play stops the one before (one channel). The audio context is made, or woken,
  // by the first touch, click or key, when browsers let a page start sound.
  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  var audio = Module.bivoAudio = {
    context: null, gain: null, clips: [], playing: null, volume: 1, plays: 0,
    open: function () {
      try {
        if (!audio.context && AudioContextType) {
          audio.context = new AudioContextType();
          audio.gain = audio.context.createGain();
          audio.gain.gain.value = audio.volume;
          audio.gain.connect(audio.context.destination);
        }
        if (audio.context && audio.context.state === 'suspended') audio.context.resume();
      } catch (err) {
        // Sound stays off; the game plays on.
        audio.context = null;
      }
      return audio.context;
    },
    addClip: function (samples, channels, rate) {
      if (!AudioContextType) return -1;
      // A copy: the module's memory holds the samples only during the call.
      audio.clips.push({ samples: new Float32Array(samples), channels: channels, rate: rate, buffer: null });
      return audio.clips.length - 1;
    },
    play: function (id) {
      var clip = audio.clips[id];
      var context = clip && audio.open();
      if (!context) return;
      try {
        if (!clip.buffer) {
          var frames = clip.samples.length / clip.channels;
          clip.buffer = context.createBuffer(clip.channels, frames, clip.rate);
          for (var c = 0; c < clip.channels; c++) {
            var out = clip.buffer.getChannelData(c);
            for (var i = 0; i < frames; i++) out[i] = clip.samples[i * clip.channels + c];
          }
          clip.samples = null;
        }
        audio.stop();
        var source = context.createBufferSource();
        source.buffer = clip.buffer;
        source.connect(audio.gain);
        source.onended = function () {
          if (audio.playing === source) audio.playing = null;
        };
        source.start();
        audio.playing = source;
        audio.plays++;
      } catch (err) {
        console.warn('A sound could not be played: ' + (err.message || err));
      }
    },
    stop: function () {
      var source = audio.playing;
      audio.playing = null;
      if (source) {
        try { source.stop(); } catch (err) { /* it had ended */ }
      }
    },
    setVolume: function (volume) {
      audio.volume = volume;
      if (audio.gain) audio.gain.gain.value = volume;
    }
  };

  var anyInput = function () {
    audio.open();
    trap();
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, anyInput, { capture: true, passive: true });
  });

  // The last frames' times in milliseconds (tests/web/measure.mjs reads them), and how many
  // frames the game has drawn (the browser tests wait for frames, not for time).
  Module.bivoFrameTimes = [];
  Module.bivoFrameCount = 0;
  // When each frame started (performance.now()), by frame number (the last 240).
  Module.bivoFrameStarts = {};
  // While true, no frame runs (a browser test sends both halves of a tap in between).
  Module.bivoHoldFrames = false;
  Module.bivoFrameDone = function (ms) {
    Module.bivoFrameCount++;
    Module.bivoFrameStarts[Module.bivoFrameCount] = performance.now() - ms;
    delete Module.bivoFrameStarts[Module.bivoFrameCount - 240];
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
