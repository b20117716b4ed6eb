// The card page in headless Chromium, driven over the DevTools protocol:
// cards made by typing names (their downloaded BMPs against the expected
// digests), the PNG save, ?name= links, the re-prompt on bad names, input
// while a card builds, phone width, dense screens, and no request beyond
// the page's origin.
//
//   node --experimental-websocket web_test.mjs --url http://127.0.0.1:PORT/
//        --expected FILE --scaled DIR [--measure NATIVE_TIMER] [--screenshot FILE]
//        [--only REGEX]
// FILE lines: <sha256 of the BMP> "<name>"; # starts a comment. DIR holds
// S/NAME.bmp, greetcard-render NAME --scale S, for the dense screens' test.
// --only runs the tests whose titles match (those after a test may rely on
// the card it left).
import {createHash} from 'node:crypto';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, writeFileSync, rmSync, readdirSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {inflateSync} from 'node:zlib';
import {Browser, Page} from './cdp.mjs';

const args = {};
for (let k = 2; k < process.argv.length; k += 2) args[process.argv[k].replace(/^--/, '')] = process.argv[k + 1];
const base = new URL(args.url);
const expected = readFileSync(args.expected, 'utf8').split('\n')
  .filter((l) => l.trim() && !l.startsWith('#'))
  .map((l) => {
    const m = /^([0-9a-f]{64}) "(.*)"$/.exec(l);
    if (!m) throw new Error(`bad line in ${args.expected}: ${l}`);
    return {digest: m[1], name: m[2]};
  });

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const pageUrl = (query = '') => new URL('index.html' + query, base).href;
// The local time the page reads, fixed so that the file name is known.
const FIXED_TIME = [2011, 1, 2, 3, 4, 5];
const FIXED_STEM = 'T20110102030405';

let failures = 0;
const results = [];
async function test(title, fn) {
  if (args.only && !new RegExp(args.only).test(title)) return;
  try {
    await fn();
    console.log(`ok   ${title}`);
  } catch (e) {
    ++failures;
    console.log(`FAIL ${title}\n     ${String(e.stack || e).split('\n').join('\n     ')}`);
  }
}
function check(cond, what) { if (!cond) throw new Error(what); }
function equal(a, b, what) {
  if (a !== b) throw new Error(`${what}: got ${JSON.stringify(a)}, expected ${JSON.stringify(b)}`);
}

// A minimal PNG reader (8-bit RGB or RGBA, no interlace) for the saved PNG.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, colourType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      check(data[8] === 8 && data[12] === 0, 'PNG: 8-bit, not interlaced');
      colourType = data[9];
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const bpp = colourType === 6 ? 4 : colourType === 2 ? 3 : 0;
  check(bpp, `PNG colour type ${colourType}`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? line[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 255;
    }
    for (let x = 0; x < width; ++x) line.copy(out, (y * width + x) * 3, x * bpp, x * bpp + 3);
    prev = line;
  }
  return {width, height, rgb: out};
}

// RGB rows, top first, of the 24-bit bottom-up BMP the save writes.
function bmpRgb(buf) {
  const offset = buf.readUInt32LE(10), width = buf.readInt32LE(18), height = buf.readInt32LE(22);
  const stride = (width * 3 + 3) & ~3;
  const out = Buffer.alloc(width * Math.abs(height) * 3);
  for (let y = 0; y < Math.abs(height); ++y) {
    const src = offset + (height > 0 ? Math.abs(height) - 1 - y : y) * stride;
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 3] = buf[src + 3 * x + 2];
      out[(y * width + x) * 3 + 1] = buf[src + 3 * x + 1];
      out[(y * width + x) * 3 + 2] = buf[src + 3 * x];
    }
  }
  return {width, height: Math.abs(height), rgb: out};
}

const browser = await Browser.launch(args.chromium || '/usr/bin/chromium');
const downloads = mkdtempSync(join(tmpdir(), 'gc-downloads-'));
const requests = [];  // every URL the page and its worker asked for
const finished = new Map();  // download guid -> file name
browser.on('Browser.downloadWillBegin', (p) => finished.set(p.guid, {name: p.suggestedFilename, done: false}));
browser.on('Browser.downloadProgress', (p) => {
  if (p.state === 'completed' && finished.has(p.guid)) finished.get(p.guid).done = true;
});
browser.on('Network.requestWillBeSent', (p) => requests.push(p.request.url));
// Workers the page starts: watch their requests too.
let workerSession = null;  // the card worker's, while it runs
browser.on('Target.attachedToTarget', async (p) => {
  if (p.targetInfo.type === 'worker') workerSession = p.sessionId;
  // Sent at once, in this order: a service worker answers Network.enable
  // only once it runs.
  const watched = browser.send('Network.enable', {}, p.sessionId).catch(() => {});
  await browser.send('Runtime.runIfWaitingForDebugger', {}, p.sessionId).catch(() => {});
  await watched;
});
await browser.send('Browser.setDownloadBehavior',
  {behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true});

const page = await browser.newPage();
await page.send('Page.enable');
await page.send('Network.enable');
await page.send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: true, flatten: true});
await page.send('Emulation.setDeviceMetricsOverride', {width: 800, height: 600, deviceScaleFactor: 1, mobile: false});
await page.send('Page.addScriptToEvaluateOnNewDocument', {source: `
  (() => {
    const RealDate = Date;
    const fixed = new RealDate(${FIXED_TIME[0]}, ${FIXED_TIME[1] - 1}, ${FIXED_TIME[2]},
                               ${FIXED_TIME[3]}, ${FIXED_TIME[4]}, ${FIXED_TIME[5]}).getTime();
    globalThis.Date = class extends RealDate {
      constructor(...a) { if (a.length) super(...a); else super(fixed); }
      static now() { return fixed; }
    };
  })();`});

