// Plays an animated card in headless Chromium and checks what the browser
// decodes: the number of frames the file holds, every frame decodable, and a
// last frame that is exactly the still card (a 24-bit BMP of the same name).
//
//   node --experimental-websocket play_in_chromium.mjs CARD.webp CARD.bmp
//
// Exit status: 0 passed, 1 failed, 77 skipped (no Chromium on this machine).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const [webpPath, bmpPath] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
if (!existsSync(chromium)) {
  console.log(`SKIP: no Chromium at ${chromium}; install the Debian package chromium to play the card in a browser`);
  process.exit(77);
}
if (typeof WebSocket === 'undefined') {
  console.error('node has no WebSocket: run it with --experimental-websocket (node 20 or later)');
  process.exit(1);
}

// The frames an animated WebP holds, counted from its chunks: one ANMF each.
function countFrames(bytes) {
  const riff = bytes.toString('latin1', 0, 4), webp = bytes.toString('latin1', 8, 12);
  if (riff !== 'RIFF' || webp !== 'WEBP') throw new Error('not a WebP file');
  let frames = 0, millis = 0;
  for (let at = 12; at + 8 <= bytes.length;) {
    const id = bytes.toString('latin1', at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === 'ANMF') {
      frames++;
      millis += bytes.readUIntLE(at + 8 + 12, 3);  // after x, y, width-1, height-1 (3 bytes each)
    }
    at += 8 + size + (size & 1);
  }
  return { frames, millis };
}

const page = `<!doctype html><meta charset="utf-8"><title>card</title><script>
async function play() {
  const data = await (await fetch('/card.webp')).arrayBuffer();
  const decoder = new ImageDecoder({ data, type: 'image/webp', colorSpaceConversion: 'none' });
  await decoder.tracks.ready;
  await decoder.completed;
  const track = decoder.tracks.selectedTrack;
  let millis = 0, last = null;
  for (let k = 0; k < track.frameCount; k++) {
    const { image } = await decoder.decode({ frameIndex: k });
    millis += image.duration / 1000;
    if (k + 1 < track.frameCount) image.close(); else last = image;
  }
  const canvas = new OffscreenCanvas(last.displayWidth, last.displayHeight);
  const g = canvas.getContext('2d', { colorSpace: 'srgb' });
  g.drawImage(last, 0, 0);
  last.close();
  const rgba = g.getImageData(0, 0, canvas.width, canvas.height).data;
  const bmp = new DataView(await (await fetch('/card.bmp')).arrayBuffer());
  const offset = bmp.getUint32(10, true), w = bmp.getInt32(18, true), h = bmp.getInt32(22, true);
  const stride = (w * 3 + 3) & ~3;
  let differing = 0, first = null;
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      const b = offset + (h - 1 - y) * stride + 3 * x, p = 4 * (y * w + x);
      const same = rgba[p] === bmp.getUint8(b + 2) && rgba[p + 1] === bmp.getUint8(b + 1) &&
                   rgba[p + 2] === bmp.getUint8(b) && rgba[p + 3] === 255;
      if (!same && differing++ === 0) first = [x, y];
    }
  return { animated: track.animated, frames: track.frameCount, repetitions: track.repetitionCount,
           millis: Math.round(millis), width: canvas.width, height: canvas.height,
           bmpWidth: w, bmpHeight: h, differing, first };
}
</script>`;

