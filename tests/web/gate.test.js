// The parents' gate before anything leaves the game: a child's quick taps, anywhere and again and
// again, never open the store page or share the snapshot; a grown-up's long press does. And a
// browser that refuses its storage costs one clear message while the game goes on.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { open } = require('./support.js');

const kStoreLink = 'https://play.google.com/store/apps/details?id=com.velvetnotebook.game';

// A child's play: quick taps (under a fifth of a second) at places drawn from a fixed seed,
// every fourth one on the gate's button and every fifth on the button that opened the gate.
async function childTaps(session, count, reopen) {
  const { page } = session;
  let seed = 12345;
  const random = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  for (let i = 0; i < count; ++i) {
    let p = { x: random() * session.width, y: random() * session.height };
    const gateShown = await page.evaluate(() => !document.getElementById('gate').hidden);
    if (i % 4 === 0 && gateShown) {
      const box = await page.locator('#gate-hold').boundingBox();
      p = { x: box.x + random() * box.width, y: box.y + random() * box.height };
    } else if (i % 5 === 0 && !gateShown) {
      p = await session.at(reopen.x, reopen.y);
    }
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await page.waitForTimeout(40 + random() * 160);
    await page.mouse.up();
  }
}

async function adultHold(session) {
  const { page } = session;
  const hold = page.locator('#gate-hold');
  await hold.waitFor({ state: 'visible' });
  const box = await hold.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.waitForTimeout(3300);
  await page.mouse.up();
}

test('only a grown-up gets through the gate to the store page and to sharing', async (t) => {
  const session = await open();
  t.after(() => session.close());
  const { page, context } = session;
  const opened = [];
  context.on('page', (p) => opened.push(p));
  const downloads = [];
  page.on('download', (d) => downloads.push(d));
  await session.goto();
  await session.waitForScene('HelloWorld', 1300);

  // More games on the main menu.
  const moreGames = { x: 691, y: 77 };
  await session.tap(moreGames.x, moreGames.y);
  await page.locator('#gate').waitFor({ state: 'visible' });
  await childTaps(session, 60, moreGames);
  await page.waitForTimeout(300);
  assert.deepStrictEqual(await page.evaluate(() => vnPage.left), []);
  assert.strictEqual(opened.length, 0, 'no tab opened');
  const asked = (await session.trace('host')).filter((h) => h.call === 'openURL');
  assert.ok(asked.length > 1 && asked.every((h) => h.args[0] === 'moreshow'));

  // The button takes a tap again 1.1 s after the last it took.
  await page.waitForTimeout(1200);
  if (!(await page.isVisible('#gate'))) await session.tap(moreGames.x, moreGames.y);
  const popup = context.waitForEvent('page');
  await adultHold(session);
  const tab = await popup;
  await tab.waitForLoadState();
  assert.deepStrictEqual(session.refused, [kStoreLink], 'the new tab asked for the store page');
  assert.deepStrictEqual(await page.evaluate(() => vnPage.left), [{ kind: 'link', url: kStoreLink }]);
  assert.ok(await page.isHidden('#gate'));
  await tab.close();

  // The snapshot's share in the knitting level.
  await session.drag(253, 275, 485, 350);
  await session.waitForScene('WrittingPage', 500);
  await session.tap(685, 870);
  await session.waitForScene('LevelScreen', 500);
  await session.tap(140, 590);
  await session.waitForScene('KneetingSelection', 1500);
  await session.tap(713, 740);
  await page.waitForFunction(() => vnPage.traceLines.some((l) => JSON.parse(l).type === 'file'));
  await page.waitForTimeout(800);
  const share = { x: 384, y: 182 };
  await session.tap(share.x, share.y);
  await page.locator('#gate').waitFor({ state: 'visible' });
  await childTaps(session, 40, share);
  await page.waitForTimeout(300);
  assert.strictEqual(downloads.length, 0, 'nothing was shared');
  assert.deepStrictEqual(await page.evaluate(() => vnPage.left.length), 1);

  await page.waitForTimeout(1200);
  if (!(await page.isVisible('#gate'))) await session.tap(share.x, share.y);
  const download = page.waitForEvent('download');
  await adultHold(session);
  assert.strictEqual((await download).suggestedFilename(), 'screenshot1.png');
  const left = await page.evaluate(() => vnPage.left);
  assert.deepStrictEqual(left[1], { kind: 'share', via: 'download', file: 'screenshot1.png' });
  assert.deepStrictEqual(session.errors, []);
});

test('a browser that refuses its storage costs one message and the game goes on', async (t) => {
  const session = await open({
    initScript: () => {
      Object.defineProperty(window, 'indexedDB', {
        get: () => ({ open: () => { throw new DOMException('storage refused', 'SecurityError'); } }),
      });
    },
  });
  t.after(() => session.close());
  await session.goto();
  await session.waitForScene('HelloWorld');
  const logs = (await session.trace('log')).map((l) => l.text).filter((l) => l.startsWith('storage'));
  assert.strictEqual(logs.length, 1, logs.join('\n'));
  assert.match(logs[0], /refused the snapshots.*game goes on/);
  assert.deepStrictEqual(session.errors, []);
});