const state = () => page.eval(`({
  busy: document.getElementById('card').getAttribute('aria-busy'),
  prompting: !document.getElementById('prompt').hidden,
  idle: !document.getElementById('repeat').disabled,
  name: document.getElementById('name').value,
  focus: document.activeElement && document.activeElement.id,
})`);
const waitIdle = () => page.waitFor(`!document.getElementById('repeat').disabled &&
  document.getElementById('card').getAttribute('aria-busy') === 'false'`, 120000);
const waitPrompt = () => page.waitFor(`!document.getElementById('prompt').hidden &&
  document.activeElement === document.getElementById('name')`);
// The SHA-256 of the canvas's RGB rows (the card's 700 x 525 unless a size
// is given).
const canvasDigest = (width = 700, height = 525) => page.eval(`(async () => {
  const d = document.getElementById('card').getContext('2d').getImageData(0, 0, ${width}, ${height}).data;
  const rgb = new Uint8Array(${width} * ${height} * 3);
  for (let k = 0, o = 0; k < d.length; k += 4) { rgb[o++] = d[k]; rgb[o++] = d[k + 1]; rgb[o++] = d[k + 2]; }
  const h = await crypto.subtle.digest('SHA-256', rgb);
  return [...new Uint8Array(h)].map((b) => b.toString(16).padStart(2, '0')).join('');
})()`);
const blankCanvas = () => page.eval(`document.getElementById('card').getContext('2d')
  .getImageData(0, 0, 700, 525).data.every((v) => v === 0)`);

// Waits for the next finished download; returns its file name and bytes.
async function nextDownload(before) {
  const end = Date.now() + 30000;
  for (;;) {
    for (const [guid, d] of finished) {
      if (d.done && !before.has(guid)) return {name: d.name, bytes: readFileSync(join(downloads, guid))};
    }
    if (Date.now() > end) throw new Error('no download');
    await new Promise((r) => setTimeout(r, 20));
  }
}
// Activates a control by the keyboard: focus moves there with Tab.
async function tabTo(id) {
  for (let k = 0; k < 20; ++k) {
    if ((await state()).focus === id) return;
    await page.press('Tab');
  }
  throw new Error(`Tab never reached #${id}`);
}
async function saveByKeyboard(id = 'save') {
  const before = new Set(finished.keys());
  await tabTo(id);
  await page.press('Enter');
  return nextDownload(before);
}
// Types a name into the prompt and submits it with Enter.
async function enterName(name) {
  await waitPrompt();
  if (name) await page.type(name);
  await page.press('Enter');
}

const measured = new Map();  // name -> browser ms per card
// The set's longest card to make, as the native renderer times them. (Not
// the longest measured here: every card typed on a fresh page shares its
// first moments with the worker's warm-up, which can make a short card
// look long.)
const longestCard = expected.find((e) => e.name === 'gozdmk pkcgjmbqi') || expected.at(-1);

await test('cards typed at the prompt of a fresh page, one per brush mode: the saved BMP has the expected digest', async () => {
  const wrong = [];
  for (const {name, digest} of expected) {
    // Each golden card is the first picture of a fresh page, as on the
    // desktop: a picture after others starts from their leftover state.
    await page.navigate(pageUrl());
    await enterName(name);
    await waitIdle();
    const ms = await page.eval(`performance.getEntriesByName('card').at(-1).duration`);
    measured.set(name, [ms]);

    const file = await saveByKeyboard();
    equal(file.name, `${FIXED_STEM}.bmp`, `file name for "${name}"`);
    if (sha256(file.bytes) !== digest) wrong.push(name);
    equal(await canvasDigest(), sha256(bmpRgb(file.bytes).rgb), `canvas against the BMP for "${name}"`);
  }
  equal(wrong.join(', '), '', 'names whose BMP differs from the expected digest');
});

await test('frames come from the pool of buffers the page gives back: new ones only beyond it', async () => {
  // Typed once the worker is ready, so after its warm-up, which fills the
  // pool and runs the frames' conversion; the second card takes the buffers
  // the page gave back.
  await page.navigate(pageUrl());
  await page.waitFor(`document.body.dataset.worker === 'ready'`);
  const longest = longestCard;
  for (const name of [expected[0].name, longest.name]) {
    if (name !== expected[0].name) {
      await page.eval(`document.getElementById('repeat').click()`);
    }
    await enterName(name);
    await waitIdle();
    const [frames, fresh, pooled] = (await page.eval(`document.body.dataset.frames`)).split(' ').map(Number);
    check(frames >= 1 && pooled > 0, `"${name}": ${frames} frames, a pool of ${pooled}`);
    equal(fresh, Math.max(0, frames - pooled), `new frame buffers for "${name}" (${frames} frames)`);
    const file = await saveByKeyboard();
    equal(await canvasDigest(), sha256(bmpRgb(file.bytes).rgb), `canvas against the BMP for "${name}"`);
  }
});

