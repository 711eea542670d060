// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the web edition, each run in one browser. A check returns
// a short account of what it saw, or throws with what went wrong.
import fs from 'node:fs';
import path from 'node:path';

import { axeChecks } from './axe.mjs';
import { batchLine } from './batch.mjs';
import { launch, newPage, withPage } from './browsers.mjs';
import {
  calculate, control, dialogSays, dismissDialog, kEntryNames, kResultNames, openCalculator, readResults,
  typeEntries, typeInto, waitForDialog,
} from './form.mjs';
import { hostileChecks } from './hostile.mjs';
import { policyChecks } from './policy.mjs';
import { kMinimumTouchHeight, layoutFaultsOf } from './layout.mjs';

const kStored = ['50', '38', '4'];
const kStoredResults = ['2.755', '5.960', '2.4412', '146.063', '9.129'];
// The About box's text, the window's.
const kAuthorNotice = 'Conolux 1.0, cálculo de iluminación. © J. Conolux';
// The result boxes before the first calculation.
const kPlaceholders = ['-'.repeat(12), '-'.repeat(15), '----', '-'.repeat(19), '-'.repeat(18)];

function expectEqual(what, got, expected) {
  if (JSON.stringify(got) !== JSON.stringify(expected)) {
    throw new Error(`${what}: got ${JSON.stringify(got)}, expected ${JSON.stringify(expected)}`);
  }
}

// Calculates and expects the error box with `message`; returns the results
// shown behind it, after "OK".
async function expectFailure(page, how, message, dismissWith = 'click') {
  await calculate(page, how);
  const dialog = await waitForDialog(page);
  if (dialog === null) throw new Error(`no error box for "${message}"`);
  if (!(await dialogSays(dialog, message))) throw new Error(`the error box says "${dialog.text}", not "${message}"`);
  // Every box of the window's is captioned with its application title.
  if (dialog.caption !== 'conolux') throw new Error(`the error box's caption is "${dialog.caption}", not "conolux"`);
  await dismissDialog(page, dialog, dismissWith);
  return readResults(page);
}

const checks = [];
const check = (name, run) => checks.push({ name, run });

check('the stored entries give the stored results', async (ctx) =>
  withPage(ctx, {}, async (page) => {
    await openCalculator(page, ctx.url);
    const entries = [];
    for (const name of Object.values(kEntryNames)) entries.push(await (await control(page, name)).evaluate((e) => e.value));
    expectEqual('the entries on opening', entries, kStored);
    expectEqual('the results on opening', await readResults(page), kPlaceholders);
    await calculate(page, 'button');
    expectEqual('"Calcular" on the stored entries', await readResults(page), kStoredResults);
    return kStoredResults.join(' / ');
  }));

check('entries typed by label, Enter in each box and "Calcular"', async (ctx) =>
  withPage(ctx, {}, async (page) => {
    await openCalculator(page, ctx.url);
    // Each case's results differ from the one before, so a key that did
    // nothing shows.
    const cases = [
      { entries: ['800', '24', '2'], how: 'flux', results: ['0.850', '0.568', '0.7535', '5826.543', '1456.636'] },
      { entries: kStored, how: 'angle', results: kStoredResults },
      { entries: ['1000', '60', '3'], how: 'distance', results: ['3.464', '9.425', '3.07', '1187.949', '131.994'] },
      { entries: ['50', '-38', '4'], how: 'button', results: ['-2.755', '5.960', '2.4412', '146.063', '9.129'] },
      { entries: ['50', '180', '4'], how: 'flux', results: ['-183018656.000', '26307561598746624.000', '162196064.00', '7.958', '0.497'] },
      { entries: ['50', '38', '1e19'], how: 'button', results: ['6.88655248655175E18', '3.72471975801208E37', '6.10304819717997E18', '146.063', '0.000'] },
    ];
    for (const { entries, how, results } of cases) {
      await typeEntries(page, entries);
      await calculate(page, how);
      expectEqual(`${entries.join(', ')} and ${how === 'button' ? '"Calcular"' : `Enter in ${how}`}`,
        await readResults(page), results);
    }
    return `${cases.length} entries, Enter in each of the three boxes and "Calcular"`;
  }));

