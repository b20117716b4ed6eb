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
  const linkInput = document.getElementById('link');
  const copyButton = document.getElementById('copy');
  const progress = document.getElementById('progress');

  const worker = new Worker('card_worker.js');
  let state = 'starting';  // prompting, building, idle, ended
  let cardName = '';       // the name of the card on the canvas (or being made)
  let cardYear = '';       // the year its caption wishes for, as typed ('' = the card's own)
  let wantPng = false;     // the save in progress is for a PNG

  function setState(next) {
    state = next;
    const idle = next === 'idle';
    repeatButton.disabled = !idle;
    saveButton.disabled = !idle;
    savePngButton.disabled = !idle;
    copyButton.disabled = !idle;
    canvas.setAttribute('aria-busy', next === 'building' ? 'true' : 'false');
    progress.hidden = next !== 'building';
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
    status.textContent = 'painting…';
    progress.value = 0;
    performance.clearMarks('card-start');
    performance.mark('card-start');
    worker.postMessage({type: 'card', name: name, year: year, time: localTime()});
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

  function shareUrl(name, year) {
    if (!service) return cardUrl(name, year);
    const url = new URL(service.content + 'c/' + encodeURIComponent(name).replace(/%20/g, '+'), location.href);
    if (year !== '') url.search = '?year=' + encodeURIComponent(year);
    return url.href;
  }

  function showFrame(msg) {
    // The rows that changed since the last frame, at the start of a buffer
    // that goes back to the worker for another frame.
    if (msg.height > 0) {
      const rgba = new Uint8ClampedArray(msg.pixels, 0, msg.width * msg.height * 4);
      ctx.putImageData(new ImageData(rgba, msg.width, msg.height), 0, msg.top);
    }
    worker.postMessage({type: 'buffer', pixels: msg.pixels}, [msg.pixels]);
    progress.value = msg.rows;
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

  function savePng(bmpBytes, fileName) {
    const image = bmpToImageData(bmpBytes);
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    c.getContext('2d').putImageData(image, 0, 0);
    c.toBlob((blob) => {
      if (blob) download(blob, fileName.replace(/\.bmp$/, '.png'));
    }, 'image/png');
  }

  worker.onmessage = (e) => {
    const msg = e.data;
    switch (msg.type) {
      case 'ready':  // the module has started and warmed up
        document.body.dataset.worker = 'ready';
        performance.mark('worker-ready');  // since the page opened: loading and warming up
        break;
      case 'frame':
        showFrame(msg);
        break;
      case 'done':
        setState('idle');
        performance.measure('card', 'card-start');
        // The worker's own share of it, frames included: the rest is messages and painting.
        document.body.dataset.workerMs = String(msg.workerMs);
        // Its frames, and how many took a new buffer rather than one from the pool.
        document.body.dataset.frames = `${msg.cardFrames} ${msg.freshBuffers} ${msg.pooledBuffers}`;
        status.textContent = 'the card for “' + cardName + '”';
        linkInput.value = shareUrl(cardName, cardYear);
        history.replaceState(null, '', cardUrl(cardName, cardYear));
        repeatButton.focus();
        break;
      case 'rejected':
        // As the desktop prompt does: no message, the prompt again, empty.
        status.textContent = '';
        prompt();
        break;
      case 'saved': {
        const bytes = new Uint8Array(msg.bytes);
        if (wantPng) savePng(bytes, msg.name);
        else download(new Blob([bytes], {type: 'image/bmp'}), msg.name);
        setState('idle');
        break;
      }
      case 'message':
        status.textContent = msg.text;
        break;
      case 'failure':
        // A failure that reaches a button ends the program on the desktop too.
        setState('ended');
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
  function save(png) {
    if (state !== 'idle') return;
    wantPng = png;
    setState('saving');
    worker.postMessage({type: 'save'});
  }
  saveButton.addEventListener('click', () => save(false));
  savePngButton.addEventListener('click', () => save(true));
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
  if (params.has('name')) makeCard(params.get('name'), params.get('year') ?? '');
  else prompt();
})();