await test('"save PNG" downloads the same pixels as the BMP, named by the same stem', async () => {
  const bmp = await saveByKeyboard('save');
  const png = await saveByKeyboard('save-png');
  equal(png.name, `${FIXED_STEM}.png`, 'PNG file name');
  const a = decodePng(png.bytes), b = bmpRgb(bmp.bytes);
  equal(`${a.width}x${a.height}`, '700x525', 'PNG size');
  check(a.rgb.equals(b.rgb), 'PNG pixels differ from the BMP');
});

await test('?name= opens that card directly; the link is offered and the address names it', async () => {
  const {name, digest} = expected[0];
  const query = '?' + new URLSearchParams({name}).toString();
  await page.navigate(pageUrl(query));
  check((await state()).busy === 'true' || (await state()).idle, 'the card starts at once');
  await waitIdle();
  equal((await state()).prompting, false, 'no prompt for a good link');
  const file = await saveByKeyboard();
  equal(sha256(file.bytes), digest, `BMP digest for the link of "${name}"`);
  equal(await page.eval(`document.getElementById('link').value`), pageUrl(query), 'the offered link');
  equal(await page.eval('location.href'), pageUrl(query), 'the address');
  await browser.send('Browser.grantPermissions', {origin: base.origin,
    permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite']});
  await tabTo('copy');
  await page.press('Enter');
  await page.waitFor(`document.getElementById('status').textContent === 'link copied'`);
  equal(await page.eval('navigator.clipboard.readText()'), pageUrl(query), 'the copied link');
  // "repeat" with the same name makes the same card again.
  await tabTo('repeat');
  await page.press('Enter');
  await enterName(name);
  await waitIdle();
  const again = await saveByKeyboard();
  equal(sha256(again.bytes), digest, `BMP digest for "${name}" again after "repeat"`);
  equal(await canvasDigest(), sha256(bmpRgb(again.bytes).rgb), `canvas against the BMP after "repeat"`);
});

await test('?year= puts that year in the caption, as greetcard-render --year does; a bad year asks again', async () => {
  const query = '?' + new URLSearchParams({name: args['year-name'], year: args['year']}).toString();
  await page.navigate(pageUrl(query));
  await waitIdle();
  const file = await saveByKeyboard();
  equal(sha256(file.bytes), args['year-digest'], `BMP digest for "${args['year-name']}" in ${args['year']}`);
  equal(await page.eval(`document.getElementById('link').value`), pageUrl(query), 'the link keeps the year');
  for (const year of ['0', '10000', '-5', '20x6', '<b>']) {
    await page.navigate(pageUrl('?' + new URLSearchParams({name: args['year-name'], year}).toString()));
    await waitPrompt();
    check(await blankCanvas(), `nothing drawn for the year ${JSON.stringify(year)}`);
  }
});

const badNames = [
  ['no letter', '2026'],
  ['bidirectional override', '\u202eana'],
  ['101 characters', 'a'.repeat(101)],
  ['markup', '<img src="x.png" onerror="document.title=1">\u202e'],
  ['control character', 'ana\u0000novak'],
];

await test('a rejected name at the prompt asks again, empty, with the same two lines', async () => {
  await page.navigate(pageUrl());
  const lines = await page.eval(`document.querySelector('label[for=name]').innerText`);
  equal(lines, 'enter your name and surname\nany name as you write it, at most 100 characters', 'prompt lines');
  for (const [what, name] of badNames.filter(([, n]) => !n.includes('\u0000'))) {
    await enterName(name);
    await waitPrompt();
    const s = await state();
    equal(s.name, '', `prompt empty after ${what}`);
    equal(s.busy, 'true', `still no card, so still busy, after ${what}`);
    check(await blankCanvas(), `nothing drawn after ${what}`);
    equal(await page.eval(`document.querySelector('label[for=name]').innerText`), lines, `lines after ${what}`);
  }
  // 100 letters are accepted.
  await enterName('z'.repeat(100));
  await waitIdle();
  check(!(await blankCanvas()), 'a card for 100 letters');
});

await test('a bad ?name= opens the prompt with nothing drawn and is never markup', async () => {
  for (const [what, name] of badNames) {
    await page.navigate(pageUrl('?' + new URLSearchParams({name}).toString()));
    await waitPrompt();
    const s = await state();
    equal(s.busy, 'true', `no card, so busy, for ${what}`);
    check(await blankCanvas(), `nothing drawn for ${what}`);
    equal(await page.eval(`document.querySelectorAll('img').length`), 0, `no element from ${what}`);
    equal(await page.eval('document.title'), 'Greeting card', `no script from ${what}`);
  }
});

await test('the page handles input while a card builds; "exit" ends it at once', async () => {
  // The set's longest card gives the most time to look.
  const slow = longestCard.name;
  // On a machine busy with other work the card can be done before the page
  // was seen answering at three moments of it, which says nothing about the
  // page: then the card is made again, three times at most.
  let seen, sampler, sampling, focusMoves, scrolled;
  for (let attempt = 1; ; ++attempt) {
    await page.navigate(pageUrl());
    await enterName(slow);
    await page.waitFor(`document.getElementById('card').getAttribute('aria-busy') === 'true'`);
    // The rows are sampled on their own, so that slow key events never hide
    // how the picture grows.
    seen = new Set();
    sampling = true;
    sampler = (async () => {
      while (sampling) {
        const [busy, rows] = await page.eval(`[document.getElementById('card').getAttribute('aria-busy'),
          document.getElementById('progress').value]`);
        if (busy !== 'true') break;
        seen.add(rows);
        await new Promise((r) => setTimeout(r, 2));
      }
    })();
    focusMoves = 0, scrolled = false;
    let lastFocus = null;
    for (let k = 0; k < 4 && (await state()).busy === 'true'; ++k) {
      const {focus} = await state();
      if (focus !== lastFocus) ++focusMoves;
      lastFocus = focus;
      await page.press('Tab');
      if (!scrolled) {
        scrolled = await page.eval(`(window.scrollTo(0, 60), window.scrollY > 0 &&
          document.getElementById('card').getAttribute('aria-busy') === 'true')`);
      }
    }
    while (seen.size < 3 && (await state()).busy === 'true') await new Promise((r) => setTimeout(r, 5));
    if ((seen.size >= 3 && (await state()).busy === 'true') || attempt === 3) break;
    sampling = false;
    await sampler;
  }
  // The card is then held where it is, its worker paused in the debugger:
  // "exit" is pressed while it certainly still builds, on any machine.
  check(workerSession, 'the card runs in a worker');
  const paused = new Promise((resolve) => browser.on('Debugger.paused', (_, s) => { if (s === workerSession) resolve(); }));
  await browser.send('Debugger.enable', {}, workerSession);
  await browser.send('Debugger.pause', {}, workerSession);
  await Promise.race([paused, new Promise((_, reject) => setTimeout(() => reject(new Error('the worker never paused')), 20000))]);
  sampling = false;
  await sampler;
  check(seen.size >= 3, `the picture grew while the page answered (row counts seen: ${[...seen]})`);
  check(focusMoves >= 3, 'Tab moved the focus while the card was building');
  check(scrolled, 'the page scrolled while the card was building');
  // "exit" mid-card: focus it and press Enter.
  await tabTo('exit');
  equal((await state()).busy, 'true', 'still building when exit is pressed');
  await page.press('Enter');
  await page.waitFor(`location.search === '' && document.readyState === 'complete'`);
  await waitPrompt();
  const s = await state();
  equal(s.busy, 'true', 'exit leads to the prompt, with no card, so busy');
  check(await blankCanvas(), 'exit leads to an empty canvas');
});

await test('at a phone\'s width the card is shown smaller, its canvas at the phone\'s density', async () => {
  await page.send('Emulation.setDeviceMetricsOverride', {width: 360, height: 740, deviceScaleFactor: 3, mobile: true});
  const {name, digest} = expected[0];
  await page.navigate(pageUrl('?' + new URLSearchParams({name}).toString()));
  await waitIdle();
  const fit = await page.eval(`({shown: document.getElementById('card').getBoundingClientRect().width,
    width: document.getElementById('card').width, height: document.getElementById('card').height,
    scroll: document.documentElement.scrollWidth})`);
  check(fit.shown <= 360 && fit.scroll <= 360, `fits 360 px: ${JSON.stringify(fit)}`);
  // Three device pixels a CSS pixel: the card three times larger (the
  // dense screens' test compares its pixels).
  equal(`${fit.width}x${fit.height}`, '2100x1575', 'canvas pixels');
  const file = await saveByKeyboard();
  equal(sha256(file.bytes), digest, 'BMP digest at phone width');
  await page.send('Emulation.setDeviceMetricsOverride', {width: 800, height: 600, deviceScaleFactor: 1, mobile: false});
});

// The greeting line a card carries, as its text alternative gives it.
const captionOf = (name, year = '2011') => `${name}, I wish you a happy new year ${year} www.example.org`;

// Every value the canvas's aria-busy takes from the moment the parser makes
// it, each with whether the canvas was still empty then and its label.
const busyRecorder = `(() => {
  const log = [];
  window.busyLog = log;
  const blank = (c) => c.getContext('2d').getImageData(0, 0, c.width, c.height).data.every((v) => v === 0);
  new MutationObserver((records) => {
    for (const r of records) {
      for (const n of r.type === 'childList' ? r.addedNodes : [r.target]) {
        if (n.id === 'card') log.push({busy: n.getAttribute('aria-busy'), blank: blank(n), label: n.getAttribute('aria-label')});
      }
    }
  }).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ['aria-busy']});
})();`;
async function withNewDocumentScript(source, fn) {
  const {identifier} = await page.send('Page.addScriptToEvaluateOnNewDocument', {source});
  try {
    return await fn();
  } finally {
    await page.send('Page.removeScriptToEvaluateOnNewDocument', {identifier});
  }
}

await test('the canvas says it is busy from its first paint until a card is on it, never over an empty picture', async () => {
  await withNewDocumentScript(busyRecorder, async () => {
    const {name} = expected[0];
    await page.navigate(pageUrl('?' + new URLSearchParams({name}).toString()));
    await waitIdle();
    let log = await page.eval('busyLog');
    equal(log[0]?.busy, 'true', 'aria-busy as the parser makes the canvas, for a card\'s link');
    check(log.every((e) => e.busy === 'true' || !e.blank), `"finished" said over an empty canvas: ${JSON.stringify(log)}`);
    equal(log.at(-1).busy, 'false', 'aria-busy once the card is drawn');
    equal(log.at(-1).label, `greeting card for “${name}”, with the line “${captionOf(name)}”`, 'the label of the finished card');
    // The page without a name: busy at the prompt and after a refused name,
    // until its first card.
    await page.navigate(pageUrl());
    await enterName('2026');  // no letter: refused
    await waitPrompt();
    equal((await state()).busy, 'true', 'busy with no card, after a refused name');
    await enterName(name);
    await waitIdle();
    log = await page.eval('busyLog');
    check(log.every((e) => e.busy === 'true' || !e.blank), `"finished" said over an empty canvas: ${JSON.stringify(log)}`);
    equal(log.at(-1).busy, 'false', 'aria-busy once the typed card is drawn');
  });
});

// The accessibility tree as Chromium gives it to a screen reader.
async function axTree() {
  await page.send('Accessibility.enable');
  const {nodes} = await page.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const prop = (n, key) => n.properties?.find((p) => p.name === key)?.value?.value;
  const text = (n) => n.role?.value === 'StaticText' ? n.name?.value ?? ''
    : (n.childIds ?? []).map((id) => byId.has(id) ? text(byId.get(id)) : '').join('');
  return {nodes: nodes.filter((n) => !n.ignored), prop, text};
}

await test('a screen reader meets the card: the canvas an image with its caption, "card ready" in the live region, every control named', async () => {
  const name = args['year-name'], year = args['year'];
  await page.navigate(pageUrl('?' + new URLSearchParams({name, year}).toString()));
  await waitIdle();
  const {nodes, prop, text} = await axTree();
  const image = nodes.find((n) => n.role?.value === 'image');
  check(image, 'the canvas is an image in the accessibility tree');
  equal(image.name?.value, `greeting card for “${name}”, with the line “${captionOf(name, year)}”`, 'the image\'s name');
  check(!prop(image, 'busy'), 'the finished card is not busy');
  const live = nodes.find((n) => n.role?.value === 'status');
  check(live && prop(live, 'live') === 'polite', 'a polite live region');
  equal(text(live), `card ready: the card for “${name}”`, 'the live region\'s text');
  // Every control, with a card and at the prompt, has a name.
  const named = (tree) => {
    const controls = tree.nodes.filter((n) => ['button', 'textbox', 'link', 'progressbar'].includes(n.role?.value));
    return {count: controls.length, unnamed: controls.filter((n) => !n.name?.value?.trim()).map((n) => n.role.value)};
  };
  const withCard = named({nodes});
  check(withCard.count >= 6, `controls in the tree with a card: ${withCard.count}`);
  equal(withCard.unnamed.join(', '), '', 'controls without a name, with a card');
  await page.eval(`document.getElementById('repeat').click()`);
  await waitPrompt();
  const atPrompt = named(await axTree());
  check(atPrompt.count >= 9, `controls in the tree at the prompt: ${atPrompt.count}`);
  equal(atPrompt.unnamed.join(', '), '', 'controls without a name, at the prompt');
  await enterName(name);
  await waitIdle();
  // Each control the keyboard reaches shows where the focus is.
  const seen = new Set();
  for (let k = 0; k < 12; ++k) {
    await page.press('Tab');
    const f = await page.eval(`(() => { const e = document.activeElement, s = getComputedStyle(e);
      return {id: e.id || e.tagName, outline: s.outlineStyle, width: parseFloat(s.outlineWidth)}; })()`);
    if (f.id === 'BODY') continue;
    seen.add(f.id);
    check(f.outline !== 'none' && f.width >= 2, `no visible focus on ${f.id}: ${JSON.stringify(f)}`);
  }
  for (const id of ['repeat', 'save', 'save-png', 'exit', 'link', 'copy']) check(seen.has(id), `Tab reaches #${id}`);
});

await test('with reduced motion the card appears when finished, with the same pixels', async () => {
  await page.send('Emulation.setEmulatedMedia', {features: [{name: 'prefers-reduced-motion', value: 'reduce'}]});
  try {
    const slow = longestCard.name;
    await page.navigate(pageUrl());
    await enterName(slow);
    // Frames have come while the card builds; its worker is held there
    // (paused in the debugger) while the canvas is looked at: still empty.
    await page.waitFor(`document.getElementById('progress').value > 0`);
    const session = workerSession;
    const paused = new Promise((resolve) => browser.on('Debugger.paused', (_, s) => { if (s === session) resolve(); }));
    await browser.send('Debugger.enable', {}, session);
    await browser.send('Debugger.pause', {}, session);
    await Promise.race([paused, new Promise((_, reject) => setTimeout(() => reject(new Error('the worker never paused')), 20000))]);
    const mid = await page.eval(`[document.getElementById('card').getAttribute('aria-busy'),
      document.getElementById('progress').value]`);
    const empty = await blankCanvas();
    await browser.send('Debugger.resume', {}, session);
    await browser.send('Debugger.disable', {}, session);
    equal(mid[0], 'true', `busy while held at ${mid[1]} rows`);
    check(empty, `a row of the card was shown before it was finished (${mid[1]} rows)`);
    await waitIdle();
    check(!(await blankCanvas()), 'the card is shown when finished');
    const file = await saveByKeyboard();
    equal(sha256(file.bytes), expected.find((e) => e.name === slow).digest, `BMP digest of "${slow}"`);
    equal(await canvasDigest(), sha256(bmpRgb(file.bytes).rgb), 'canvas against the BMP with reduced motion');
  } finally {
    await page.send('Emulation.setEmulatedMedia', {features: []});
  }
});

// Web Share as a phone has it: canShare says yes to PNG files, share keeps
// what it was given.
const shareStub = (canShareFiles) => `(() => {
  Object.defineProperty(navigator, 'canShare', {value: (data) => ${canShareFiles} && !!data && Array.isArray(data.files)});
  Object.defineProperty(navigator, 'share', {value: async (data) => {
    const base64 = (bytes) => {
      let text = '';
      for (let k = 0; k < bytes.length; k += 0x8000) text += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
      return btoa(text);
    };
    const files = await Promise.all(data.files.map(async (f) => ({name: f.name, type: f.type,
      base64: base64(new Uint8Array(await f.arrayBuffer()))})));
    window.shared = {url: data.url, files};
  }});
})();`;

await test('"share" hands over the card\'s PNG and its link where files can be shared, and is absent elsewhere', async () => {
  const {name, digest} = expected[0];
  const query = '?' + new URLSearchParams({name}).toString();
  for (const [what, stub] of [['no Web Share', ''], ['Web Share without files', shareStub(false)]]) {
    await withNewDocumentScript(stub, async () => {
      await page.navigate(pageUrl(query));
      await waitIdle();
      equal(await page.eval(`document.getElementById('share').hidden`), true, `"share" hidden with ${what}`);
    });
  }
  await withNewDocumentScript(shareStub(true), async () => {
    await page.navigate(pageUrl(query));
    await waitIdle();
    const bmp = await saveByKeyboard();
    equal(sha256(bmp.bytes), digest, 'BMP digest');
    await tabTo('share');
    await page.press('Enter');
    const shared = await page.waitFor('window.shared');
    equal(shared.url, pageUrl(query), 'the shared link');
    equal(shared.files.length, 1, 'one file shared');
    equal(shared.files[0].type, 'image/png', 'the shared file\'s type');
    check(/\.png$/.test(shared.files[0].name), `the shared file's name: ${shared.files[0].name}`);
    const png = decodePng(Buffer.from(shared.files[0].base64, 'base64'));
    equal(`${png.width}x${png.height}`, '700x525', 'shared PNG size');
    check(png.rgb.equals(bmpRgb(bmp.bytes).rgb), 'the shared PNG\'s pixels differ from the card');
    await page.waitFor(`document.getElementById('status').textContent === 'card shared'`);
  });
});

// The cards of --scaled DIR, smallest scale first: S/NAME.bmp is
// greetcard-render NAME --scale S, 1/NAME.bmp the card.
const scaledCards = readdirSync(args.scaled).filter((d) => d !== '1').map(Number).sort((a, b) => a - b)
  .flatMap((scale) => readdirSync(join(args.scaled, String(scale))).sort()
    .map((file) => ({scale, name: file.replace(/\.bmp$/, ''), file: join(args.scaled, String(scale), file)})));

await test('on screens of 2 and 3 device pixels a CSS pixel the canvas holds greetcard-render --scale 2 and 3 in the same place; a density change mid-card restarts nothing; the saves and the share are the card, "save large PNG" the canvas', async () => {
  check(scaledCards.length > 0, `cards in ${args.scaled}`);
  const metrics = (scale) => ({width: 800, height: 600, deviceScaleFactor: scale, mobile: false});
  await withNewDocumentScript(shareStub(true), async () => {
    try {
      await page.send('Emulation.setDeviceMetricsOverride', metrics(scaledCards[0].scale));
      for (const [k, {scale, name, file}] of scaledCards.entries()) {
        const big = bmpRgb(readFileSync(file));
        const card = readFileSync(join(args.scaled, '1', `${name}.bmp`));
        const query = '?' + new URLSearchParams({name}).toString();
        await page.navigate(pageUrl(query));
        // A page zoomed (or moved to another screen) while the card builds:
        // the card goes on at the scale it began with, the next one takes
        // the new density.
        const next = scaledCards[k + 1];
        if (next && next.scale !== scale) {
          await page.waitFor(`document.getElementById('progress').value > 0`);
          await page.send('Emulation.setDeviceMetricsOverride', metrics(next.scale));
        }
        await waitIdle();
        const shown = await page.eval(`(() => { const c = document.getElementById('card'), r = c.getBoundingClientRect();
          return {pixels: c.width + 'x' + c.height, box: r.width + 'x' + r.height}; })()`);
        equal(shown.pixels, `${big.width}x${big.height}`, `canvas pixels for "${name}" at ${scale}`);
        equal(shown.box, '700x525', 'the canvas\'s size in CSS pixels');
        equal(await canvasDigest(big.width, big.height), sha256(big.rgb), `canvas against --scale ${scale} for "${name}"`);
        equal(await page.eval(`document.getElementById('link').value`), pageUrl(query), 'the offered link');
        const bmp = await saveByKeyboard('save');
        check(bmp.bytes.equals(card), `the saved BMP is the card of "${name}"`);
        const png = decodePng((await saveByKeyboard('save-png')).bytes);
        equal(`${png.width}x${png.height}`, '700x525', 'PNG size');
        check(png.rgb.equals(bmpRgb(card).rgb), 'the PNG is the card');
        const large = await saveByKeyboard('save-large');
        equal(large.name, `${FIXED_STEM}-${scale}x.png`, 'the large PNG\'s name');
        const l = decodePng(large.bytes);
        check(l.width === big.width && l.rgb.equals(big.rgb), `the large PNG is --scale ${scale} (${l.width}x${l.height})`);
        await tabTo('share');
        await page.press('Enter');
        const shared = await page.waitFor('window.shared');
        const sharedPng = decodePng(Buffer.from(shared.files[0].base64, 'base64'));
        check(sharedPng.width === 700 && sharedPng.rgb.equals(bmpRgb(card).rgb), 'the shared PNG is the card');
      }
    } finally {
      await page.send('Emulation.setDeviceMetricsOverride', metrics(1));
    }
  });
});

await test('nothing moves on a phone while the page opens, the form shows or a card is painted', async () => {
  await page.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 2, mobile: true});
  try {
    // Every shift from the document's start; read once the next frames are
    // drawn (a shift is reported after the frame that shows it). Nothing is
    // typed here, so all count: Chromium marks some as after input anyway.
    const recorder = `window.shifts = [];
      new PerformanceObserver((list) => { for (const e of list.getEntries()) shifts.push(e); })
        .observe({type: 'layout-shift', buffered: true});`;
    const total = () => page.eval(`new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() =>
      setTimeout(() => r(shifts.reduce((sum, e) => sum + e.value, 0)), 300))))`);
    await withNewDocumentScript(recorder, async () => {
      await page.navigate(pageUrl());
      await waitPrompt();
      equal(await total(), 0, 'layout shift as the page opens at its prompt');
      await page.navigate(pageUrl('?' + new URLSearchParams({name: expected[0].name}).toString()));
      await waitIdle();
      equal(await total(), 0, 'layout shift as a card\'s link opens and paints');
    });
  } finally {
    await page.send('Emulation.setDeviceMetricsOverride', {width: 800, height: 600, deviceScaleFactor: 1, mobile: false});
  }
});

