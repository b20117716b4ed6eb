// Makes the page's app icons (web/site/icon-192.png, icon-512.png) from a
// card of our own: a square of the card's BMP, averaged down, written as RGB
// PNGs. The committed ones are the program's icon's card and square
// (packaging/icons/make-icons.sh):
//   build/bin/greetcard-render -q greetcard -o card.bmp
//   node tools/make_icons.mjs card.bmp 75 130 330 web/site 64
// In general: node tools/make_icons.mjs CARD.bmp LEFT TOP SIDE OUT_DIR GRID.
// The square is averaged down to GRID x GRID pixels, each shown as a block
// of the icon: few colours, so files small enough for the page to carry.
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {deflateSync} from 'node:zlib';

const [bmpPath, leftArg, topArg, sideArg, outDir, gridArg] = process.argv.slice(2);
if (!gridArg) {
  console.error('usage: make_icons.mjs CARD.bmp LEFT TOP SIDE OUT_DIR GRID');
  process.exit(2);
}
const [left, top, side, grid] = [leftArg, topArg, sideArg, gridArg].map(Number);

// The pixels of a 24-bit bottom-up BMP, as rows of RGB from the top.
function readBmp(buf) {
  const offset = buf.readUInt32LE(10), width = buf.readInt32LE(18), height = buf.readInt32LE(22);
  if (buf.readUInt16LE(28) !== 24 || height <= 0) throw new Error('a 24-bit bottom-up BMP is expected');
  const stride = (width * 3 + 3) & ~3;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const src = offset + (height - 1 - y) * stride;
    for (let x = 0; x < width; ++x) {
      for (let c = 0; c < 3; ++c) rgb[(y * width + x) * 3 + c] = buf[src + 3 * x + 2 - c];
    }
  }
  return {width, height, rgb};
}

// The square (left, top, side) averaged down to n x n: each output pixel the
// mean of the source pixels whose centres fall in its area.
function averageDown(img, n) {
  const out = Buffer.alloc(n * n * 3);
  const sum = new Float64Array(n * n * 3), count = new Float64Array(n * n);
  for (let y = 0; y < side; ++y) {
    for (let x = 0; x < side; ++x) {
      const o = Math.floor((y + 0.5) * n / side) * n + Math.floor((x + 0.5) * n / side);
      const s = ((top + y) * img.width + left + x) * 3;
      for (let c = 0; c < 3; ++c) sum[o * 3 + c] += img.rgb[s + c];
      ++count[o];
    }
  }
  for (let k = 0; k < n * n * 3; ++k) out[k] = Math.round(sum[k] / count[Math.floor(k / 3)]);
  return out;
}

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An RGB PNG; each row filtered by "up" (zero where a block repeats the row
// above) or "sub", whichever leaves the smaller sum.
function png(rgb, n) {
  const stride = n * 3;
  const raw = Buffer.alloc((stride + 1) * n);
  for (let y = 0; y < n; ++y) {
    const row = rgb.subarray(y * stride, (y + 1) * stride);
    const up = Buffer.alloc(stride), sub = Buffer.alloc(stride);
    let upCost = 0, subCost = 0;
    for (let x = 0; x < stride; ++x) {
      up[x] = row[x] - (y > 0 ? rgb[(y - 1) * stride + x] : 0);
      sub[x] = row[x] - (x >= 3 ? row[x - 3] : 0);
      upCost += Math.min(up[x], 256 - up[x]);
      subCost += Math.min(sub[x], 256 - sub[x]);
    }
    raw[y * (stride + 1)] = upCost <= subCost ? 2 : 1;
    (upCost <= subCost ? up : sub).copy(raw, y * (stride + 1) + 1);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(n, 0);
  ihdr.writeUInt32BE(n, 4);
  ihdr[8] = 8;  // bits per channel
  ihdr[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr), chunk('IDAT', deflateSync(raw, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}

const img = readBmp(readFileSync(bmpPath));
if (left < 0 || top < 0 || left + side > img.width || top + side > img.height) {
  throw new Error(`the square does not fit in the ${img.width} x ${img.height} card`);
}
const n = grid;
const small = averageDown(img, n);
for (const size of [192, 512]) {
  const rgb = Buffer.alloc(size * size * 3);
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const s = (Math.floor(y * n / size) * n + Math.floor(x * n / size)) * 3;
      small.copy(rgb, (y * size + x) * 3, s, s + 3);
    }
  }
  const file = join(outDir, `icon-${size}.png`);
  writeFileSync(file, png(rgb, size));
  console.log(`${file}: ${size} x ${size}, ${readFileSync(file).length} bytes`);
}