check('a comma-decimal locale (es-ES) reads and writes ","', async (ctx) => {
  const browser = await launch(ctx.browserName, { locale: 'es-ES' });
  try {
    const page = await newPage(browser);
    await openCalculator(page, ctx.url);
    await calculate(page, 'button');
    expectEqual('the stored entries under es-ES', await readResults(page), ['2,755', '5,960', '2,4412', '146,063', '9,129']);
    await typeEntries(page, ['1500', '36,5', '2,75']);
    await calculate(page, 'distance');
    const spanish = ['1,814', '2,583', '1,6073', '4746,088', '627,582'];
    expectEqual('1500, 36,5, 2,75 under es-ES', await readResults(page), spanish);
    await typeInto(page, kEntryNames.angle, '36.5');
    expectEqual('after "36.5" under es-ES', await expectFailure(page, 'button', "'36.5' is not a valid floating point value."), spanish);
    return `${spanish.join(' / ')}; "36.5" refused`;
  } finally {
    await browser.close();
  }
});

// The separator follows the browser's own regional format (Intl's default
// locale), not the languages asked of websites, as the window follows the
// regional settings and not the language of its menus.
check('an English browser asking for Spanish pages keeps "."', async (ctx) => {
  const browser = await launch(ctx.browserName, { locale: 'en-US', languages: 'es-ES,en-US' });
  try {
    const page = await newPage(browser);
    await openCalculator(page, ctx.url);
    const asked = await page.evaluate(() => [navigator.languages[0], new Intl.NumberFormat().resolvedOptions().locale]);
    if (!/^es/.test(asked[0]) || !/^en/.test(asked[1])) {
      throw new Error(`the set-up is not the one meant: first language ${asked[0]}, Intl's locale ${asked[1]}`);
    }
    await calculate(page, 'button');
    expectEqual('the stored entries', await readResults(page), kStoredResults);
    return `first language ${asked[0]}, Intl ${asked[1]}: ${kStoredResults.join(' / ')}`;
  } finally {
    await browser.close();
  }
});

check('a wrong entry: the error box, the earlier results kept', async (ctx) =>
  withPage(ctx, {}, async (page) => {
    await openCalculator(page, ctx.url);
    await calculate(page, 'button');
    await typeInto(page, kEntryNames.flux, 'abc');
    // Nothing may change behind the box, and only the first bad entry is told.
    await typeInto(page, kEntryNames.angle, 'xyz');
    expectEqual('after "abc"', await expectFailure(page, 'button', "'abc' is not a valid floating point value."), kStoredResults);
    await typeInto(page, kEntryNames.flux, '');
    expectEqual('after an empty flux', await expectFailure(page, 'flux', "'' is not a valid floating point value.", 'Enter'), kStoredResults);
    await typeInto(page, kEntryNames.flux, '1e39');
    expectEqual('after "1e39"', await expectFailure(page, 'button', 'Floating point overflow.', ' '), kStoredResults);
    // A calculation after a failure computes normally.
    await typeEntries(page, ['800', '24', '2']);
    await calculate(page, 'button');
    expectEqual('after the failures', await readResults(page), ['0.850', '0.568', '0.7535', '5826.543', '1456.636']);
    return "\"'abc' is not a valid floating point value.\", OK by click, Enter and the space bar";
  }));

