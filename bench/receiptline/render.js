// Renders the benchmark's receipt to SVG with receiptline on request, so the
// benchmark can alternate batches of its renders with batches of ours in one
// process that stays warm. Argument: the receipt file (text lines, then a
// line "QR " with the QR code's data and a line "BAR " with the barcode's).
// Prints "receiptline <version>" when ready; then each line on standard input
// holding a count renders the receipt that many times and answers with one
// line: the median time of one render in milliseconds. Ends with its input.
'use strict';
const fs = require('fs');
const readline = require('readline');
const receiptline = require('receiptline');

const [file] = process.argv.slice(2);
const lines = fs.readFileSync(file, 'utf8').split('\n').filter((line) => line.length > 0);
// Markdown special characters are escaped so every line prints as it stands.
const escape = (text) => text.replace(/[\\|{}~_"`^=-]/g, (c) => '\\' + c);
const doc = lines
  .map((line) => {
    if (line.startsWith('QR ')) return `{code:${line.slice(3)}; option:qrcode,4,l}`;
    if (line.startsWith('BAR ')) return `{code:${line.slice(4)}; option:code128,2,60,nohri}`;
    return escape(line);
  })
  .join('\n');
const options = { cpl: 48, encoding: 'multilingual', command: 'svg' };

const batch = (count) => {
  const times = [];
  for (let i = 0; i < count; i++) {
    const start = process.hrtime.bigint();
    const svg = receiptline.transform(doc, options);
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
    if (!svg.startsWith('<svg')) throw new Error('receiptline did not produce SVG');
  }
  times.sort((a, b) => a - b);
  const middle = Math.floor(times.length / 2);
  return times.length % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
};

const version = require('receiptline/package.json').version;
console.log(`receiptline ${version}`);
readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const count = Number(line);
  if (!Number.isInteger(count) || count < 1 || count > 100000) {
    console.error(`not a count of renders: ${line}`);
    process.exit(2);
  }
  console.log(batch(count).toFixed(4));
});
