// The page around the game: it loads the pack into the game's file system (the loading screen's
// own files first, the rest behind the loading screen), keeps the saved folder in IndexedDB,
// shows the frames on the canvas, turns pointer events, Escape and the browser's back into the
// game's input, plays the sound through Web Audio, and makes the host calls, asking a grown-up
// through the gate before anything leaves the game. The game reaches it as the global vnPage.
'use strict';

const vnPage = (() => {
  const canvas = document.getElementById('frame');
  let drawing = null;
  let launched = false;
  const page = {
    // Times in milliseconds of performance.now(), for the tests and the benchmark.
    firstFrameAt: null,
    frameTimes: [],
    traceLines: [],
    adverts: [],
    // What left the game through the gate: {kind: 'link', url} or {kind: 'share', via, file}.
    left: [],
    logs: [],
  };

  // A line for the game's log (and so its trace); lines from before the launch wait for it.
  const early = [];
  function log(tag, text) {
    page.logs.push(tag + ': ' + text);
    if (launched) {
      Module.ccall('vn_log', null, ['string', 'string'], [tag, text]);
    } else {
      early.push([tag, text]);
    }
  }

  // ---- The pack -------------------------------------------------------------------------------
  const manifest = fetch('pack.json').then((r) => {
    if (!r.ok) throw new Error('pack.json: HTTP ' + r.status);
    return r.json();
  });

  const pack = {
    arrived: false,
    arrivedAt: null,
    folder: '/pack',
    // The pack's files for a density, in the order they are needed: at 2, each picture's 2x copy
    // where the pack has one, its 1x copy last (particle descriptions name their textures
    // directly), so that the folder ends as whole as the native build's.
    choose(list, density) {
      const names = new Set(list.files.map((f) => f[0]));
      const dense = (name) => density === 2 && names.has('2x/' + name);
      const wanted = (name) => (dense(name) ? '2x/' + name : name);
      const oneX = list.files.map((f) => f[0]).filter((n) => !n.startsWith('2x/'));
      const rest = oneX.map(wanted).concat(oneX.filter(dense));
      return { first: list.first.map(wanted), rest };
    },
    async fetchInto(name) {
      const response = await fetch('pack/' + encodeURI(name));
      if (!response.ok) throw new Error('HTTP ' + response.status);
      const bytes = new Uint8Array(await response.arrayBuffer());
      const path = pack.folder + '/' + name;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
    },
    async fetchAll(names, parallel) {
      let next = 0;
      const worker = async () => {
        while (next < names.length) {
          const name = names[next++];
          try {
            await pack.fetchInto(name);
          } catch (e) {
            log('pack', 'cannot load ' + name + ' (' + e.message + '); the game goes on without it');
          }
        }
      };
      await Promise.all(Array.from({ length: parallel }, worker));
    },
    async loadFirst(density) {
      FS.mkdirTree(pack.folder);
      let list;
      try {
        list = await manifest;
      } catch (e) {
        log('pack', 'cannot read the list of the pack (' + e.message + '); the game shows nothing');
        list = { files: [], first: [] };
      }
      const chosen = pack.choose(list, density);
      await pack.fetchAll(chosen.first, 8);
      const first = new Set(chosen.first);
      return chosen.rest.filter((n) => !first.has(n));
    },
    async loadRest(names) {
      await pack.fetchAll(names, 6);
      pack.arrived = true;
      pack.arrivedAt = performance.now();
    },
  };

  // ---- The saved folder, kept in IndexedDB ----------------------------------------------------
  const storage = {
    folder: '/saved',
    working: false,
    again: false,
    refused: false,
    mount() {
      FS.mkdirTree(storage.folder);
      try {
        FS.mount(IDBFS, {}, storage.folder);
      } catch (e) {
        storage.refuse(e);
        return Promise.resolve();
      }
      return new Promise((resolve) => {
        FS.syncfs(true, (e) => {
          if (e) storage.refuse(e);
          resolve();
        });
      });
    },
    refuse(e) {
      if (storage.refused) return;
      storage.refused = true;
      log('storage', "the browser's storage refused the snapshots (" + describe(e) +
          '); they last only until the page is closed, and the game goes on');
    },
    // Called after each finished snapshot: the folder goes to IndexedDB, one write at a time.
    keep() {
      if (storage.working) {
        storage.again = true;
        return;
      }
      storage.working = true;
      FS.syncfs(false, (e) => {
        storage.working = false;
        if (e) storage.refuse(e);
        if (storage.again) {
          storage.again = false;
          storage.keep();
        }
      });
    },
    files() {
      return FS.readdir(storage.folder).filter((n) => n !== '.' && n !== '..');
    },
  };

  function describe(e) {
    if (!e) return 'unknown error';
    if (e.message) return e.message;
    if (e.name) return e.name;
    if (e.errno !== undefined) return 'error ' + e.errno;
    return String(e);
  }

  // ---- Sound ----------------------------------------------------------------------------------
  const audio = {
    context: null,
    musicGain: null,
    effectsGain: null,
    meter: null,
    buffers: new Map(),
    music: { file: '', loop: true, source: null, startedAt: 0, offset: 0, paused: false, turn: 0 },
    volume: 1,
    effects: new Set(),
    // Browsers let sound start only from a user's gesture: the first touch makes the graph.
    unlock() {
      if (!audio.context) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        audio.context = new Context();
        audio.musicGain = audio.context.createGain();
        audio.musicGain.gain.value = audio.volume;
        audio.meter = audio.context.createAnalyser();
        audio.musicGain.connect(audio.meter);
        audio.meter.connect(audio.context.destination);
        audio.effectsGain = audio.context.createGain();
        audio.effectsGain.connect(audio.context.destination);
      }
      if (audio.context.state === 'suspended' && !document.hidden) audio.context.resume();
      if (audio.music.file && !audio.music.source && !audio.music.paused) audio.startMusic();
    },
    buffer(name) {
      if (!audio.buffers.has(name)) {
        const bytes = (async () => {
          const path = pack.folder + '/' + name;
          if (FS.analyzePath(path).exists) return FS.readFile(path).slice().buffer;
          const response = await fetch('pack/' + encodeURI(name));
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.arrayBuffer();
        })();
        const decoded = bytes.then((b) => audio.context.decodeAudioData(b)).catch((e) => {
          log('audio', 'cannot play the sound ' + name + ' (' + describe(e) + '); it is skipped');
          return null;
        });
        audio.buffers.set(name, decoded);
      }
      return audio.buffers.get(name);
    },
    stopSource() {
      const m = audio.music;
      if (!m.source) return;
      m.source.onended = null;
      m.source.stop();
      m.source.disconnect();
      m.source = null;
    },
    async startMusic() {
      const m = audio.music;
      const turn = ++m.turn;
      const buffer = await audio.buffer(m.file);
      if (!buffer || turn !== m.turn || m.paused || m.source) return;
      const source = audio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = m.loop;
      source.connect(audio.musicGain);
      const offset = m.offset % buffer.duration;
      source.start(0, offset);
      m.startedAt = audio.context.currentTime - offset;
      m.source = source;
      source.onended = () => {
        if (m.source === source) m.source = null;
      };
    },
    call(op, file, loop, value) {
      const m = audio.music;
      switch (op) {
        case 'playMusic':
          audio.stopSource();
          Object.assign(m, { file, loop, offset: 0, paused: false });
          m.turn++;
          if (audio.context) audio.startMusic();
          break;
        case 'musicVolume':
          audio.volume = value;
          if (audio.musicGain) audio.musicGain.gain.value = value;
          break;
        case 'pauseMusic':
          if (m.paused || !m.file) break;
          m.paused = true;
          m.turn++;
          if (m.source) {
            m.offset = audio.context.currentTime - m.startedAt;
            audio.stopSource();
          }
          break;
        case 'resumeMusic':
          if (!m.paused) break;
          m.paused = false;
          if (audio.context) audio.startMusic();
          break;
        case 'stopMusic':
          audio.stopSource();
          Object.assign(m, { file: '', offset: 0, paused: false });
          m.turn++;
          break;
        case 'playEffect':
          if (audio.context && audio.context.state === 'running') audio.playEffect(file);
          break;
        case 'stopAllEffects':
          for (const source of audio.effects) source.stop();
          audio.effects.clear();
          break;
      }
    },
    async playEffect(file) {
      const buffer = await audio.buffer(file);
      if (!buffer) return;
      const source = audio.context.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.effectsGain);
      audio.effects.add(source);
      source.onended = () => audio.effects.delete(source);
      source.start();
    },
    // What the graph does now; `level` is the loudest sample of the music's last few milliseconds.
    state() {
      const m = audio.music;
      let level = 0;
      if (audio.meter) {
        const samples = new Float32Array(audio.meter.fftSize);
        audio.meter.getFloatTimeDomainData(samples);
        for (const s of samples) level = Math.max(level, Math.abs(s));
      }
      return {
        context: audio.context ? audio.context.state : 'none',
        music: m.file,
        playing: !!m.source && !!audio.context && audio.context.state === 'running',
        paused: m.paused,
        volume: audio.volume,
        level,
      };
    },
  };

  // ---- The parents' gate ----------------------------------------------------------------------
  const kHoldMilliseconds = 3000;
  const gate = {
    element: document.getElementById('gate'),
    hold: document.getElementById('gate-hold'),
    fill: document.getElementById('gate-fill'),
    what: document.getElementById('gate-what'),
    pass: null,
    timer: null,
    heldSince: 0,
    // Only a grown-up's long press calls `pass`; closing the gate drops it.
    ask(what, pass) {
      gate.release();
      gate.what.textContent = what;
      gate.pass = pass;
      gate.element.hidden = false;
    },
    close() {
      gate.release();
      gate.pass = null;
      gate.element.hidden = true;
    },
    press(e) {
      if (!gate.pass || gate.timer) return;
      e.preventDefault();
      gate.hold.setPointerCapture(e.pointerId);
      gate.heldSince = performance.now();
      gate.timer = setTimeout(() => {
        gate.timer = null;
        const pass = gate.pass;
        gate.close();
        if (pass) pass();
      }, kHoldMilliseconds);
      const grow = () => {
        if (!gate.timer) return;
        const part = Math.min(1, (performance.now() - gate.heldSince) / kHoldMilliseconds);
        gate.fill.style.width = part * 100 + '%';
        requestAnimationFrame(grow);
      };
      grow();
    },
    release() {
      if (gate.timer) clearTimeout(gate.timer);
      gate.timer = null;
      gate.fill.style.width = '0';
    },
  };
  gate.hold.addEventListener('pointerdown', gate.press);
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    gate.hold.addEventListener(type, gate.release);
  }
  document.getElementById('gate-close').addEventListener('click', gate.close);
  gate.element.addEventListener('pointerdown', (e) => {
    if (e.target === gate.element) gate.close();
  });
  gate.element.addEventListener('contextmenu', (e) => e.preventDefault());

  // ---- Host calls -----------------------------------------------------------------------------
  const ended = document.getElementById('ended');
  ended.addEventListener('click', () => location.reload());

  function baseName(path) {
    return path.substring(path.lastIndexOf('/') + 1);
  }

  async function offer(title, link, path) {
    let bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      log('share', 'the snapshot ' + path + ' is not there (' + describe(e) + '); nothing is shared');
      return;
    }
    const file = new File([bytes], baseName(path), { type: 'image/png' });
    if (navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      page.left.push({ kind: 'share', via: 'share', file: file.name });
      try {
        await navigator.share({ files: [file], title, text: link });
      } catch (e) {
        // The share sheet was closed: nothing more to do.
      }
      return;
    }
    page.left.push({ kind: 'share', via: 'download', file: file.name });
    const a = document.createElement('a');
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  function host(call, a, b, c) {
    switch (call) {
      case 'moreGames':
        gate.ask('More games opens the store page in a new tab.', () => {
          page.left.push({ kind: 'link', url: a });
          window.open(a, '_blank', 'noopener');
        });
        break;
      case 'share':
        gate.ask('Share sends the picture out of the game.', () => offer(a, b, c));
        break;
      case 'advert':
        page.adverts.push(a);
        break;
      case 'exit':
        gate.close();
        if (audio.context) audio.context.suspend();
        canvas.hidden = true;
        ended.hidden = false;
        break;
    }
  }

  // ---- The frame ------------------------------------------------------------------------------
  function frameSize(width, height) {
    canvas.width = width;
    canvas.height = height;
    drawing = canvas.getContext('2d', { alpha: false });
  }

  function place(x, y, width, height) {
    Object.assign(canvas.style, {
      left: x + 'px', top: y + 'px', width: width + 'px', height: height + 'px',
    });
  }

  let firstShown;
  const shown = new Promise((resolve) => {
    firstShown = resolve;
  });

  function put(pointer, x, y, width, height) {
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
    drawing.putImageData(new ImageData(pixels, width, height), x, y);
    if (page.firstFrameAt === null) {
      page.firstFrameAt = performance.now();
      firstShown();
    }
  }

  function frameTime(milliseconds) {
    page.frameTimes.push(milliseconds);
    if (page.frameTimes.length > 20000) page.frameTimes.splice(0, 10000);
  }

  // ---- Input ----------------------------------------------------------------------------------
  const pressed = new Set();
  function pointer(phase) {
    return (e) => {
      if (!launched) return;
      if (phase === 0) {
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        audio.unlock();
        canvas.setPointerCapture(e.pointerId);
        pressed.add(e.pointerId);
      } else if (!pressed.has(e.pointerId)) {
        return;
      } else if (phase >= 2) {
        pressed.delete(e.pointerId);
      }
      e.preventDefault();
      Module._vn_pointer(phase, e.pointerId, e.clientX, e.clientY);
    };
  }
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointermove', pointer(1));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(3));
  canvas.addEventListener('lostpointercapture', pointer(3));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // A touch anywhere (the bars too) may start the sound.
  document.addEventListener('pointerdown', () => launched && audio.unlock(), true);

  window.addEventListener('keyup', (e) => {
    if (!launched || e.key !== 'Escape') return;
    if (!gate.element.hidden) {
      gate.close();
      return;
    }
    Module._vn_back();
  });
  // The browser's back is the game's back key: the page keeps one entry of its own to go back
  // from.
  history.pushState({ game: true }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ game: true }, '');
    if (!launched) return;
    if (!gate.element.hidden) {
      gate.close();
      return;
    }
    Module._vn_back();
  });
  window.addEventListener('resize', () => launched && Module._vn_resized());
  document.addEventListener('visibilitychange', () => {
    if (!launched) return;
    Module._vn_visibility(document.hidden ? 1 : 0);
    if (!audio.context) return;
    if (document.hidden) {
      audio.context.suspend();
    } else if (ended.hidden) {
      audio.context.resume();
    }
  });

  // ---- Start ----------------------------------------------------------------------------------
  async function start() {
    const density = Module._vn_density();
    const [rest] = await Promise.all([pack.loadFirst(density), storage.mount()]);
    launched = true;
    Module._vn_launch();
    for (const [tag, text] of early.splice(0)) log(tag, text);
    // The rest of the pack comes once the loading screen shows, so that nothing else delays it.
    await shown;
    pack.loadRest(rest);
  }

  Object.assign(page, {
    pack, storage, audio, gate, host, frameSize, place, put, frameTime, start,
    trace(line) {
      page.traceLines.push(line);
    },
  });
  return page;
})();

var Module = {
  noInitialRun: false,
  postRun: [() => vnPage.start()],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};