check('distance 0 and angle 0: the math-error texts, results up to the failure', async (ctx) =>
  withPage(ctx, {}, async (page) => {
    await openCalculator(page, ctx.url);
    // From the placeholders: the failure leaves the later boxes as they were.
    await typeEntries(page, ['50', '38', '0']);
    expectEqual('50, 38, 0', await expectFailure(page, 'button', 'Floating point division by zero.'),
      ['0.000', '0.000', '0.00', '146.063', kPlaceholders[4]]);
    await typeEntries(page, ['800', '24', '2']);
    await calculate(page, 'button');
    await typeEntries(page, ['0', '0', '4']);
    expectEqual('0, 0, 4', await expectFailure(page, 'angle', 'Invalid floating point operation.'),
      ['0.000', '0.000', '0.7535', '5826.543', '1456.636']);
    return '"Floating point division by zero.", "Invalid floating point operation."';
  }));

check('angles past 1e18: the "pow: OVERFLOW error" report, then NAN and INF', async (ctx) =>
  withPage(ctx, {}, async (page) => {
    await openCalculator(page, ctx.url);
    await typeEntries(page, ['50', '1.1e18', '4']);
    await calculate(page, 'button');
    let reports = 0;
    for (let dialog = await waitForDialog(page); dialog !== null; dialog = await waitForDialog(page, 1000)) {
      if (!(await dialogSays(dialog, 'pow: OVERFLOW error'))) throw new Error(`the box says "${dialog.text}"`);
      if (dialog.caption !== 'conolux') throw new Error(`the math-error box's caption is "${dialog.caption}"`);
      ++reports;
      await dismissDialog(page, dialog);
      if (reports > 2) break;
    }
    expectEqual('reports of "pow: OVERFLOW error"', reports, 2);
    expectEqual('50, 1.1e18, 4', await readResults(page), ['NAN', 'INF', 'INF', 'NAN', 'NAN']);
    return 'two reports, NAN / INF / INF / NAN / NAN';
  }));

check('the generated entries of each separator equal conolux-calc --batch', async (ctx) =>
  withPage(ctx, {}, async (page) => {
    await openCalculator(page, ctx.url);
    const accounts = [];
    for (const [separator, name] of [['.', 'dot'], [',', 'comma']]) {
      const input = fs.readFileSync(path.join(ctx.work, `lines-${name}.txt`), 'utf8');
      const expected = fs.readFileSync(path.join(ctx.work, `expected-${name}.txt`), 'utf8');
      const lines = input.split('\n');
      if (lines.at(-1) === '') lines.pop();
      const answers = JSON.parse(await page.evaluate(async (lines, separator) => {
        const calculator = await window.conoluxReady;
        return JSON.stringify(await Promise.all(lines.map((line) => {
          const fields = line.split('\t');
          return fields.length === 3 ? calculator.calculate(fields[0], fields[1], fields[2], separator) : null;
        })));
      }, lines, separator));
      let output = '';
      lines.forEach((line, i) => {
        if (answers[i] === null) throw new Error(`line ${i + 1} has no three fields: ${JSON.stringify(line)}`);
        output += batchLine(answers[i]) + '\n';
      });
      const got = output.split('\n');
      const want = expected.split('\n');
      const differing = got.map((line, i) => i).filter((i) => got[i] !== want[i]);
      if (differing.length > 0 || got.length !== want.length) {
        const shown = differing.slice(0, 5).map((i) =>
          `\n    line ${i + 1}: ${JSON.stringify(lines[i])}\n      conolux-calc: ${JSON.stringify(want[i])}\n      page:         ${JSON.stringify(got[i])}`);
        throw new Error(`separator "${separator}": ${differing.length} of ${lines.length} lines differ${shown.join('')}`);
      }
      accounts.push(`"${separator}" ${lines.length} lines, ${Buffer.byteLength(output)} bytes identical`);
    }
    return accounts.join('; ');
  }));

