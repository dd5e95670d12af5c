// What the page's tests share: the built page served on 127.0.0.1, the system's Chromium driven
// by playwright-core, taps and drags in the game's design points, waiting for scenes by the
// page's trace, and PNG pixels compared as a mean difference per channel.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('../../tools/web/serve.js');

// The built page (the web preset's page folder) and the native build's captures to compare with.
const pageFolder = process.env.VN_WEB_PAGE_DIR ||
  path.join(__dirname, '..', '..', 'build', 'web', 'page');
const nativeFrames = process.env.VN_NATIVE_FRAMES ||
  path.join(__dirname, '..', '..', 'build', 'default', 'frames');

function chromiumPath() {
  if (process.env.VN_CHROMIUM) return process.env.VN_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // Not this name.
    }
  }
  throw new Error('no chromium on PATH (tools/ensure-deps installs it)');
}

// A browser and a served page; every request that is not to the page's own server is refused,
// so that a link the game opens (the store page) goes nowhere; `refused` lists them.
async function open({ width = 768, height = 1024, scale = 1, initScript } = {}) {
  if (!fs.existsSync(path.join(pageFolder, 'index.html'))) {
    throw new Error(`no built page in ${pageFolder}: build the web preset first`);
  }
  const server = await serve(pageFolder);
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  args.push('--autoplay-policy=user-gesture-required');
  const browser = await chromium.launch({ executablePath: chromiumPath(), args });
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, acceptDownloads: true,
  });
  const refused = [];
  await context.route((url) => !url.href.startsWith(server.url), (route) => {
    refused.push(route.request().url());
    route.abort();
  });
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const session = {
    browser, context, page, server, errors, refused, width, height,
    async close() {
      await browser.close();
      await server.close();
    },
    async goto() {
      await page.goto(server.url);
    },
    // The design point (y up) under the frame's letterbox, in the window's CSS pixels.
    async at(x, y) {
      return page.evaluate(([px, py]) => {
        const r = document.getElementById('frame').getBoundingClientRect();
        return { x: r.left + (px / 768) * r.width, y: r.top + (1 - py / 1024) * r.height };
      }, [x, y]);
    },
    async tap(x, y) {
      const p = await session.at(x, y);
      await page.mouse.click(p.x, p.y);
    },
    async drag(x1, y1, x2, y2, steps = 20) {
      const a = await session.at(x1, y1);
      const b = await session.at(x2, y2);
      await page.mouse.move(a.x, a.y);
      await page.mouse.down();
      await page.mouse.move(b.x, b.y, { steps });
      await page.mouse.up();
    },
    async scenes() {
      return page.evaluate(() => vnPage.traceLines.map((l) => JSON.parse(l))
        .filter((e) => e.type === 'scene').map((e) => e.name));
    },
    // Waits until `name` is the scene handed over last, then `settle` milliseconds more.
    async waitForScene(name, settle = 0, timeout = 40000) {
      await page.waitForFunction((n) => {
        const handed = vnPage.traceLines.map((l) => JSON.parse(l)).filter((e) => e.type === 'scene');
        return handed.length > 0 && handed[handed.length - 1].name === n;
      }, name, { timeout, polling: 50 });
      if (settle) await page.waitForTimeout(settle);
    },
    async trace(type) {
      return page.evaluate((t) => vnPage.traceLines.map((l) => JSON.parse(l))
        .filter((e) => e.type === t), type);
    },
  };
  return session;
}

// The pixels of an 8-bit RGB or RGBA PNG without interlacing (what Chromium and the engine
// write), as {width, height, rgba}.
function decodePng(bytes) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('ascii', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
        throw new Error(`unsupported PNG (depth ${depth}, colour type ${colour})`);
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = value & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < channels; ++k) rgba[i * 4 + k] = rows[i * channels + k];
  }
  return { width, height, rgba };
}

// The mean absolute difference of the red, green and blue channels (0-255) of two pictures of
// one size.
function meanDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  let sum = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    for (let k = 0; k < 3; ++k) sum += Math.abs(a.rgba[i + k] - b.rgba[i + k]);
  }
  return sum / (a.width * a.height * 3);
}

module.exports = { open, decodePng, meanDifference, nativeFrames, pageFolder };
