// Frame times of the web page, measured by the page itself: for each level, its script from
// tests/scripts is played in real time in headless Chromium up to the level's first stroke (a drag,
// or a press, its moves and its release), which is then repeated for a minute. The page records
// the time each frame's tick and upload took, and the time between animation frames.
//   node bench/web/frame_times.js [--size 768x1024] [--scale 1] [--seconds 60] [--level NAME]
// Needs the web preset built and tests/web's node modules (npm ci in tests/web).
'use strict';
const fs = require('fs');
const path = require('path');
const { open } = require('../../tests/web/support.js');

// A level: its script, and the scene whose first stroke is the level's main gesture.
const kLevels = [
  { name: 'knitting', script: 'knitting.txt', scene: 'Level1Kneeting' },
  { name: 'makeup', script: 'makeup.txt', scene: 'MakeupView' },
  { name: 'hair', script: 'hair.txt', scene: 'Level3Hair' },
  { name: 'dress-up', script: 'dressup.txt', scene: 'DressupView' },
  { name: 'mail', script: 'letters.txt', scene: 'MailView' },
];

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
}

function commands(file) {
  return fs.readFileSync(file, 'utf8').split('\n')
    .map((line) => line.replace(/#.*/, '').trim()).filter(Boolean)
    .map((line) => line.split(/\s+/));
}

// The script's lines up to the first stroke in `scene`, and that stroke.
function split(lines, scene) {
  let current = '';
  for (let i = 0; i < lines.length; ++i) {
    const [word, arg] = lines[i];
    if (word === 'expect-scene') current = arg;
    if (current !== scene) continue;
    if (word === 'drag') return { before: lines.slice(0, i), stroke: [lines[i]] };
    if (word === 'down') {
      let end = i;
      while (end < lines.length && lines[end][0] !== 'up') ++end;
      return { before: lines.slice(0, i), stroke: lines.slice(i, end + 1) };
    }
  }
  throw new Error(`no stroke in ${scene}`);
}

const kFrame = 1000 / 60;

async function play(session, lines) {
  const { page } = session;
  for (const [word, ...args] of lines) {
    const n = args.map(Number);
    if (word === 'wait') {
      await page.waitForTimeout(n[0] * 1000);
    } else if (word === 'tap') {
      await session.tap(n[0], n[1]);
      await page.waitForTimeout(kFrame);
    } else if (word === 'down' || word === 'move' || word === 'up') {
      const p = await session.at(n[0], n[1]);
      await page.mouse.move(p.x, p.y);
      if (word === 'down') await page.mouse.down();
      if (word === 'up') await page.mouse.up();
      await page.waitForTimeout(kFrame);
    } else if (word === 'drag') {
      const [x1, y1, x2, y2, seconds] = n;
      const steps = args[5] ? n[5] : 10;
      const a = await session.at(x1, y1);
      const b = await session.at(x2, y2);
      await page.mouse.move(a.x, a.y);
      await page.mouse.down();
      for (let s = 1; s <= steps; ++s) {
        await page.waitForTimeout((seconds * 1000) / steps);
        await page.mouse.move(a.x + ((b.x - a.x) * s) / steps, a.y + ((b.y - a.y) * s) / steps);
      }
      await page.mouse.up();
    } else if (word === 'key') {
      await page.keyboard.press('Escape');
    } else if (word === 'expect-scene') {
      await session.waitForScene(args[0], 0, 30000);
    }
  }
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function measure(level, size, scale, seconds) {
  const script = path.join(__dirname, '..', '..', 'tests', 'scripts', level.script);
  const { before, stroke } = split(commands(script), level.scene);
  const session = await open({ width: size[0], height: size[1], scale });
  try {
    await session.goto();
    await play(session, before);
    await session.page.evaluate(() => {
      vnPage.frameTimes.length = 0;
      window.benchIntervals = [];
      let last = performance.now();
      const tick = (now) => {
        window.benchIntervals.push(now - last);
        last = now;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    const end = Date.now() + seconds * 1000;
    let strokes = 0;
    while (Date.now() < end) {
      await play(session, stroke);
      await session.page.waitForTimeout(100);
      ++strokes;
    }
    const { work, intervals, scene } = await session.page.evaluate(() => ({
      work: vnPage.frameTimes.slice(),
      intervals: window.benchIntervals.slice(1),
      scene: vnPage.traceLines.map((l) => JSON.parse(l)).filter((e) => e.type === 'scene').pop().name,
    }));
    work.sort((a, b) => a - b);
    intervals.sort((a, b) => a - b);
    return {
      level: level.name, scene, strokes, frames: work.length,
      workMedian: percentile(work, 50), work95: percentile(work, 95),
      intervalMedian: percentile(intervals, 50), interval95: percentile(intervals, 95),
    };
  } finally {
    await session.close();
  }
}

(async () => {
  const size = option('--size', '768x1024').split('x').map(Number);
  const scale = Number(option('--scale', '1'));
  const seconds = Number(option('--seconds', '60'));
  const only = option('--level', '');
  console.log(`# ${size[0]}x${size[1]} CSS pixels at device pixel ratio ${scale}, ${seconds} s a level`);
  console.log('| level | scene | strokes | frames | tick+upload median ms | p95 ms | frame interval median ms | p95 ms |');
  console.log('|---|---|---|---|---|---|---|---|');
  for (const level of kLevels.filter((l) => !only || l.name === only)) {
    const r = await measure(level, size, scale, seconds);
    const f = (x) => x.toFixed(2);
    console.log(`| ${r.level} | ${r.scene} | ${r.strokes} | ${r.frames} | ${f(r.workMedian)} | ` +
      `${f(r.work95)} | ${f(r.intervalMedian)} | ${f(r.interval95)} |`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