// The layout check must see what it is there to see: a page with one of
// each fault gives exactly those faults.
check('the layout check finds the faults of a faulty page', async (ctx) =>
  withPage(ctx, { width: 360, height: 740, phone: true }, async (page) => {
    const fixture = new URL('../fixtures/faulty-layout.html', import.meta.url);
    await page.setContent(fs.readFileSync(fixture, 'utf8'), { waitUntil: 'load' });
    const faults = await layoutFaultsOf(page);
    const expected = [
      /^the page is 40\d px wide in a 360 px screen$/,
      /^<input> "wide" runs from x = 0\.0 to 40\d\.\d, outside 0–360$/,
      /^<input> "short" is \d+\.\d px tall, under 44$/,
      /^<output> "123" and text "Flujo luminoso" overlap by/,
      /^text "Texto largo que no cabe" is cut off by <div>/,
      /^<output> "-183018656\.000" holds \d+ px of text in 40 px$/,
    ];
    const missed = expected.filter((pattern) => !faults.some((fault) => pattern.test(fault)));
    if (missed.length > 0 || faults.length !== expected.length) {
      throw new Error(`found ${JSON.stringify(faults)}; missed ${missed.join(', ')}`);
    }
    return `${faults.length} faults found, no more`;
  }));

// The boxes a finger must hit and read, found by name.
async function namedBoxHeights(page) {
  const heights = [];
  const measure = (e) => [e.getBoundingClientRect().height, e.matches('input, output, button')];
  for (const name of [...Object.values(kEntryNames), ...kResultNames]) {
    heights.push([name, ...(await (await control(page, name)).evaluate(measure))]);
  }
  const button = await page.$('aria/Calcular[role="button"]');
  heights.push(['Calcular', ...(await button.evaluate(measure))]);
  return heights;
}

for (const [width, height, phone] of [[360, 740, true], [1280, 800, false]]) {
  check(`${width} × ${height}: nothing cut off or overlapping, screenshot`, async (ctx) =>
    withPage(ctx, { width, height, phone }, async (page) => {
      await openCalculator(page, ctx.url);
      if (phone) {
        const viewport = await page.evaluate(() => document.querySelector('meta[name="viewport"]')?.content ?? '');
        if (!/width=device-width/.test(viewport)) throw new Error(`the viewport meta tag is "${viewport}"`);
      }
      await calculate(page, 'button');
      const faults = [];
      if (phone) {
        for (const [name, boxHeight, isControl] of await namedBoxHeights(page)) {
          // An input, output or button the layout check measures itself.
          if (!isControl && boxHeight < kMinimumTouchHeight - 0.01) faults.push(`"${name}" is ${boxHeight.toFixed(1)} px tall`);
        }
      }
      faults.push(...(await layoutFaultsOf(page, { touch: phone })));
      const shot = path.join(ctx.shots, `${ctx.browserName}-${width}x${height}.png`);
      await page.screenshot({ path: shot });
      if (phone) await page.screenshot({ path: shot.replace('.png', '-full.png'), fullPage: true });
      if (faults.length > 0) throw new Error(faults.join('\n    '));
      const scrollHeight = await page.evaluate(() => document.documentElement.scrollHeight);
      return `page ${scrollHeight} px tall; ${path.relative(process.cwd(), shot)}`;
    }));
}