if (args['phone-screenshot']) {
  await test('screenshot of a finished card on a phone', async () => {
    await page.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 1, mobile: true});
    await page.navigate(pageUrl('?' + new URLSearchParams({name: 'ana novak'}).toString()));
    await waitIdle();
    await page.eval(`document.activeElement.blur()`);
    const shot = await page.send('Page.captureScreenshot', {format: 'png'});
    writeFileSync(args['phone-screenshot'], Buffer.from(shot.data, 'base64'));
    await page.send('Emulation.setDeviceMetricsOverride', {width: 800, height: 600, deviceScaleFactor: 1, mobile: false});
  });
}

if (args.screenshot) {
  await test('screenshot of a finished card', async () => {
    await page.send('Emulation.setDeviceMetricsOverride', {width: 760, height: 860, deviceScaleFactor: 1, mobile: false});
    await page.navigate(pageUrl('?' + new URLSearchParams({name: 'ana novak'}).toString()));
    await waitIdle();
    await page.eval(`document.activeElement.blur()`);
    const shot = await page.send('Page.captureScreenshot', {format: 'png'});
    writeFileSync(args.screenshot, Buffer.from(shot.data, 'base64'));
  });
}

if (args.measure) {
  await test('timing: browser against native, same names', async () => {
    await page.send('Emulation.setDeviceMetricsOverride', {width: 800, height: 600, deviceScaleFactor: 1, mobile: false});
    const runs = Number(args.runs || 3);
    const inWorker = new Map();  // name -> ms spent in the worker's card call
    const native = new Map();  // name -> native ms per run
    const ratio = new Map();  // name -> browser / native per run
    // name -> the native card at WebAssembly's vector width, and the
    // browser's against it, per run (with --baseline)
    const baseline = new Map();
    const readyMs = [];  // from opening the page to the worker's "ready"
    // No DevTools session in the worker while it is timed, as for a person
    // (attached, it may keep the engine from its optimised code); the page
    // is asked whether the card is done less often.
    await page.send('Target.setAutoAttach', {autoAttach: false, waitForDebuggerOnStart: false, flatten: true});
    const waitDone = () => page.waitFor(`!document.getElementById('repeat').disabled &&
      document.getElementById('card').getAttribute('aria-busy') === 'false'`, 120000, 100);
    for (const {name} of expected) {
      const ms = [], workerMs = [], nativeMs = [], ratios = [], baselineMs = [], baselineRatios = [];
      for (let r = 0; r < runs; ++r) {
        // A person types the name some seconds after the page has started
        // its worker; by then the engine has optimised the warm-up cards'
        // code in the background. A second and a half stands for that.
        await page.navigate(pageUrl());
        await page.waitFor(`document.body.dataset.worker === 'ready'`);
        readyMs.push(await page.eval(`performance.getEntriesByName('worker-ready')[0].startTime`));
        await new Promise((r) => setTimeout(r, 1500));
        await enterName(name);
        await waitDone();
        ms.push(await page.eval(`performance.getEntriesByName('card').at(-1).duration`));
        workerMs.push(Number(await page.eval(`document.body.dataset.workerMs`)));
        // The native card right after each browser card, so that both see
        // the machine at the same speed (it drifts within seconds): the
        // ratio is taken run by run.
        const nativeCard = (program) =>
          Number(execFileSync(program, ['--runs', '3', name], {encoding: 'utf8'}).split('\t')[0]);
        nativeMs.push(nativeCard(args.measure));
        ratios.push(ms.at(-1) / nativeMs.at(-1));
        if (args.baseline) {
          baselineMs.push(nativeCard(args.baseline));
          baselineRatios.push(ms.at(-1) / baselineMs.at(-1));
        }
      }
      measured.set(name, ms);
      inWorker.set(name, workerMs);
      native.set(name, nativeMs);
      ratio.set(name, ratios);
      baseline.set(name, {ms: baselineMs, ratios: baselineRatios});
    }
    await page.send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: true, flatten: true});
    const info = (name) => JSON.parse(execFileSync(args.info, ['--info', name], {encoding: 'utf8'}));
    const median = (v) => [...v].sort((x, y) => x - y)[Math.floor(runs / 2)];
    const two = args.baseline ? ' native ms, two lanes | ratio to it, run by run |' : '';
    console.log(`| brush mode | name | browser ms | in the worker | native ms | ratio, run by run | ratio of the medians |${two}\n` +
                `|---:|---|---:|---:|---:|---:|---:|${two ? '---:|---:|' : ''}`);
    for (const {name} of expected) {
      const b = median(measured.get(name)), w = median(inWorker.get(name));
      const n = median(native.get(name)), q = median(ratio.get(name));
      const base = baseline.get(name);
      const cells = args.baseline
        ? ` ${median(base.ms).toFixed(0)} | ${median(base.ratios).toFixed(2)} |` : '';
      console.log(`| ${args.info ? info(name).nac : '?'} | ${name} | ${b.toFixed(0)} | ${w.toFixed(0)} | ${n.toFixed(0)} | ${q.toFixed(2)} | ${(b / n).toFixed(2)} |${cells}`);
    }
    const ready = [...readyMs].sort((x, y) => x - y);
    console.log(`worker ready ${ready[Math.floor(ready.length / 2)].toFixed(0)} ms after the page opened ` +
                `(median of ${ready.length}, ${ready[0].toFixed(0)} to ${ready.at(-1).toFixed(0)})`);
  });
}

