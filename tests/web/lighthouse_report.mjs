// Lighthouse's JSON reports as a table: the four scores and the metrics
// behind performance, one row a run. Fails (exit 1) when accessibility,
// best practices or SEO is below 100 in any report, naming the audits that
// cost points.
//   node lighthouse_report.mjs PRESET:REPORT.json...
import {readFileSync} from 'node:fs';

const checked = ['accessibility', 'best-practices', 'seo'];
let failed = false;
console.log('| preset | performance | accessibility | best practices | SEO | LCP ms | TBT ms | CLS |\n' +
            '|---|---:|---:|---:|---:|---:|---:|---:|');
for (const arg of process.argv.slice(2)) {
  const [preset, file] = arg.split(/:(.*)/s);
  const lhr = JSON.parse(readFileSync(file, 'utf8'));
  if (lhr.runtimeError) throw new Error(`${preset}: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
  const score = (id) => {
    const s = lhr.categories[id]?.score;
    return s === null || s === undefined ? NaN : Math.round(s * 100);
  };
  const metric = (id) => lhr.audits[id]?.numericValue;
  console.log(`| ${preset} | ${score('performance')} | ${score('accessibility')} | ${score('best-practices')} | ` +
              `${score('seo')} | ${metric('largest-contentful-paint').toFixed(0)} | ` +
              `${metric('total-blocking-time').toFixed(0)} | ${metric('cumulative-layout-shift').toFixed(3)} |`);
  for (const id of checked) {
    if (score(id) === 100) continue;
    failed = true;
    const lost = lhr.categories[id].auditRefs
      .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
      .map((ref) => `${ref.id} (${lhr.audits[ref.id].title})`);
    console.error(`${preset}: ${id} ${score(id)}, below 100: ${lost.join('; ') || 'no audit named'}`);
  }
}
if (failed) {
  console.error('Lighthouse: accessibility, best practices and SEO must be 100 on both presets');
  process.exit(1);
}
