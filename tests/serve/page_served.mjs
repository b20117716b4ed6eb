// The web page served by greetcard-serve, in headless Chromium: a card's
// link to share is its /c/NAME page, a link offers its printed A6 page
// (/print/NAME.pdf), the address bar keeps ?name= (a reload
// repaints), and the /c/ page shows the card with its preview tags.
//   node --experimental-websocket page_served.mjs URL
import {Browser} from '../web/cdp.mjs';

const url = process.argv[2];
let failures = 0;
const check = (ok, what, detail = '') => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok ? '' : ': ' + detail}`);
  if (!ok) failures++;
};

const browser = await Browser.launch('/usr/bin/chromium');
try {
  const page = await browser.newPage();
  await page.send('Page.enable');
  await page.navigate(`${url}/?name=ana+novak&year=2026`);
  await page.waitFor(`!document.getElementById('repeat').disabled`, 120000);
  const link = await page.eval(`document.getElementById('link').value`);
  check(link === `${url}/c/ana+novak?year=2026`, 'the link offered is the /c/ page', link);
  const print = await page.eval(`({hidden: document.getElementById('print').hidden,
    href: document.getElementById('print').href})`);
  check(!print.hidden && print.href === `${url}/print/ana+novak.pdf?size=a6&year=2026`,
    'a link to the printed A6 page', JSON.stringify(print));
  const pdf = await page.eval(`fetch(${JSON.stringify(url + '/print/ana+novak.pdf?size=a6&year=2026')})
    .then(r => r.arrayBuffer()).then(b => new TextDecoder('latin1').decode(new Uint8Array(b, 0, 8)))`);
  check(pdf === '%PDF-1.7', 'which is a PDF', pdf);
  const address = await page.eval('location.href');
  check(address === `${url}/?name=ana+novak&year=2026`, 'the address keeps ?name=', address);

  await page.navigate(link);
  await page.waitFor(`document.querySelector('img') && document.querySelector('img').complete`, 30000);
  const shown = await page.eval(`({
    width: document.querySelector('img').naturalWidth,
    image: document.querySelector('meta[property="og:image"]').content,
    title: document.title,
  })`);
  check(shown.width === 700, 'the /c/ page shows the card', JSON.stringify(shown));
  check(shown.image === `${url}/card/ana+novak.png?year=2026`, 'its og:image', shown.image);
  check(shown.title === 'Greeting card for ana novak', 'its title', shown.title);
} finally {
  await browser.close();
}
process.exit(failures ? 1 : 0);