await test('no request left the page\'s origin', async () => {
  check(requests.some((u) => u.endsWith('/card_worker.wasm')), 'the worker\'s requests were watched');
  const away = requests.filter((u) => !u.startsWith(base.origin + '/') && !u.startsWith('blob:' + base.origin + '/'));
  equal(away.join(' '), '', 'requests beyond the origin');
});

// In a profile of its own, where no service worker has started yet.
await test('a card\'s link starts the service worker only once its card is done, and it then keeps the page', async () => {
  const {browserContextId} = await browser.send('Target.createBrowserContext');
  try {
    const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank', browserContextId});
    const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
    const fresh = new Page(browser, sessionId);
    await fresh.send('Page.enable');
    await fresh.navigate(pageUrl('?' + new URLSearchParams({name: expected[0].name}).toString()));
    // Sampled until the card is done: never a service worker while it is made.
    let samples = 0, early = 0;
    for (;;) {
      const [building, busy, registered] = await fresh.eval(`navigator.serviceWorker.getRegistration().then((r) =>
        [!document.getElementById('progress').classList.contains('invisible'),
         document.getElementById('card').getAttribute('aria-busy'), r !== undefined])`);
      if (building) ++samples;
      if (building && registered) ++early;
      if (busy === 'false') break;
      await new Promise((r) => setTimeout(r, 10));
    }
    check(samples > 0, 'the card was seen being made');
    equal(early, 0, 'samples with a service worker while the card was made');
    const cache = await fresh.waitFor(`navigator.serviceWorker.controller ? caches.keys() : null`, 30000, 50);
    check(cache.length === 1 && /^greetcard-[0-9a-f]{16}$/.test(cache[0]), `the cache: ${JSON.stringify(cache)}`);
  } finally {
    await browser.send('Target.disposeBrowserContext', {browserContextId});
  }
});