// The room tools' panels on a phone: each opened by its name, the
// documents' worked examples computed as conolux-calc computes them, the
// activity's lux chosen from the list, the grid's plan drawn, a lamp file
// read in place of the cone, nothing cut
// off or overlapping; a screenshot of each panel.
check('room panels at 360 × 740: worked examples, activity, plan, screenshots', async (ctx) =>
  withPage(ctx, { width: 360, height: 740, phone: true }, async (page) => {
    await openCalculator(page, ctx.url);
    await page.waitForSelector('#room-tools:not([hidden]) #local-actividad option[value="750"]');
    const results = (panel) => page.$$eval(`#${panel} .room-results dd`, (dds) => dds.map((d) => d.textContent));
    const run = async (panel, boxes, expected) => {
      await (await page.$(`#${panel} summary`)).click();
      for (const [id, text] of Object.entries(boxes)) {
        await page.$eval(`#${id}`, (box) => { box.value = ''; });
        await page.type(`#${id}`, text);
      }
      await (await page.$(`#${panel} .room-calculate`)).click();
      await page.waitForFunction((p) => document.querySelector(`#${p} .room-results dd`), {}, panel);
      expectEqual(`${panel} results`, await results(panel), expected);
    };
    const faults = [];
    const shoot = async (name) => {
      faults.push(...(await layoutFaultsOf(page, { touch: true })));
      const shot = path.join(ctx.shots, `${ctx.browserName}-360x740-${name}.png`);
      // The answer: the button, the results and the plan, as far as they fit.
      await (await page.$(`#panel-${name} .room-calculate`)).evaluate((e) => e.scrollIntoView());
      await page.screenshot({ path: shot });
      return shot;
    };
    // The 8 × 6 m office of the documents, then the same for technical drawing.
    await run('panel-local', { 'local-largo': '8', 'local-ancho': '6', 'local-altura': '2.8',
      'local-lux': '500', 'local-flujo': '4000' },
    ['1.714', '0.6914', '43388.430', '11', '507.048', '4 x 3', '553.143']);
    await page.select('#local-actividad', '750');
    expectEqual('the lux of "Dibujo técnico"', await page.$eval('#local-lux', (b) => b.value), '750');
    await (await page.$('#panel-local .room-calculate')).click();
    await page.waitForFunction(() => document.querySelector('#panel-local .room-results dd:nth-of-type(4)')?.textContent === '17');
    expectEqual('750 lx', await results('panel-local'),
      ['1.714', '0.6914', '65082.645', '17', '783.619', '5 x 4', '921.905']);
    const shots = [await shoot('local')];
    // The picture lamp.
    await run('panel-foco', { 'foco-flujo': '450', 'foco-angulo': '36', 'foco-distancia': '0.7',
      'foco-inclinacion': '60' }, ['1.400', '0.630', '3.293', '0.910', '373.295', '1225.637', '26.840']);
    shots.push(await shoot('foco'));
    // The office's panels as cones, with the plan; then a refusal.
    await run('panel-cuadricula', { 'cuadricula-largo': '8', 'cuadricula-ancho': '6',
      'cuadricula-altura': '2.8', 'cuadricula-nx': '4', 'cuadricula-ny': '3',
      'cuadricula-flujo': '4000', 'cuadricula-angulo': '120' }, ['9 x 7', '640.007', '458.026', '0.716']);
    const cells = await page.$$eval('#panel-cuadricula figure svg rect', (r) => r.length);
    expectEqual('the plan\'s rectangles (63 cells and 4 more)', cells, 67);
    shots.push(await shoot('cuadricula'));
    // A downlight's file in place of the cone: the flux and angle boxes are
    // set aside, and the lamp's table gives conolux-calc --lamp's answer.
    const ies = path.join(ctx.work, 'downlight.ies');
    fs.writeFileSync(ies, 'IESNA:LM-63-2002\n[LUMINAIRE] Downlight de prueba\nTILT=NONE\n' +
      '1 -1 1 10 1 1 2 0 0 0\n1 1 20\n0 10 20 30 40 50 60 70 80 90\n0\n' +
      '1000 984.808 939.693 866.025 766.044 642.788 500 342.02 173.648 0\n');
    await (await page.$('#cuadricula-archivo')).uploadFile(ies);
    await page.waitForFunction(() => document.querySelector('#cuadricula-flujo').disabled);
    const lampAnswer = ['9 x 7', '423.803', '332.875', '0.785'];
    for (let tries = 0; tries < 50; ++tries) {
      await (await page.$('#panel-cuadricula .room-calculate')).click();
      if (JSON.stringify(await results('panel-cuadricula')) === JSON.stringify(lampAnswer)) break;
      await new Promise((resolve) => setTimeout(resolve, 100));  // the file is still being read
    }
    expectEqual('the grid of the lamp file', await results('panel-cuadricula'), lampAnswer);
    await (await page.$('#panel-cuadricula .room-clear')).click();
    await page.$eval('#cuadricula-nx', (box) => { box.value = ''; });
    await page.type('#cuadricula-nx', '0');
    await (await page.$('#panel-cuadricula .room-calculate')).click();
    await page.waitForFunction(() => document.querySelector('#panel-cuadricula .room-error')?.textContent);
    expectEqual('the refusal', await page.$eval('#panel-cuadricula .room-error', (e) => e.textContent),
      'NX and NY must be whole numbers from 1 to 10000.');
    const whole = path.join(ctx.shots, `${ctx.browserName}-360x740-panels-full.png`);
    await page.screenshot({ path: whole, fullPage: true });
    shots.push(whole);
    if (faults.length > 0) throw new Error(faults.join('\n    '));
    return shots.map((s) => path.relative(process.cwd(), s)).join(', ');
  }));

