// foldgen: writes core/base/fold_table.inc, the fold of every Unicode code
// point to the small letters a to z (or one space), which turns a name's
// caption form into its seed form (docs/fold.md).
//
//   tools/foldgen/install.sh      (npm ci: any-ascii at the pinned version)
//   node tools/foldgen/foldgen.mjs OUTPUT.inc
//
// A code point's fold: for a letter or a mark, its any-ascii
// transliteration, lower-cased, with everything but a to z dropped; the
// non-control white space folds to " "; everything else (digits,
// punctuation, symbols, emoji) and the Hebrew and Arabic points (marks
// that write vowels the letters leave out) fold to nothing.
// A fold is cut to 3 letters per byte of the code point's UTF-8 encoding.
// Hangul syllables are left out of the table: the program puts them
// together from their leading consonant, vowel and trailing consonant, and
// this tool checks that doing so gives any-ascii's fold for every one.
// The output depends only on any-ascii's version: no dates, no paths.
import anyAscii from 'any-ascii';
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';

// Bump with every deliberate change of the fold (core/base/fold.h has the
// same number; fold.cpp checks that they agree).
const FOLD_VERSION = 1;
const LAST_CODE_POINT = 0x10ffff;
const MAX_LETTERS_PER_BYTE = 3;

function fail(message) {
  console.error(`foldgen: ${message}`);
  process.exit(1);
}

const outPath = process.argv[2];
if (!outPath || process.argv.length > 3) {
  console.error('usage: node tools/foldgen/foldgen.mjs OUTPUT.inc');
  process.exit(2);
}

// The table is only what it says it is if the installed any-ascii is the
// pinned one.
const pinned = JSON.parse(readFileSync(new URL('./package.json', import.meta.url))).dependencies['any-ascii'];
const installedPackage = JSON.parse(readFileSync(new URL('./package.json', import.meta.resolve('any-ascii'))));
if (installedPackage.version !== pinned)
  fail(`any-ascii ${installedPackage.version} is installed, ${pinned} is pinned: run tools/foldgen/install.sh`);
const sourceName = `any-ascii ${installedPackage.version}`;

// Unicode's White_Space without the controls (tab, line ends, U+0085) and
// without the line and paragraph separators U+2028, U+2029.
const SPACES = new Set([0x0020, 0x00a0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
                        0x2007, 0x2008, 0x2009, 0x200a, 0x202f, 0x205f, 0x3000]);

const isSurrogate = (cp) => cp >= 0xd800 && cp <= 0xdfff;
const utf8Bytes = (cp) => (cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4);
const hex = (cp) => cp.toString(16).toUpperCase().padStart(4, '0');

// Letters and marks, by node's Unicode tables: pinned too, since a newer
// version knows more letters (all past the program's own Unicode version,
// whose names it refuses, but the digest covers every code point).
const UNICODE = '17.0';
if (process.versions.unicode !== UNICODE)
  fail(`node's Unicode is ${process.versions.unicode}, the table is made with ${UNICODE}`);
const LETTER_OR_MARK = /^[\p{L}\p{M}]$/u;
const MARK = /^\p{M}$/u;
// The Hebrew and Arabic blocks (with Arabic's supplements and presentation
// forms): their marks are points and harakat.
const POINTED = [[0x0590, 0x05ff], [0x0600, 0x06ff], [0x0750, 0x077f], [0x0870, 0x08ff],
                 [0xfb1d, 0xfb4f], [0xfb50, 0xfdff], [0xfe70, 0xfeff]];
const isPoint = (ch, cp) => MARK.test(ch) && POINTED.some(([a, b]) => cp >= a && cp <= b);

// The letters any-ascii gives for one code point, before the cap.
function uncutFold(cp) {
  if (isSurrogate(cp)) return '';
  if (SPACES.has(cp)) return ' ';
  const ch = String.fromCodePoint(cp);
  if (!LETTER_OR_MARK.test(ch) || isPoint(ch, cp)) return '';
  return anyAscii(String.fromCodePoint(cp)).toLowerCase().replace(/[^a-z]/g, '');
}

const fold = new Array(LAST_CODE_POINT + 1);
const cut = [];
for (let cp = 0; cp <= LAST_CODE_POINT; ++cp) {
  const letters = uncutFold(cp);
  const cap = MAX_LETTERS_PER_BYTE * utf8Bytes(cp);
  if (letters.length > cap) cut.push(cp);
  fold[cp] = letters.slice(0, cap);
}