// Last: it stops the server.
await test('installable, and after one visit the page works offline: the server stopped, it reloads and makes a golden card', async () => {
  check(args['server-pid'], 'the server\'s process id (--server-pid)');
  await page.navigate(pageUrl());
  // The service worker has filled its cache and controls the page.
  const cache = await page.waitFor(`navigator.serviceWorker.controller ? caches.keys() : null`, 30000, 50);
  check(cache.length === 1 && /^greetcard-[0-9a-f]{16}$/.test(cache[0]), `the cache: ${JSON.stringify(cache)}`);
  // Installable: the manifest parses, and Chromium names nothing missing.
  const manifest = await page.send('Page.getAppManifest');
  equal(JSON.stringify(manifest.errors), '[]', 'the manifest\'s errors');
  check(manifest.url.endsWith('/manifest.webmanifest'), `the manifest: ${manifest.url}`);
  const {installabilityErrors} = await page.send('Page.getInstallabilityErrors');
  equal(JSON.stringify(installabilityErrors), '[]', 'what keeps the page from being installed');
  process.kill(Number(args['server-pid']), 'SIGTERM');
  const down = await (async () => {
    for (let k = 0; k < 100; ++k) {
      if (!(await fetch(pageUrl()).then(() => true, () => false))) return true;
      await new Promise((r) => setTimeout(r, 50));
    }
    return false;
  })();
  check(down, 'the server stopped');
  await page.send('Page.reload');
  await page.waitFor(`document.readyState === 'complete' && performance.getEntriesByType('navigation')[0].type === 'reload'`);
  const {name, digest} = expected.at(-1);
  await enterName(name);
  await waitIdle();
  const file = await saveByKeyboard();
  equal(sha256(file.bytes), digest, `BMP digest of "${name}" offline`);
  equal(await page.eval(`document.getElementById('link').value`),
        pageUrl('?' + new URLSearchParams({name}).toString()), 'the link offered offline');
});

await browser.close();
rmSync(downloads, {recursive: true, force: true});
console.log(failures ? `${failures} web test(s) failed` : 'all web tests passed');
process.exit(failures ? 1 : 0);
