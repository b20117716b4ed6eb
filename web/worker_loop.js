// The worker's message loop, linked into the loader's scope. The page sends
//   {type: 'density', scale, part, parts}   first: the scale its cards are
//                              shown at (1 to 3), and the share of the rows
//                              this worker draws (part of parts)
//   {type: 'card', name, year, time: [year, month, day, hour, minute, second], scale}
// (`year`: the caption's year as typed, '' for the card's own)
//   {type: 'save'}
//   {type: 'buffer', pixels}   a frame's buffer given back once painted
// and gets back 'frame', 'done', 'rejected', 'saved', 'message', 'failure'
// (page_services.cpp), plus 'ready' once the module has warmed up.
var gcQueue = [];
var gcReady = false;
// Buffers for frames (page_services.cpp), each written once by the time it
// is pooled, so that its pages are in memory. The page gives each back once
// painted, which this loop sees after the card: twelve cover a card's first
// 0.4 s, most of the longest ones (18 MB in all).
var gcFrameBuffers = [];
var gcPooledFrames = 12;
// This card's frames, and how many of them needed a new buffer.
var gcCard = {frames: 0, freshBuffers: 0};

function gcFillFramePool(bytes) {
  while (gcFrameBuffers.length < gcPooledFrames) {
    var buffer = new ArrayBuffer(bytes);
    new Uint8Array(buffer).fill(255);
    gcFrameBuffers.push(buffer);
  }
}

function gcHandle(msg) {
  if (msg.type === 'card') {
    var bytes = new TextEncoder().encode(String(msg.name));
    var yearBytes = new TextEncoder().encode(String(msg.year || ''));
    var ptr = _malloc(bytes.length + yearBytes.length + 1);
    HEAPU8.set(bytes, ptr);
    HEAPU8.set(yearBytes, ptr + bytes.length);
    var t = msg.time;
    gcCard = {frames: 0, freshBuffers: 0};
    try {
      _gc_card(ptr, bytes.length, ptr + bytes.length, yearBytes.length, t[0], t[1], t[2], t[3], t[4], t[5],
               msg.scale | 0);
    } finally {
      _free(ptr);
    }
  } else if (msg.type === 'density') {
    _gc_density(msg.scale | 0, msg.part | 0, msg.parts || 1);
  } else if (msg.type === 'save') {
    _gc_save();
  } else if (msg.type === 'buffer') {
    // Beyond the pool's size (a long card took new ones), left to the
    // collector; a link's card, made before the warm-up, fills the pool so.
    if (gcFrameBuffers.length < gcPooledFrames) gcFrameBuffers.push(msg.pixels);
  }
}

// The warm-up (card_worker.cpp), a step at a time, each its own task: a
// message that arrives meanwhile is handled at once, between two steps.
var gcWarmUpStep = 0;
function gcWarmUp() {
  if (gcWarmUpStep < _gc_warm_up_steps()) {
    _gc_warm_up(gcWarmUpStep++);
    setTimeout(gcWarmUp, 0);
  } else {
    postMessage({type: 'ready'});  // warmed up
  }
}

Module['onRuntimeInitialized'] = function() {
  gcReady = true;
  while (gcQueue.length) gcHandle(gcQueue.shift());  // a link's card first
  gcWarmUp();
};

self.onmessage = function(e) {
  if (gcReady) gcHandle(e.data); else gcQueue.push(e.data);
};