// Hangul syllables: S = 0xAC00 + (leading * 21 + vowel) * 28 + trailing.
const HANGUL_FIRST = 0xac00, LEADING = 19, VOWELS = 21, TRAILING = 28;
const HANGUL_LAST = HANGUL_FIRST + LEADING * VOWELS * TRAILING - 1;
const syllable = (l, v, t) => HANGUL_FIRST + (l * VOWELS + v) * TRAILING + t;
const SILENT_LEADING = 11;  // ieung: a syllable's vowel alone
const leading = [], vowels = [], trailing = [''];
for (let l = 0; l < LEADING; ++l) {
  const ga = fold[syllable(l, 0, 0)];  // the consonant and the vowel a
  if (!ga.endsWith('a')) fail(`U+${hex(syllable(l, 0, 0))} folds to "${ga}", not to its consonant and "a"`);
  leading.push(ga.slice(0, -1));
}
if (leading[SILENT_LEADING] !== '') fail('the syllable "a" does not fold to "a"');
for (let v = 0; v < VOWELS; ++v) vowels.push(fold[syllable(SILENT_LEADING, v, 0)]);
for (let t = 1; t < TRAILING; ++t) {
  const at = fold[syllable(SILENT_LEADING, 0, t)];
  if (!at.startsWith('a')) fail(`U+${hex(syllable(SILENT_LEADING, 0, t))} folds to "${at}", not to "a" and its consonant`);
  trailing.push(at.slice(1));
}
for (let l = 0; l < LEADING; ++l)
  for (let v = 0; v < VOWELS; ++v)
    for (let t = 0; t < TRAILING; ++t) {
      const cp = syllable(l, v, t);
      if (leading[l] + vowels[v] + trailing[t] !== fold[cp])
        fail(`U+${hex(cp)} folds to "${fold[cp]}", put together from its parts it is ` +
             `"${leading[l] + vowels[v] + trailing[t]}"`);
    }

// The digest of the whole fold, as core/base/fold.cpp's FoldDigest() computes
// it: every code point in order, its fold and a line feed.
const digest = createHash('sha256');
for (let cp = 0; cp <= LAST_CODE_POINT; ++cp) digest.update(fold[cp] + '\n');
const foldDigest = digest.digest('hex');

// The table proper: everything but the Hangul syllables.
const inTable = (cp) => fold[cp] !== '' && !(cp >= HANGUL_FIRST && cp <= HANGUL_LAST);

// Words: the distinct folds, numbered from 1 (0 is the empty fold) by length,
// then the more frequent first, so that the high digits of the numbers are
// mostly small. Words of one length lie one after another in the letters,
// so a word's place follows from its number alone.
const frequency = new Map();
for (let cp = 0; cp <= LAST_CODE_POINT; ++cp)
  if (inTable(cp)) frequency.set(fold[cp], (frequency.get(fold[cp]) ?? 0) + 1);
const words = [...frequency.keys()].sort(
    (a, b) => a.length - b.length || frequency.get(b) - frequency.get(a) || (a < b ? -1 : a > b ? 1 : 0));

// A word number is two digits, each written as one printable character
// that needs no escape in a string literal and starts no trigraph, so that
// the source stays small.
let DIGITS = '';
for (let c = 0x20; c <= 0x7e; ++c) if (!'"?\\'.includes(String.fromCharCode(c))) DIGITS += String.fromCharCode(c);
const BASE = DIGITS.length;
if (words.length >= BASE * BASE) fail(`${words.length} distinct folds do not fit in two base-${BASE} digits`);
// The digits in rows of this many, each row a string literal well inside
// the length every compiler must take (65,536).
const ROW = 4096;

const wordNumber = new Map(words.map((w, k) => [w, k + 1]));
const maxLength = words[words.length - 1].length;
const firstWord = [0], firstLetter = [0];  // per length 0..maxLength, then the end
for (let length = 1, k = 0, letters = 0; length <= maxLength + 1; ++length) {
  firstWord.push(k + 1);
  firstLetter.push(letters);
  for (; k < words.length && words[k].length === length; ++k) letters += length;
}
const letters = words.join('');

// Ranges of code points, each with its own run of word numbers. Runs at
// most 32 code points apart share a range, the gap filled with empty folds:
// compressed (as the web page travels), a range costs some 8 bytes and an
// empty fold next to nothing; beyond 32 the saving is under 0.3 %.
const JOIN_GAP = 32;
const ranges = [];
for (let cp = 0; cp <= LAST_CODE_POINT; ++cp) {
  if (!inTable(cp)) continue;
  const last = ranges[ranges.length - 1];
  if (last && cp - last.last - 1 <= JOIN_GAP) last.last = cp;
  else ranges.push({first: cp, last: cp});
}
const numbers = [];
for (const range of ranges) {
  range.entry = numbers.length;
  for (let cp = range.first; cp <= range.last; ++cp) numbers.push(inTable(cp) ? wordNumber.get(fold[cp]) : 0);
}
let entries = 0;
for (let cp = 0; cp <= LAST_CODE_POINT; ++cp) if (inTable(cp)) ++entries;

// ---- Writing it out ----
function wrap(items, indent = '    ', width = 100) {
  const lines = [];
  let line = '';
  for (const item of items) {
    if (line && indent.length + line.length + item.length + 1 > width) {
      lines.push(indent + line.trimEnd());
      line = '';
    }
    line += item + ' ';
  }
  if (line) lines.push(indent + line.trimEnd());
  return lines.join('\n');
}

