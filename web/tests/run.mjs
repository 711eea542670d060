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
import { compressedSizes, fetchedPaths, firstPaint, microsecondsPerCalculation, siteFiles } from './lib/measure.mjs';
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

// A check that hangs (a module that never gets ready, a box that never
// closes) fails after this long instead of holding the run.
const kCheckSeconds = 180;
function withinTime(promise, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took over ${kCheckSeconds} s`)), kCheckSeconds * 1000);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

let passed = 0;
let failed = 0;
const figures = {};
for (const browserName of options.browsers.split(',')) {
  const started = Date.now();
  let browser;
  try {
    browser = await launch(browserName);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${browserName}: the browser does not start\n    ${error.message.split('\n')[0]}`);
    continue;
  }
  const version = await browser.version();
  console.log(`== ${browserName} (${version}), started in ${seconds(started)} s`);
  const ctx = { browser, browserName, url, relay, work: options.work, shots: options.shots };
  for (const { name, run } of checks.filter((c) => c.name.includes(options.only))) {
    const start = Date.now();
    try {
      const account = await withinTime(run(ctx), 'the check');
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
      const figure = { version, loadBefore: os.loadavg()[0] };
      figure.calculation = await withinTime(microsecondsPerCalculation(browser, url), 'timing the calculation');
      if (browserName === 'chromium') {
        figure.firstPaint = await withinTime(firstPaint(browser, url), 'timing the first paint');
        const paths = await withinTime(fetchedPaths(browser, url), 'listing the fetched files');
        figure.firstVisit = compressedSizes(options.root, paths.page);
        figure.kept = compressedSizes(options.root, paths.kept);
        figure.site = compressedSizes(options.root, siteFiles(options.root));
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
