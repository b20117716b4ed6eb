// Time to a finished card on the page at deviceScaleFactor 1 and at 2 (or
// --scale S), taken in turn, in headless Chromium over the DevTools
// protocol: for each name and run, a fresh page at each density, its worker
// ready and 1.5 s more (a person types the name later than that), the name
// typed, timed from Enter to the finished card (the page's 'card' measure),
// with the worker's own time within it. Prints a Markdown table of medians.
// With --cores N the page is told the processor has N cores (1: the larger
// drawing in one worker); with --against-cores M the second column is
// the same scale with M cores, not 1x (one worker against the shared
// drawing, in turn).
//   node --experimental-websocket bench/density_page.mjs --url http://127.0.0.1:PORT/
//        [--runs N] [--scale S] [--cores N] [--against-cores M] NAME...
import {Browser} from '../tests/web/cdp.mjs';

const names = [];
const args = {runs: 3, scale: 2};
for (let k = 2; k < process.argv.length; ++k) {
  const a = process.argv[k];
  if (a.startsWith('--')) args[a.slice(2)] = process.argv[++k];
  else names.push(a);
}
const runs = Number(args.runs), big = Number(args.scale);
const browser = await Browser.launch(args.chromium || '/usr/bin/chromium');
const page = await browser.newPage();
await page.send('Page.enable');
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

let coresScript = null;
async function cores(n) {
  if (coresScript) await page.send('Page.removeScriptToEvaluateOnNewDocument', {identifier: coresScript});
  coresScript = null;
  if (!n) return;
  ({identifier: coresScript} = await page.send('Page.addScriptToEvaluateOnNewDocument',
    {source: `Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', {get: () => ${Number(n)}});`}));
}

async function card(name, scale, coreCount) {
  await cores(coreCount);
  await page.send('Emulation.setDeviceMetricsOverride', {width: 800, height: 600, deviceScaleFactor: scale, mobile: false});
  await page.navigate(new URL('index.html', args.url).href);
  await page.waitFor(`document.body.dataset.worker === 'ready'`, 60000, 50);
  await new Promise((r) => setTimeout(r, 1500));
  await page.eval(`document.getElementById('name').value = ${JSON.stringify(name)};
    document.getElementById('prompt').requestSubmit()`);
  await page.waitFor(`!document.getElementById('repeat').disabled &&
    document.getElementById('card').getAttribute('aria-busy') === 'false'`, 300000, 50);
  const [ms, workerMs, width] = await page.eval(`[performance.getEntriesByName('card').at(-1).duration,
    Number(document.body.dataset.workerMs), document.getElementById('card').width]`);
  if (width !== 700 * scale) throw new Error(`canvas ${width} wide at ${scale}`);
  await cores(0);
  return {ms, workerMs};
}

const against = args['against-cores'];
const first = against ? `${big}x, ${against} cores` : '1x';
const second = `${big}x${args.cores ? `, ${args.cores} cores` : ''}`;
console.log(`| name | ${first} ms | in the worker | ${second} ms | in the worker | ratio |\n|---|---:|---:|---:|---:|---:|`);
for (const name of names) {
  const one = [], two = [], ratios = [];
  for (let r = 0; r < runs; ++r) {
    one.push(await card(name, against ? big : 1, against));
    two.push(await card(name, big, args.cores));
    ratios.push(two.at(-1).ms / one.at(-1).ms);
  }
  const m = (v, key) => median(v.map((x) => x[key])).toFixed(0);
  console.log(`| ${name} | ${m(one, 'ms')} | ${m(one, 'workerMs')} | ${m(two, 'ms')} | ${m(two, 'workerMs')} | ${median(ratios).toFixed(2)} |`);
}
await browser.close();
