// SPDX-License-Identifier: GPL-3.0-or-later
// axe-core, the standard engine for automatic accessibility checks, on the
// page as its users meet it: as loaded, after "Calcular", with the error
// box up, and in every panel (panels.mjs), on a phone and on a desktop,
// against the WCAG 2.1 A and AA rules. The hand-written checks beside it
// (checks.mjs, layout.mjs) keep what axe does not look at: sideways
// scrolling, finger-sized targets, the focus held in the box.
import fs from 'node:fs';
import { createRequire } from 'node:module';

import { withPage } from './browsers.mjs';
import { calculate, kEntryNames, openCalculator, typeInto, waitForDialog } from './form.mjs';
import { kPanels } from './panels.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const kTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
// Rules turned off, each with its reason: none.
const kRulesOff = {};

// The violations axe finds on the page as it is now, one line each.
async function violations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
  const found = await page.evaluate(async (tags, off) => {
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags }, rules: off, resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.help}; ${v.nodes.map((n) => n.target.join(' ')).slice(0, 4).join(', ')}`);
  }, kTags, Object.fromEntries(Object.keys(kRulesOff).map((id) => [id, { enabled: false }])));
  return found;
}

export const axeChecks = [{
  // The engine must see what it is there to see: a box with no name is a
  // violation of WCAG 2.1 A, and the only one on this page.
  name: 'axe-core finds the fault of a faulty page',
  run: async (ctx) => withPage(ctx, {}, async (page) => {
    await page.setContent('<!doctype html><html lang="es"><head><title>x</title></head><body><main><input type="text"></main></body></html>');
    const found = await violations(page);
    if (found.length !== 1 || !found[0].startsWith('label ')) throw new Error(`found ${JSON.stringify(found)}, not the unnamed box alone`);
    return found[0];
  }),
}];
for (const [width, height, phone] of [[360, 740, true], [1280, 800, false]]) {
  axeChecks.push({
    name: `axe-core at ${width} × ${height}: loaded, after "Calcular", error box, panels`,
    run: async (ctx) => withPage(ctx, { width, height, phone }, async (page) => {
      const faults = [];
      const states = [];
      const look = async (state) => {
        states.push(state);
        for (const v of await violations(page)) faults.push(`${state}: ${v}`);
      };
      await openCalculator(page, ctx.url);
      await look('as loaded');
      await calculate(page, 'button');
      await look('after "Calcular"');
      await typeInto(page, kEntryNames.flux, 'abc');
      await calculate(page, 'button');
      if ((await waitForDialog(page)) === null) throw new Error('no error box for "abc"');
      await look('the error box up');
      for (const panel of kPanels) {
        await openCalculator(page, ctx.url);
        await panel.open(page);
        await look(panel.name);
      }
      if (faults.length > 0) throw new Error(faults.join('\n    '));
      return `no violation of WCAG 2.1 A and AA in ${states.length} states (${states.join(', ')})`;
    }),
  });
}
