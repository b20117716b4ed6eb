// The page: the name form, the canvas and the buttons. The card itself is
// made in a Web Worker (card_worker.js), which posts the picture as it
// builds, so this thread stays free for typing, scrolling and "exit".
'use strict';

(function () {
  const canvas = document.getElementById('card');
  const ctx = canvas.getContext('2d');
  const form = document.getElementById('prompt');
  const nameInput = document.getElementById('name');
  const yearInput = document.getElementById('year');
  const status = document.getElementById('status');
  const repeatButton = document.getElementById('repeat');
  const saveButton = document.getElementById('save');
  const savePngButton = document.getElementById('save-png');
  const saveLargeButton = document.getElementById('save-large');
  const linkInput = document.getElementById('link');
  const copyButton = document.getElementById('copy');
  const progress = document.getElementById('progress');
  const shareButton = document.getElementById('share');
  const printLink = document.getElementById('print');
  const script = document.currentScript;

  // The card is shown at the screen's density: a canvas with `scale` device
  // pixels a side for each of the card's, drawn that much larger by the
  // card's own scaled drawing (every decision still taken on the card), in
  // the same CSS size. Read when a card begins: zooming the page changes
  // the next card, never restarts one. At most 3: a 2100 x 1575 canvas is
  // 13 MB, held three times over (the worker's picture, its copy as the page
  // has it, the canvas), and draws in up to 9 times the card's area; 4
  // would be 24 MB each and 16 times. Screens denser than 3 are rare, and
  // the browser enlarges a 3x card smoothly there.
  const maxScale = 3;
  const density = () => Math.min(maxScale, Math.max(1, Math.ceil((window.devicePixelRatio || 1) - 0.01)));

  // On a dense screen the larger drawing is shared among workers, one per
  // share of the canvas's rows (at most one per scale and processor core):
  // each makes the whole card (every decision is the card's) and draws its
  // rows, so that a card is done about when the largest share is, not the
  // whole. The first is the page's own worker (saves, the card for
  // sharing); the helpers only draw, and get every card and save too, so
  // that their cards stay the same as its.
  const parts = density() > 1 ? Math.max(1, Math.min(density(), navigator.hardwareConcurrency || 1)) : 1;
  const worker = new Worker('card_worker.js');
  const helpers = [];
  for (let k = 1; k < parts; ++k) helpers.push(new Worker('card_worker.js'));
  [worker, ...helpers].forEach((w, part) => w.postMessage({type: 'density', scale: density(), part, parts}));
  const helpersOwe = helpers.map(() => 0);  // cards each helper has yet to finish
  let warming = 1 + helpers.length;         // workers not yet warmed up
  let finished = null;  // the page's worker's 'done' for the card, until the helpers' are in
  let state = 'starting';  // prompting, building, idle, ended
  let cardName = '';       // the name of the card on the canvas (or being made)
  let cardYear = '';       // the year its caption wishes for, as typed ('' = the card's own)
  let saveKind = 'bmp';    // what the save in progress downloads: 'bmp', 'png' or 'large'
  let frameScale = 1;      // the scale of the frames being shown
  let cardScale = 1;       // the scale of the finished card on the canvas
  let cardPixels = null;   // the card itself (700 x 525) when the canvas holds it larger
  // Whether the canvas shows a finished card: until then it says it is busy,
  // so that neither a script nor a screen reader takes an empty or half-made
  // picture for the card.
  let cardShown = false;
  // With reduced motion the frames are kept here and the card is shown
  // whole when it is finished (the same pixels).
  let held = null;
  let lastAnnounced = 0;  // when the status last told the progress (ms)
  let sharePng = null;    // the finished card as a PNG file, once asked for
  let offlineDue = false; // the page has loaded: the service worker may start

  // The share sheet takes the card's PNG where the browser says it can share
  // files; elsewhere there is no "share" button.
  const canShareFiles = (() => {
    try {
      return typeof navigator.canShare === 'function' && typeof navigator.share === 'function' &&
        navigator.canShare({files: [new File([new Uint8Array(0)], 'card.png', {type: 'image/png'})]});
    } catch (err) {
      return false;
    }
  })();
  shareButton.hidden = !canShareFiles;

  function setState(next) {
    state = next;
    const idle = next === 'idle';
    if (!idle) printLink.hidden = true;  // shown again, for the new card, when it is done
    repeatButton.disabled = !idle;
    saveButton.disabled = !idle;
    savePngButton.disabled = !idle;
    saveLargeButton.disabled = !idle || cardScale === 1;
    copyButton.disabled = !idle;
    shareButton.disabled = !idle;
    canvas.setAttribute('aria-busy', next === 'building' || !cardShown ? 'true' : 'false');
    progress.classList.toggle('invisible', next !== 'building');
    keepOffline();
  }

  // The name prompt: the same two lines every time, starting empty.
  function prompt() {
    setState('prompting');
    nameInput.value = '';
    form.hidden = false;
    nameInput.focus();
  }

  function localTime() {
    const d = new Date();
    return [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
  }

  function makeCard(name, year) {
    cardName = name;
    cardYear = year;
    form.hidden = true;
    setState('building');
    status.classList.remove('report');
    status.textContent = 'painting…';
    lastAnnounced = performance.now();
    progress.value = 0;
    held = matchMedia('(prefers-reduced-motion: reduce)').matches ? heldCanvas() : null;
    performance.clearMarks('card-start');
    performance.mark('card-start');
    const card = {type: 'card', name: name, year: year, time: localTime(), scale: density()};
    worker.postMessage(card);
    helpers.forEach((h, k) => {
      h.postMessage(card);
      ++helpersOwe[k];
    });
  }

  function cardUrl(name, year) {
    const url = new URL(location.href);
    const query = {name: name};
    if (year !== '') query.year = year;
    url.search = '?' + new URLSearchParams(query).toString();
    url.hash = '';
    return url.href;
  }

  // Served by greetcard-serve (it adds this marker), the link to share is
  // the card's own page, /c/NAME, which mail and chat apps can preview; on
  // static hosting it is this page's ?name= link.
  const service = document.querySelector('meta[name="greetcard-service"]');

  // Served by greetcard-serve, the card also comes as a print-ready page.
  function printUrl(name, year) {
    const url = new URL(service.content + 'print/' + encodeURIComponent(name).replace(/%20/g, '+') + '.pdf',
      location.href);
    url.search = '?size=a6' + (year !== '' ? '&year=' + encodeURIComponent(year) : '');
    return url.href;
  }

  function shareUrl(name, year) {
    if (!service) return cardUrl(name, year);
    const url = new URL(service.content + 'c/' + encodeURIComponent(name).replace(/%20/g, '+'), location.href);
    if (year !== '') url.search = '?year=' + encodeURIComponent(year);
    return url.href;
  }

  // A canvas off the page for the frames of a card shown whole when done.
  function heldCanvas() {
    const c = document.createElement('canvas');
    c.width = canvas.width;
    c.height = canvas.height;
    return c.getContext('2d', {willReadFrequently: true});
  }

  // Gives a canvas the pixels of a picture of that size (which clears it,
  // so only when the size changes).
  function fit(c, width, height) {
    if (c.width !== width || c.height !== height) {
      c.width = width;
      c.height = height;
    }
  }

  function showFrame(msg, from) {
    // The rows that changed since the last frame (of the share of rows the
    // worker draws), at the start of a buffer that goes back to the worker
    // for another frame. A card's first frame has all its rows, at the
    // scale the card is drawn at.
    if (msg.height > 0 && (from === worker || msg.scale > 1)) {
      const target = held || ctx;
      fit(target.canvas, msg.width, msg.wholeHeight);
      frameScale = msg.scale;
      const rgba = new Uint8ClampedArray(msg.pixels, 0, msg.width * msg.height * 4);
      target.putImageData(new ImageData(rgba, msg.width, msg.height), 0, msg.top);
      if (!held && cardShown) {
        cardShown = false;  // the card before is being painted over
        canvas.setAttribute('aria-label', 'greeting card, being painted');
      }
    }
    from.postMessage({type: 'buffer', pixels: msg.pixels}, [msg.pixels]);
    if (from !== worker) return;  // the progress is the page's worker's
    progress.value = msg.rows;
    // A long card tells how far it is, at most once a second.
    const now = performance.now();
    if (now - lastAnnounced >= 1000) {
      lastAnnounced = now;
      status.textContent = `painting… ${Math.floor(100 * msg.rows / progress.max)}%`;
    }
  }

  function showCard(caption, card) {
    if (held) {
      fit(canvas, held.canvas.width, held.canvas.height);
      ctx.putImageData(held.getImageData(0, 0, canvas.width, canvas.height), 0, 0);
      held = null;
    }
    cardShown = true;
    cardScale = frameScale;
    cardPixels = card ? new ImageData(new Uint8ClampedArray(card.pixels), card.width, card.height) : null;
    if (cardScale > 1) saveLargeButton.classList.add('shown');
    saveLargeButton.title = `${canvas.width} × ${canvas.height} pixels, as this screen shows it`;
    sharePng = null;
    canvas.setAttribute('aria-label', 'greeting card for “' + cardName + '”, with the line “' +
      caption.replace(/\s+/g, ' ').trim() + '”');
  }

  function download(blob, fileName) {
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = fileName;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The pixels of a 24-bit bottom-up BMP as the save writes it.
  function bmpToImageData(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const offset = view.getUint32(10, true);
    const width = view.getInt32(18, true);
    const height = view.getInt32(22, true);
    const rows = Math.abs(height);
    const stride = (width * 3 + 3) & ~3;
    const out = new ImageData(width, rows);
    for (let y = 0; y < rows; ++y) {
      const src = offset + (height > 0 ? rows - 1 - y : y) * stride;
      for (let x = 0; x < width; ++x) {
        const o = (y * width + x) * 4;
        out.data[o] = bytes[src + 3 * x + 2];
        out.data[o + 1] = bytes[src + 3 * x + 1];
        out.data[o + 2] = bytes[src + 3 * x];
        out.data[o + 3] = 255;
      }
    }
    return out;
  }

  // A canvas off the page holding `image`.
  function canvasOf(image) {
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    c.getContext('2d').putImageData(image, 0, 0);
    return c;
  }

  function savePng(bmpBytes, fileName) {
    canvasOf(bmpToImageData(bmpBytes)).toBlob((blob) => {
      if (blob) download(blob, fileName.replace(/\.bmp$/, '.png'));
    }, 'image/png');
  }

  // The card as the canvas shows it, `cardScale` times larger, named by the
  // save's stem and the scale.
  function saveLargePng(fileName) {
    canvas.toBlob((blob) => {
      if (blob) download(blob, fileName.replace(/\.bmp$/, `-${cardScale}x.png`));
    }, 'image/png');
  }

  // The card is done when the page's worker and every helper are.
  function finishCard() {
    if (!finished || helpersOwe.some((n) => n > 0)) return;
    const msg = finished;
    finished = null;
    showCard(msg.caption, msg.card);
    setState('idle');
    performance.measure('card', 'card-start');
    // The worker's own share of it, frames included: the rest is messages and painting.
    document.body.dataset.workerMs = String(msg.workerMs);
    // Its frames, and how many took a new buffer rather than one from the pool.
    document.body.dataset.frames = `${msg.cardFrames} ${msg.freshBuffers} ${msg.pooledBuffers}`;
    status.textContent = 'card ready: the card for “' + cardName + '”';
    linkInput.value = shareUrl(cardName, cardYear);
    if (service) {
      printLink.href = printUrl(cardName, cardYear);
      printLink.hidden = false;
    }
    history.replaceState(null, '', cardUrl(cardName, cardYear));
    // Made now, so that "share" hands it over while the tap still counts.
    if (canShareFiles) cardFile().catch(() => {});
    repeatButton.focus();
  }

  function warmedUp() {
    if (--warming > 0) return;
    document.body.dataset.worker = 'ready';
    performance.mark('worker-ready');  // since the page opened: loading and warming up
  }

  helpers.forEach((h, k) => {
    h.onmessage = (e) => {
      const msg = e.data;
      if (msg.type === 'frame') showFrame(msg, h);
      if (msg.type === 'ready') warmedUp();
      if (msg.type !== 'done' && msg.type !== 'rejected') return;  // the rest is the page's worker's to say
      --helpersOwe[k];
      finishCard();
    };
  });

  worker.onmessage = (e) => {
    const msg = e.data;
    switch (msg.type) {
      case 'ready':  // the module has started and warmed up
        warmedUp();
        break;
      case 'frame':
        showFrame(msg, worker);
        break;
      case 'done':
        finished = msg;
        finishCard();
        break;
      case 'rejected':
        // As the desktop prompt does: the prompt again, empty, saying why.
        held = null;
        status.classList.add('report');
        status.textContent = msg.reason;
        prompt();
        break;
      case 'saved': {
        const bytes = new Uint8Array(msg.bytes);
        if (saveKind === 'png') savePng(bytes, msg.name);
        else if (saveKind === 'large') saveLargePng(msg.name);
        else download(new Blob([bytes], {type: 'image/bmp'}), msg.name);
        setState('idle');
        break;
      }
      case 'message':
        status.classList.add('report');
        status.textContent = msg.text;
        break;
      case 'failure':
        // A failure that reaches a button ends the program on the desktop too.
        setState('ended');
        status.classList.add('report');
        status.textContent = 'Run-time error ' + msg.number + ': ' + msg.description +
          '. The card has stopped; “exit” starts again.';
        break;
    }
  };

  form.addEventListener('submit', (e) => {
    e.preventDefault();
    if (state === 'prompting') makeCard(nameInput.value, yearInput.value.trim());
  });
  repeatButton.addEventListener('click', () => {
    if (state === 'idle') prompt();
  });
  // Every save is the desktop's (its file name stem, its state); "save PNG"
  // and "save large PNG" then download a PNG instead of the BMP.
  function save(kind) {
    if (state !== 'idle') return;
    saveKind = kind;
    setState('saving');
    worker.postMessage({type: 'save'});
    helpers.forEach((h) => h.postMessage({type: 'save'}));  // their cards' state as the save leaves it
  }
  saveButton.addEventListener('click', () => save('bmp'));
  savePngButton.addEventListener('click', () => save('png'));
  saveLargeButton.addEventListener('click', () => save('large'));
  // The PNG is the card's pixels: the canvas's, or where the canvas shows
  // it larger, the card the worker sent beside it.
  function cardFile() {
    if (!sharePng) {
      const fileName = 'greeting-card-' + cardName.replace(/ /g, '-') + '.png';
      const source = cardPixels ? canvasOf(cardPixels) : canvas;
      sharePng = new Promise((resolve, reject) => source.toBlob((blob) => {
        if (blob) resolve(new File([blob], fileName, {type: 'image/png'}));
        else reject(new Error('no PNG'));
      }, 'image/png'));
    }
    return sharePng;
  }
  shareButton.addEventListener('click', async () => {
    if (state !== 'idle') return;
    try {
      const file = await cardFile();
      await navigator.share({files: [file], title: 'Greeting card', url: linkInput.value});
      status.textContent = 'card shared';
    } catch (err) {
      // Closing the share sheet is no failure.
      if (err && err.name !== 'AbortError') status.textContent = 'the card could not be shared; save it instead';
    }
  });
  copyButton.addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(linkInput.value);
      status.textContent = 'link copied';
    } catch (err) {
      linkInput.select();
      status.textContent = document.execCommand('copy') ? 'link copied' : 'select the link and copy it';
    }
  });

  // A card is a link: ?name=...[&year=...] opens that card. The values are
  // untrusted: the worker checks them by the prompt's rules, and they are only
  // ever shown as text.
  const params = new URLSearchParams(location.search);
  // The canvas at the screen's density from the start, so that the first
  // card needs no new pixels.
  fit(canvas, 700 * density(), 525 * density());
  if (params.has('name')) {
    // The canvas's pixels (700 x 525, 1.5 MB, the scale squared times that
    // on a denser screen) are made by its first drawing: made now, while the
    // worker loads, rather than in the card's first frame, where making them
    // held the page up for tens of milliseconds. A transparent pixel on the
    // empty canvas changes none of them.
    ctx.putImageData(new ImageData(1, 1), 0, 0);
    makeCard(params.get('name'), params.get('year') ?? '');
  } else {
    prompt();
  }

  // After one visit the page works offline: the service worker beside this
  // script keeps the site's files. It starts once the page has loaded and no
  // card is being made: fetching and storing the files would compete with a
  // card's link for the network and the processor.
  function keepOffline() {
    if (!offlineDue || state === 'building') return;
    offlineDue = false;
    navigator.serviceWorker.register(new URL('sw.js', script.src)).catch(() => {});
  }
  if ('serviceWorker' in navigator && script) {
    addEventListener('load', () => {
      offlineDue = true;
      keepOffline();
    });
  }
})();
