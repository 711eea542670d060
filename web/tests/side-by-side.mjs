// SPDX-License-Identifier: GPL-3.0-or-later
// One calculation in each browser beside the native x87 path, in one run:
// each round runs BM_Calculate of calc_bench, then in the served page times
// the first module's raw export, the page's bridge (calculator.js) and the
// page's calculate (window.conoluxReady), best of 5 × 20,000 calls each.
// The load of a shared machine slows both sides alike within a round.
//   node side-by-side.mjs URL CALC_BENCH [ROUNDS] [chromium,firefox]
import { execFileSync } from 'node:child_process';
import os from 'node:os';

import { launch, newPage } from './lib/browsers.mjs';

const [url, bench, rounds = '4', browsers = 'chromium,firefox'] = process.argv.slice(2);
if (!url || !bench) {
  console.error('usage: node side-by-side.mjs URL CALC_BENCH [ROUNDS] [chromium,firefox]');
  process.exit(2);
}

// BM_Calculate's wall and CPU nanoseconds per calculation.
function native() {
  const text = execFileSync(bench, ['--benchmark_filter=^BM_Calculate$', '--benchmark_min_time=0.2',
    '--benchmark_format=json'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const { real_time: wall, cpu_time: cpu } = JSON.parse(text).benchmarks[0];
  return { wall, cpu };
}

for (const name of browsers.split(',')) {
  const browser = await launch(name);
  try {
    const page = await newPage(browser);
    await page.goto(url, { waitUntil: 'load' });
    await page.evaluate(() => window.conoluxReady.then(() => true));
    for (let round = 0; round < Number(rounds); ++round) {
      const nativeNs = native();
      const us = await page.evaluate(async () => {
        const count = 20000;
        const calculator = await window.conoluxReady;
        const module = await createConoluxModule();
        const bridge = conoluxBind(module);
        const at = module._malloc(8);
        module.HEAPU8.set([0x35, 0x30, 0x33, 0x38, 0x34], at);  // "50", "38", "4"
        const best = async (call, awaited) => {
          let fastest = Infinity;
          for (let k = 0; k < 5; ++k) {
            const start = performance.now();
            if (awaited) for (let i = 0; i < count; ++i) await call();
            else for (let i = 0; i < count; ++i) call();
            fastest = Math.min(fastest, ((performance.now() - start) * 1000) / count);
          }
          return fastest;
        };
        return {
          raw: await best(() => module._conolux_calculate(at, 2, at + 2, 2, at + 4, 1, 0x2e, 1), false),
          bridge: await best(() => bridge.calculate('50', '38', '4', '.'), false),
          page: await best(() => calculator.calculate('50', '38', '4', '.'), true),
        };
      });
      const times = (x) => (x * 1000 / nativeNs.wall).toFixed(1);
      console.log(`${name} round ${round + 1}, load ${os.loadavg()[0].toFixed(1)}: BM_Calculate ` +
        `${nativeNs.wall.toFixed(0)} ns wall, ${nativeNs.cpu.toFixed(0)} ns CPU; raw ${us.raw.toFixed(2)} µs ` +
        `(${times(us.raw)}×), bridge ${us.bridge.toFixed(2)} µs (${times(us.bridge)}×), page ` +
        `${us.page.toFixed(2)} µs (${times(us.page)}×)`);
    }
  } finally {
    await browser.close();
  }
}