check('accessibility: names, language, live region, modal error and About boxes', async (ctx) =>
  withPage(ctx, {}, async (page) => {
    await openCalculator(page, ctx.url);
    const lang = await page.evaluate(() => document.documentElement.lang);
    expectEqual('<html lang>', lang, 'es-ES');
    for (const name of Object.values(kEntryNames)) {
      const mode = await (await control(page, name)).evaluate((e) => e.inputMode);
      expectEqual(`inputmode of "${name}"`, mode, 'decimal');
    }
    for (const name of kResultNames) await control(page, name);
    // The results reach a screen reader through a polite live region that
    // holds them after "Calcular".
    await calculate(page, 'button');
    await new Promise((resolve) => setTimeout(resolve, 300));
    const spoken = await page.evaluate(() =>
      [...document.querySelectorAll('[aria-live="polite"], [role="status"], output')]
        .filter((e) => e.getAttribute('aria-live') !== 'off')
        .map((e) => e.textContent)
        .join(' '));
    for (const text of kStoredResults) {
      if (!spoken.includes(text)) throw new Error(`no polite live region holds "${text}" (they hold "${spoken.trim()}")`);
    }
    // The error box takes the focus, keeps it while up, and gives it back.
    await typeInto(page, kEntryNames.distance, 'abc');
    await calculate(page, 'distance');
    const dialog = await waitForDialog(page);
    if (dialog === null) throw new Error('no error box for "abc"');
    const modal = await dialog.handle.evaluate((e) => e.matches(':modal') || e.getAttribute('aria-modal') === 'true');
    if (!modal) throw new Error('the error box is not modal (neither showModal() nor aria-modal="true")');
    if (!(await dialog.handle.evaluate((e) => e.contains(document.activeElement)))) {
      throw new Error('the error box opens without the focus');
    }
    const focusedName = await dialog.handle.evaluate((e) => (document.activeElement === e ? 'the box itself' : document.activeElement.textContent.trim()));
    // Tab reaches "OK" from wherever the box put the focus, and Enter there
    // closes it.
    const onOk = () => dialog.handle.evaluate((e) => document.activeElement === e.querySelector('.ok'));
    if (!(await onOk())) await page.keyboard.press('Tab');
    if (!(await onOk())) throw new Error('Tab does not reach the error box\'s "OK"');
    await dismissDialog(page, dialog, 'Enter');
    const after = await page.evaluate(() => {
      const e = document.activeElement;
      return e === document.body || e === null ? 'nothing' : e.getAttribute('aria-label') || e.labels?.[0]?.textContent || e.textContent;
    });
    if (after === 'nothing') throw new Error('after "OK" the focus is on nothing');
    // Up again: Tab may leave the page for the browser's own controls, but
    // never for the page behind the box. A click closes it (in Firefox the
    // keys stay with its own controls once there).
    await calculate(page, 'distance');
    const again = await waitForDialog(page);
    if (again === null) throw new Error('no error box for "abc" the second time');
    for (let i = 1; i <= 4; ++i) {
      await page.keyboard.press('Tab');
      const behind = await again.handle.evaluate((e) => {
        const focused = document.activeElement;
        return focused && focused !== document.body && !e.contains(focused) ? focused.outerHTML.slice(0, 80) : null;
      });
      if (behind !== null) throw new Error(`after ${i} Tab presses the focus is behind the error box, on ${behind}`);
    }
    await dismissDialog(page, again, 'click');
    // "Acerca de...": the author's notice in a modal box of its own, which
    // Escape closes, giving the focus back to the menu item.
    const aboutItem = await page.$('aria/Acerca de...[role="button"]');
    if (aboutItem === null) throw new Error('no "Acerca de..." button');
    await aboutItem.click();
    const about = await waitForDialog(page);
    if (about === null) throw new Error('"Acerca de..." opens no box');
    if (!(await dialogSays(about, kAuthorNotice))) throw new Error(`the About box says "${about.text}"`);
    const aboutState = await about.handle.evaluate((e) => [e.matches(':modal') || e.getAttribute('aria-modal') === 'true', e.contains(document.activeElement)]);
    expectEqual('the About box modal, with the focus', aboutState, [true, true]);
    await dismissDialog(page, about, 'Escape');
    const back = await aboutItem.evaluate((e) => e === document.activeElement);
    if (!back) throw new Error('after Escape the focus is not back on "Acerca de..."');
    return `lang es-ES, inputmode decimal, results in a live region; error box modal, focus on "${focusedName}", back to "${after.trim()}"; About box modal, closed by Escape`;
  }));

