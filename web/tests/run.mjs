// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every check of the web edition in each browser and prints each with
// its result; exits 1 when any fails. scripts/web-check.sh prepares its
// arguments: the served page, the batch lines with conolux-calc's answers.
//   node run.mjs --url URL --root BUILD_WEB --work DIR --shots DIR
//                [--browsers chromium,firefox] [--only TEXT] [--figures FILE]
import fs from 'node:fs';
import os from 'node:os';
import { parseArgs } from 'node:util';

import { launch } from './lib/browsers.mjs';
import { checks } from './lib/checks.mjs';
import { compressedSizes, fetchedPaths, firstPaint, microsecondsPerCalculation } from './lib/measure.mjs';
import { startRelay } from './lib/proxy.mjs';

const { values: options } = parseArgs({
  options: {
    url: { type: 'string' },
    root: { type: 'string' },
    work: { type: 'string' },
    shots: { type: 'string' },
    browsers: { type: 'string', default: 'chromium,firefox' },
    only: { type: 'string', default: '' },
    figures: { type: 'string' },
  },
});
for (const required of ['url', 'root', 'work', 'shots']) {
  if (!options[required]) {
    console.error(`run.mjs: --${required} is missing`);
    process.exit(2);
  }
}
fs.mkdirSync(options.shots, { recursive: true });

const served = new URL(options.url);
const relay = await startRelay(Number(served.port));
const url = `http://127.0.0.1:${relay.port}${served.pathname}`;
const seconds = (start) => ((Date.now() - start) / 1000).toFixed(1);

let passed = 0;
let failed = 0;
const figures = {};
for (const browserName of options.browsers.split(',')) {
  const started = Date.now();
  const browser = await launch(browserName);
  const version = await browser.version();
  console.log(`== ${browserName} (${version}), started in ${seconds(started)} s`);
  const ctx = { browser, browserName, url, relay, work: options.work, shots: options.shots };
  for (const { name, run } of checks.filter((c) => c.name.includes(options.only))) {
    const start = Date.now();
    try {
      const account = await run(ctx);
      ++passed;
      console.log(`PASS ${browserName}: ${name} (${seconds(start)} s)\n    ${account}`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${browserName}: ${name} (${seconds(start)} s)\n    ${error.message}`);
    }
  }
  if (options.figures) {
    const start = Date.now();
    try {
      // The machine's load beside each figure: the times follow it.
      const figure = { version, loadBefore: os.loadavg()[0], calculation: await microsecondsPerCalculation(browser, url) };
      if (browserName === 'chromium') {
        figure.firstPaint = await firstPaint(browser, url);
        const paths = await fetchedPaths(browser, url);
        figure.firstVisit = compressedSizes(options.root, paths.page);
        figure.kept = compressedSizes(options.root, paths.kept);
      }
      figure.loadAfter = os.loadavg()[0];
      figures[browserName] = figure;
      console.log(`MEASURED ${browserName} (${seconds(start)} s): ${JSON.stringify(figure, (k, v) => (k === 'rows' ? undefined : v))}`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${browserName}: measuring (${seconds(start)} s)\n    ${error.message}`);
    }
  }
  await browser.close();
}
if (options.figures) fs.writeFileSync(options.figures, JSON.stringify(figures, null, 2) + '\n');
await relay.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