const files = { '/card.webp': readFileSync(webpPath), '/card.bmp': readFileSync(bmpPath) };
const server = createServer((req, res) => {
  const body = req.url === '/' ? Buffer.from(page) : files[req.url];
  if (!body) { res.writeHead(404).end(); return; }
  res.writeHead(200, { 'Content-Type': req.url === '/' ? 'text/html' : 'application/octet-stream' }).end(body);
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

const profile = mkdtempSync(join(tmpdir(), 'card-chromium-'));
const browser = spawn(chromium, [
  '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--remote-debugging-port=0',
  'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });  // a process group of its own
let browserLog = '';
browser.stderr.on('data', d => { browserLog += d; });

// Anything thrown outside the checks below still ends as a failure that
// says why, never as a hung or unexplained run.
process.on('unhandledRejection', e => { console.error('FAIL: ' + (e?.stack || e)); process.exit(1); });
process.on('uncaughtException', e => { console.error('FAIL: ' + (e?.stack || e)); process.exit(1); });

const waiting = new Map();
let status = 1;
try {
  // Chromium writes the port it listens on into the profile; the browser's
  // DevTools address is then asked of that port (the file may still be
  // half written when first seen).
  const portFile = join(profile, 'DevToolsActivePort');
  let address = null;
  for (let t = 0; !address; t++) {
    if (t > 300 || browser.exitCode !== null) throw new Error('Chromium did not start:\n' + browserLog.slice(-2000));
    await sleep(100);
    const port = existsSync(portFile) ? parseInt(readFileSync(portFile, 'utf8'), 10) : NaN;
    if (!(port > 0)) continue;
    try {
      address = (await (await fetch(`http://127.0.0.1:${port}/json/version`)).json()).webSocketDebuggerUrl;
    } catch { /* not listening yet */ }
  }
  const ws = new WebSocket(address);
  await new Promise((ok, fail) => { ws.onopen = ok; ws.onerror = () => fail(new Error('no DevTools connection')); });
  ws.onerror = () => {};
  ws.onclose = () => { for (const done of waiting.values()) done({ error: { message: 'DevTools connection closed' } }); };
  let nextId = 1;
  ws.onmessage = e => {
    const m = JSON.parse(e.data);
    if (m.id && waiting.has(m.id)) { waiting.get(m.id)(m); waiting.delete(m.id); }
  };
  const send = (method, params = {}, sessionId) => new Promise((ok, fail) => {
    const id = nextId++;
    waiting.set(id, m => (m.error ? fail(new Error(`${method}: ${m.error.message}`)) : ok(m.result)));
    ws.send(JSON.stringify({ id, method, params, sessionId }));
  });

  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  await send('Page.enable', {}, sessionId);
  await send('Page.navigate', { url: origin + '/' }, sessionId);
  let result;
  for (let t = 0; ; t++) {
    const r = await send('Runtime.evaluate', { expression: 'typeof play === "function" ? play() : null',
                                               awaitPromise: true, returnByValue: true }, sessionId);
    if (r.exceptionDetails) throw new Error('page: ' + JSON.stringify(r.exceptionDetails).slice(0, 1000));
    if (r.result.value) { result = r.result.value; break; }
    if (t > 100) throw new Error('the page did not load');
    await sleep(100);
  }
  const inFile = countFrames(files['/card.webp']);
  console.log('file:', JSON.stringify(inFile), 'chromium:', JSON.stringify(result));
  const problems = [];
  if (!result.animated) problems.push('not shown as an animation');
  if (result.repetitions !== 0) problems.push(`repeats ${result.repetitions} times; a card plays once`);
  if (result.frames !== inFile.frames) problems.push(`${result.frames} frames decoded, the file holds ${inFile.frames}`);
  if (result.millis !== inFile.millis) problems.push(`plays ${result.millis} ms, the file says ${inFile.millis} ms`);
  if (result.width !== result.bmpWidth || result.height !== result.bmpHeight) problems.push('sizes differ');
  if (result.differing) problems.push(`${result.differing} pixels of the last frame differ from the card, first at ${result.first}`);
  if (problems.length) console.error('FAIL: ' + problems.join('; '));
  else { console.log(`PASS: ${result.frames} frames, ${result.millis} ms, last frame is the card`); status = 0; }
  ws.close();
} catch (e) {
  console.error('FAIL: ' + e.message);
} finally {
  browser.kill('SIGTERM');
  await new Promise(r => (browser.exitCode !== null ? r() : browser.once('exit', r)));
  server.close();
  // Chromium's helper processes may still be writing the profile as the
  // browser exits: retry, and never let the clean-up decide the verdict.
  try { rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 }); } catch {}
}
process.exit(status);