check('installable: the manifest, its icons, the browser\'s verdict', async (ctx) =>
  withPage(ctx, {}, async (page) => {
    await openCalculator(page, ctx.url);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      if (!link) return { fault: 'no <link rel="manifest">' };
      const data = await (await fetch(link.href)).json();
      const icons = [];
      for (const icon of data.icons ?? []) {
        const response = await fetch(new URL(icon.src, link.href));
        icons.push({ sizes: icon.sizes ?? '', ok: response.ok && /^image\//.test(response.headers.get('content-type')) });
      }
      return { data, icons };
    });
    if (manifest.fault) throw new Error(manifest.fault);
    const { data, icons } = manifest;
    const faults = [];
    if (!data.name && !data.short_name) faults.push('no name');
    if (!data.start_url) faults.push('no start_url');
    if (!['standalone', 'fullscreen', 'minimal-ui'].includes(data.display)) faults.push(`display "${data.display}"`);
    if (icons.some((icon) => !icon.ok)) faults.push('an icon that is not served as a picture');
    // A home screen wants a square icon of 144 px or more, or one that scales.
    const large = (sizes) => sizes.split(/\s+/).some((size) => size === 'any' || /^(\d+)x\1$/.test(size) && parseInt(size, 10) >= 144);
    if (!icons.some((icon) => icon.ok && large(icon.sizes))) faults.push('no square icon of 144 px or more, nor one of any size');
    // Chromium says itself whether it would offer to install the page.
    if (ctx.browserName === 'chromium') {
      const session = await page.createCDPSession();
      const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
      for (const error of installabilityErrors) faults.push(`Chromium: ${error.errorId}`);
    }
    if (faults.length > 0) throw new Error(faults.join('; '));
    return `"${data.short_name ?? data.name}", ${icons.length} icons${ctx.browserName === 'chromium' ? ', Chromium would install it' : ''}`;
  }));

// The full module (MPFR, the lamp reader, the room tools) stays off a first
// visit, and comes when a calculation needs it: an area of 4 - 2^-21 m²,
// whose side only MPFR rounds (web/check_module.js), gives conolux-calc's
// texts, fetched on the way.
const kNeedsFull = ['50', '90', '1.12837923'];
const kNeedsFullResults = ['2.257', '4.000', '2.00', '27.169', '21.339'];
async function waitForResults(page, expected) {
  await page.waitForFunction((want) => {
    const texts = [...document.querySelectorAll('[data-role="result"]')]
      .map((e) => (e.tagName === 'INPUT' ? e.value : e.textContent).trim());
    return want.every((t) => texts.includes(t));
  }, { timeout: 60_000 }, expected).catch(() => {});
  return readResults(page);
}

