// The game played in headless Chromium with real pointer events: what arrives before the first
// frame, the diary unlocked by dragging the key onto the padlock, the writing page skipped, the
// music playing in the page's audio graph after the first touch, a level entered and a snapshot
// taken that is still there after a reload; the main menu and the level map as the native build
// draws them.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { open, decodePng, meanDifference, nativeFrames, pageFolder } = require('./support.js');

// How close the page's screenshots are to the native captures (mean absolute difference of red,
// green and blue, 0-255): the same frame drawn by the same engine, apart from the moment the
// animations are caught at, which real time cannot choose. The main menu holds still when caught;
// the level map's buttons wobble and its owl blinks. Measured: main menu 0.00 on an idle machine and
// 0.50 on two busy cores, level map 2.3 and 4.9.
const kMostMeanDifference = { 'startup-main-menu.png': 2, 'startup-level-map.png': 8 };

async function expectLike(session, capture) {
  const native = decodePng(fs.readFileSync(path.join(nativeFrames, capture)));
  const shot = decodePng(await session.page.screenshot());
  const difference = meanDifference(shot, native);
  const most = kMostMeanDifference[capture];
  assert.ok(difference <= most,
    `${capture}: mean difference ${difference.toFixed(2)} per channel, over ${most}`);
  return difference;
}

test('the page plays from the diary to a snapshot that survives a reload', async (t) => {
  const session = await open();
  t.after(() => session.close());
  const { page } = session;
  await session.goto();

  // Before the first frame only the page, the loader, the wasm, the pack's list and the loading
  // screen's own files arrive.
  await page.waitForFunction(() => vnPage.firstFrameAt !== null);
  const early = await page.evaluate(() => {
    const first = vnPage.firstFrameAt;
    const list = performance.getEntriesByType('resource');
    return { pack: vnPage.pack, names: list.filter((r) => r.responseEnd <= first).map((r) => r.name) };
  });
  const list = JSON.parse(fs.readFileSync(path.join(pageFolder, 'pack.json')));
  const firstFiles = new Set(list.first.flatMap((n) => [n, '2x/' + n]));
  for (const url of early.names) {
    const name = decodeURIComponent(new URL(url).pathname).replace(/^\//, '');
    const allowed = ['page.js', 'page.css', 'velvet-notebook.js', 'velvet-notebook.wasm',
      'pack.json'].includes(name) || (name.startsWith('pack/') && firstFiles.has(name.slice(5)));
    assert.ok(allowed, `${name} arrived before the first frame`);
  }
  assert.deepStrictEqual(await session.scenes(), ['LoadingScreen']);

  // No sound before a touch: the browser would refuse it.
  await session.waitForScene('HelloWorld', 1300);
  assert.strictEqual((await page.evaluate(() => vnPage.audio.state())).context, 'none');
  const menu = await expectLike(session, 'startup-main-menu.png');

  // A tap elsewhere does nothing; the key dragged onto the padlock opens the diary.
  await session.tap(384, 960);
  await page.waitForTimeout(300);
  assert.strictEqual((await session.scenes()).at(-1), 'HelloWorld');
  await session.drag(253, 275, 485, 350);
  await session.waitForScene('WrittingPage', 500);

  const sound = await page.evaluate(async () => {
    for (let i = 0; i < 40 && vnPage.audio.state().level === 0; ++i) {
      await new Promise((r) => setTimeout(r, 50));
    }
    return vnPage.audio.state();
  });
  assert.strictEqual(sound.context, 'running');
  assert.strictEqual(sound.music, 'BG_Sound.mp3');
  assert.ok(sound.playing, 'the music source plays');
  assert.ok(sound.level > 0, 'the music reaches the graph\'s meter');

  // The writing page skipped, the level map.
  await session.tap(685, 870);
  await session.waitForScene('LevelScreen', 1000);
  const map = await expectLike(session, 'startup-level-map.png');
  t.diagnostic(`mean difference per channel: main menu ${menu.toFixed(2)}, level map ${map.toFixed(2)}`);

  // The knitting level's first page, its camera: the snapshot is saved and kept.
  await session.tap(140, 590);
  await session.waitForScene('KneetingSelection', 1500);
  assert.ok((await page.evaluate(() => vnPage.adverts.length)) > 0, 'the advert was asked for');
  await session.tap(713, 740);
  await page.waitForFunction(() => vnPage.traceLines.some((l) => JSON.parse(l).type === 'file'));
  await page.waitForFunction(() => !vnPage.storage.working);
  assert.ok((await page.evaluate(() => vnPage.storage.files())).includes('screenshot1.png'));

  // After a reload the snapshot and its counter are still there.
  await page.reload();
  await page.waitForFunction(() => vnPage.firstFrameAt !== null);
  const kept = await page.evaluate(() => ({
    files: vnPage.storage.files(),
    counter: FS.readFile('/saved/snapshot-counter', { encoding: 'utf8' }).trim(),
    size: FS.stat('/saved/screenshot1.png').size,
  }));
  assert.ok(kept.files.includes('screenshot1.png'));
  assert.ok(kept.size > 1000, 'the snapshot is a whole picture');
  assert.strictEqual(kept.counter, '1');
  assert.deepStrictEqual(session.errors, []);
});

// Once the pack has arrived the page's folder holds what the native build's does for the frame's
// density: at 2 both copies of each picture (a particle description names its texture's 1x file).
test('the arrived pack holds every file the density can ask for', async (t) => {
  const list = JSON.parse(fs.readFileSync(path.join(pageFolder, 'pack.json')));
  for (const scale of [1, 2]) {
    const session = await open({ scale });
    t.after(() => session.close());
    await session.goto();
    await session.page.waitForFunction(() => vnPage.pack.arrived, null, { timeout: 30000 });
    const missing = await session.page.evaluate((names) => names.filter(
      (n) => !FS.analyzePath('/pack/' + n).exists), list.files.map((f) => f[0]));
    const expected = scale === 2 ? [] : list.files.map((f) => f[0]).filter((n) => n.startsWith('2x/'));
    assert.deepStrictEqual(missing, expected, `at device pixel ratio ${scale}`);
    assert.strictEqual(await session.page.evaluate(() => Module._vn_density()), scale);
  }
});

// Several fingers are several touches: with one finger resting on the page, a second one drags the
// key onto the padlock (touch events through the browser's own input, as a touch screen sends them).
test('a second finger drags the key while the first rests', async (t) => {
  const session = await open();
  t.after(() => session.close());
  await session.goto();
  await session.waitForScene('HelloWorld', 1300);
  const cdp = await session.context.newCDPSession(session.page);
  const touch = (type, ...points) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: points.map(([p, id]) => ({ x: p.x, y: p.y, id })) });
  const resting = await session.at(100, 900);
  const from = await session.at(253, 275);
  const to = await session.at(485, 350);
  await touch('touchStart', [resting, 1]);
  await touch('touchStart', [resting, 1], [from, 2]);
  for (let i = 1; i <= 20; ++i) {
    await session.page.waitForTimeout(30);
    const at = { x: from.x + ((to.x - from.x) * i) / 20, y: from.y + ((to.y - from.y) * i) / 20 };
    await touch('touchMove', [resting, 1], [at, 2]);
  }
  await touch('touchEnd', [resting, 1]);
  await touch('touchEnd');
  await session.waitForScene('WrittingPage', 0, 8000);
  assert.deepStrictEqual(session.errors, []);
});
