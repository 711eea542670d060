// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the web edition: the time of one calculation in the page, the
// first paint from a cold start, and the bytes the page costs compressed.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { newPage } from './browsers.mjs';
import { openCalculator } from './form.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// µs per calculation of the stored entries, over `count` calls, as
// `rounds` rounds after one round to warm up: through the page
// (`window.conoluxReady`'s calculate, the bridge and its Promise), and the
// first module's raw export alone (its own instance, the entry bytes
// written once, the answer left unread).
export async function microsecondsPerCalculation(browser, url, count = 10_000, rounds = 5) {
  const page = await newPage(browser);
  try {
    await openCalculator(page, url);
    const [times, raw] = await page.evaluate(async (count, rounds) => {
      const calculator = await window.conoluxReady;
      const times = [];
      for (let round = 0; round <= rounds; ++round) {
        const start = performance.now();
        let answer;
        for (let i = 0; i < count; ++i) answer = await calculator.calculate('50', '38', '4', '.');
        const took = performance.now() - start;
        if (answer.texts[4][1] !== '9.129') throw new Error(`calculate gave ${JSON.stringify(answer)}`);
        if (round > 0) times.push((took * 1000) / count);
      }
      const module = await createConoluxModule();
      const at = module._malloc(8);
      module.HEAPU8.set([0x35, 0x30, 0x33, 0x38, 0x34], at);  // "50", "38", "4"
      const raw = [];
      for (let round = 0; round <= rounds; ++round) {
        const start = performance.now();
        for (let i = 0; i < count; ++i) module._conolux_calculate(at, 2, at + 2, 2, at + 4, 1, 0x2e, 1);
        const took = performance.now() - start;
        if (round > 0) raw.push((took * 1000) / count);
      }
      const answer = module.UTF8ToString(module._conolux_calculate(at, 2, at + 2, 2, at + 4, 1, 0x2e, 1));
      if (!answer.endsWith('illuminance\t9.129')) throw new Error(`the raw export gave ${JSON.stringify(answer)}`);
      return [times, raw];
    }, count, rounds);
    const summary = (t) => ({ median: median(t), min: Math.min(...t), max: Math.max(...t) });
    return { ...summary(times), raw: summary(raw) };
  } finally {
    await page.close();
  }
}

// First paint and first contentful paint, in ms from the start of the
// navigation, each run in a new browser context so nothing is cached.
export async function firstPaint(browser, url, runs = 7) {
  const paints = [];
  const ready = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      await openCalculator(page, url);
      const [paint, moduleReady] = await page.evaluate(async () => {
        const readyAt = performance.now();
        const entry = performance.getEntriesByName('first-contentful-paint')[0];
        return [entry ? entry.startTime : NaN, readyAt];
      });
      paints.push(paint);
      ready.push(moduleReady);
    } finally {
      await context.close();
    }
  }
  if (paints.some(Number.isNaN)) throw new Error('the browser recorded no first contentful paint');
  return { median: median(paints), max: Math.max(...paints), readyMedian: median(ready), runs };
}

// The files at these server paths ("/" is index.html), each once, with
// their sizes as they are and compressed by gzip -9 and brotli at its best.
export function compressedSizes(root, paths) {
  const files = new Map();
  for (const p of paths) {
    let file = path.join(root, decodeURIComponent(p));
    if (fs.statSync(file, { throwIfNoEntry: false })?.isDirectory()) file = path.join(file, 'index.html');
    files.set(file, p);
  }
  const total = { files: 0, raw: 0, gzip: 0, brotli: 0 };
  const rows = [];
  for (const [file, p] of files) {
    const bytes = fs.readFileSync(file);
    const row = {
      path: p,
      raw: bytes.length,
      gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      }).length,
    };
    rows.push(row);
    total.files += 1;
    total.raw += row.raw;
    total.gzip += row.gzip;
    total.brotli += row.brotli;
  }
  return { rows, total };
}

// Every file of the site folder, the documents with them: what a server
// holds and someone copying the folder publishes.
export function siteFiles(root) {
  return fs.readdirSync(root, { recursive: true })
    .filter((p) => fs.statSync(path.join(root, p)).isFile())
    .map((p) => `/${p.split(path.sep).join('/')}`)
    .sort();
}

// Loads the page in a fresh context and lists, documents aside, the
// same-origin paths the page itself fetched (`page`), and those together
// with the service worker's script and everything it keeps (`kept`).
export async function fetchedPaths(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const origin = new URL(url).origin;
    const seen = new Set();
    page.on('response', (response) => {
      const u = new URL(response.url());
      if (u.origin === origin) seen.add(u.pathname);
    });
    await openCalculator(page, url);
    const kept = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const paths = [new URL(registration.active.scriptURL).pathname];
      for (const name of await caches.keys()) {
        for (const request of await (await caches.open(name)).keys()) paths.push(new URL(request.url).pathname);
      }
      return paths;
    });
    const notDocument = (p) => !/\.(pdf|xls)$/i.test(p);
    return { page: [...seen].filter(notDocument).sort(), kept: [...new Set([...seen, ...kept])].filter(notDocument).sort() };
  } finally {
    await context.close();
  }
}
