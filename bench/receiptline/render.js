// Renders the benchmark's receipt to SVG with receiptline and prints the
// median time of one render. Arguments: the receipt file (text lines, then
// a line "QR " with the QR code's data and a line "BAR " with the barcode's),
// the number of timed runs.
'use strict';
const fs = require('fs');
const receiptline = require('receiptline');

const [file, runsText] = process.argv.slice(2);
const runs = Number(runsText) || 200;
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

for (let i = 0; i < 10; i++) receiptline.transform(doc, options);
const times = [];
for (let i = 0; i < runs; i++) {
  const start = process.hrtime.bigint();
  const svg = receiptline.transform(doc, options);
  times.push(Number(process.hrtime.bigint() - start) / 1e6);
  if (!svg.startsWith('<svg')) throw new Error('receiptline did not produce SVG');
}
times.sort((a, b) => a - b);
const version = require('receiptline/package.json').version;
console.log(`receiptline ${version} (SVG) median: ${times[Math.floor(times.length / 2)].toFixed(3)} ms`);