check('the first visit leaves the full module; a calculation that needs it fetches it', async (ctx) =>
  withPage(ctx, {}, async (page) => {
    const requested = [];
    page.on('request', (request) => requested.push(new URL(request.url()).pathname));
    const full = () => requested.filter((p) => /conolux-full\./.test(p));
    await openCalculator(page, ctx.url);
    await calculate(page, 'button');
    expectEqual('50, 38, 4', await waitForResults(page, kStoredResults), kStoredResults);
    // The first visit is over once the page has loaded and the service
    // worker (which keeps the full module for offline use) has started.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    if (!requested.some((p) => p.endsWith('/conolux.wasm'))) throw new Error(`the first module was not fetched: ${requested.join(' ')}`);
    if (full().length > 0) throw new Error(`the first visit fetched ${full().join(', ')}`);
    const before = requested.length;
    await typeEntries(page, kNeedsFull);
    await calculate(page, 'button');
    expectEqual(kNeedsFull.join(', '), await waitForResults(page, kNeedsFullResults), kNeedsFullResults);
    expectEqual('fetched for it', full().sort(), ['/conolux-full.js', '/conolux-full.wasm']);
    // The page's own answer, and its order: a calculation after it is the
    // first module's again.
    await typeEntries(page, ['800', '24', '2']);
    await calculate(page, 'button');
    expectEqual('800, 24, 2', await waitForResults(page, ['5826.543']), ['0.850', '0.568', '0.7535', '5826.543', '1456.636']);
    return `${before} requests on the first visit, none for the full module; then ${full().join(' and ')} for ` +
      `${kNeedsFull.join(', ')}: ${kNeedsFullResults.join(' / ')}`;
  }));

check('a reload with the network cut still calculates', async (ctx) =>
  withPage(ctx, {}, async (page) => {
    await openCalculator(page, ctx.url);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const documents = await page.evaluate(() => [...document.querySelectorAll('a[href]')]
      .map((a) => a.href).filter((href) => /\.(pdf|xls)$/i.test(href)));
    await ctx.relay.cut();
    try {
      const reached = await fetch(ctx.url).then(() => true, () => false);
      if (reached) throw new Error('the page still answers through the cut relay');
      await page.reload({ waitUntil: 'load' });
      await page.evaluate(() => window.conoluxReady.then(() => true));
      await typeEntries(page, ['800', '24', '2']);
      await calculate(page, 'button');
      expectEqual('offline, 800, 24, 2', await readResults(page), ['0.850', '0.568', '0.7535', '5826.543', '1456.636']);
      // And one that needs the full module, from the service worker's cache.
      await typeEntries(page, kNeedsFull);
      await calculate(page, 'button');
      expectEqual(`offline, ${kNeedsFull.join(', ')}`, await waitForResults(page, kNeedsFullResults), kNeedsFullResults);
      const missing = await page.evaluate(async (documents) => {
        const failed = [];
        for (const href of documents) {
          const ok = await fetch(href).then((r) => r.ok, () => false);
          if (!ok) failed.push(href);
        }
        return failed;
      }, documents);
      if (documents.length !== 9) throw new Error(`the page links ${documents.length} documents, not nine`);
      if (missing.length > 0) throw new Error(`offline, these documents fail: ${missing.join(', ')}`);
      return `reloaded from the service worker, 800 / 24 / 2 and ${kNeedsFull.join(' / ')} (the full module) calculated, the nine documents served`;
    } finally {
      await ctx.relay.restore();
    }
  }));

checks.push(...axeChecks, ...policyChecks, ...hostileChecks);

export { checks };