// A string literal of characters that need no escapes, in lines.
const literal = (text) => text.match(/.{1,96}/gs).map((chunk) => `    "${chunk}"`).join('\n');
const rows = (text) => text.match(new RegExp(`.{1,${ROW}}`, 'gs')).map((row) => `${literal(row)},`).join('\n');

// The cut code points, as runs.
const cutRuns = [];
for (const cp of cut) {
  const run = cutRuns[cutRuns.length - 1];
  if (run && run[1] === cp - 1) run[1] = cp;
  else cutRuns.push([cp, cp]);
}
const cutText = cutRuns.map(([a, b]) => (a === b ? `U+${hex(a)}` : `U+${hex(a)}..U+${hex(b)}`));

const licence = readFileSync(new URL('./LICENSE', import.meta.resolve('any-ascii')), 'utf8')
  .trimEnd().split('\n').map((line) => `//   ${line}`.trimEnd());

const out = [];
out.push(`// Generated by tools/foldgen/foldgen.mjs from the npm package ${sourceName}; do not edit.
// Regenerate with
//   tools/foldgen/install.sh && node tools/foldgen/foldgen.mjs core/base/fold_table.inc
// (the ctest fold_table_regenerates checks that this file is up to date).
// A change here changes the card of every name it touches: see docs/fold.md.
//
// Fold version ${FOLD_VERSION}.
// SHA-256 of the fold: ${foldDigest}
//   (every code point U+0000..U+10FFFF in order, its fold and a line feed;
//   FoldDigest() in core/base/fold.h computes it from this table)
//
// The fold of a code point: its any-ascii transliteration lower-cased, with
// everything but a to z dropped; the white space U+0020, U+00A0, U+1680,
// U+2000..U+200A, U+202F, U+205F and U+3000 fold to " ". At most 3 letters
// per byte of the code point's UTF-8 encoding; ${cut.length} folds were longer and are cut:
${wrap(cutText, '//   ', 100)}
// ${entries} code points have a non-empty fold here (${words.length} distinct folds, in
// ${ranges.length} ranges); the ${HANGUL_LAST - HANGUL_FIRST + 1} Hangul syllables U+${hex(HANGUL_FIRST)}..U+${hex(HANGUL_LAST)} are not in
// the table: their folds are put together from the three lists at the end.
//
// The transliterations are any-ascii's, under its licence:
${licence.join('\n')}

inline constexpr int kTableFoldVersion = ${FOLD_VERSION};

// Sorted, disjoint ranges of code points; a code point's fold is the word
// whose number has the digits kWordHigh[e] and kWordLow[e], e = entry + code
// point - first (0: no letters). Code points outside every range fold to
// nothing.
inline constexpr FoldRange kRanges[] = {
${wrap(ranges.map((r) => `{0x${hex(r.first)}, 0x${hex(r.last)}, ${r.entry}},`))}
};

// The word numbers, ${BASE} * high + low, their digits apart (they compress
// better so), each digit written as the character at its place in kDigits,
// in rows of ${ROW}: entry e is kWordHigh[e / ${ROW}][e % ${ROW}].
inline constexpr char kDigits[] = "${DIGITS}";
inline constexpr std::size_t kWordRow = ${ROW};
inline constexpr char kWordHigh[][kWordRow + 1] = {
${rows(numbers.map((n) => DIGITS[Math.floor(n / BASE)]).join(''))}
};
inline constexpr char kWordLow[][kWordRow + 1] = {
${rows(numbers.map((n) => DIGITS[n % BASE]).join(''))}
};

// Words by length: the words of length L are numbers kFirstWord[L] to
// kFirstWord[L + 1] - 1, one after another in kLetters from kFirstLetter[L].
inline constexpr std::uint16_t kFirstWord[] = {${firstWord.join(', ')}};
inline constexpr std::uint32_t kFirstLetter[] = {${firstLetter.join(', ')}};
inline constexpr char kLetters[] =
${literal(letters)};

// Hangul syllables U+${hex(HANGUL_FIRST)} + (leading * ${VOWELS} + vowel) * ${TRAILING} + trailing
// fold to the concatenation of these (any-ascii's own, checked for every
// syllable).
inline constexpr std::string_view kHangulLeading[${LEADING}] = {
${wrap(leading.map((s) => `"${s}",`))}
};
inline constexpr std::string_view kHangulVowel[${VOWELS}] = {
${wrap(vowels.map((s) => `"${s}",`))}
};
inline constexpr std::string_view kHangulTrailing[${TRAILING}] = {
${wrap(trailing.map((s) => `"${s}",`))}
};
`);
writeFileSync(outPath, out.join(''));
console.log(`foldgen: ${outPath}: fold version ${FOLD_VERSION} from ${sourceName}, sha256 ${foldDigest}; ` +
            `${entries} code points in ${ranges.length} ranges, ${words.length} words (${letters.length} letters), ` +
            `${cut.length} cut`);
