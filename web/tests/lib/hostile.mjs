// SPDX-License-Identifier: GPL-3.0-or-later
// What a user who pastes or drops the wrong thing hands the page: huge
// entries, runs of zero bytes, line separators and markup, a 100 MB file
// given to a file picker, a file gone before it is read. Each must end in
// the error box, cut as the window cuts a long text, within a few seconds:
// the waits below are hang guards far above that, never timings. The time
// each took is reported, for the figures.
import fs from 'node:fs';
import path from 'node:path';

import { withPage } from './browsers.mjs';
import { control, dismissDialog, kEntryNames, openCalculator, openDialog, waitForDialog } from './form.mjs';
import { kPanels } from './panels.mjs';

const kHangGuardMs = 90_000;

// [what, the piece repeated, the entry's length in characters]
export const kHostileEntries = [
  ['1 MiB of digits', '9', 1 << 20],
  ['64 KiB of "x" and NUL', 'x\u0000', 1 << 16],
  ['256 KiB of "x" and NUL', 'x\u0000', 1 << 18],
  ['1 MiB of "x", U+2028, NUL, "<b>"', 'x\u2028\u0000<b>', 1 << 20],
  ['10 MiB of digits', '9', 10 << 20],
];

// The box text the window shows for an entry that is no number, written
// out here on its own: the message and its full stop; past 801 characters
// its first and last 400 with an ellipsis and the length; a zero byte as
// the empty box (U+25AF), a line separator as a line break. (The entries
// above hold no character a cut could part from its neighbour.)
export function expectedBoxText(entry) {
  const message = `'${entry}' is not a valid floating point value.`;
  const shown = message.length <= 801 ? message
    : `${message.slice(0, 400)}\u2026${message.slice(-400)}\n\n(The text has ${message.length} characters; its middle is left out.)`;
  return shown.replace(/[\u2028\u2029]/g, '\n').replace(/\u0000/g, '\u25af');
}

// The text of the box's message, and whether any element was made from it.
async function boxMessage(dialog) {
  return dialog.handle.evaluate((e) => {
    const text = e.querySelector('#message-text');
    return { text: text ? text.textContent : e.textContent, markup: e.querySelector('b') !== null };
  });
}

const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;

export const hostileChecks = [
  {
    name: 'hostile entries: huge, zero bytes, separators, markup, cut in the box',
    run: async (ctx) => {
      const rows = [];
      for (const [what, piece, length] of kHostileEntries) {
        // A fresh page for each, as a user's next try would be.
        const row = await withPage(ctx, {}, async (page) => {
          page.setDefaultTimeout(kHangGuardMs);
          await openCalculator(page, ctx.url);
          const box = await control(page, kEntryNames.flux);
          // The user's steps: into the box, the paste (the text in the
          // box, then an input event, as a paste puts it there), Enter.
          await box.focus();
          // Timed up to the first frame after it: the browser lays the
          // pasted line out then, the longest part of a paste.
          const pasted = await box.evaluate(async (e, piece, length) => {
            const text = piece.repeat(Math.ceil(length / piece.length)).slice(0, length);
            const start = performance.now();
            e.value = text;
            e.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
            await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
            return performance.now() - start;
          }, piece, length);
          // The page's own clock besides: from the Enter key's arrival to
          // the first frame after the box opens, what the user waits.
          await page.evaluate(() => {
            const clock = { enter: null, painted: null };
            window.conoluxHostileClock = clock;
            document.addEventListener('keydown', (event) => {
              if (event.key === 'Enter' && clock.enter === null) clock.enter = performance.now();
            }, { capture: true });
            const message = document.getElementById('message');
            new MutationObserver((changes, observer) => {
              if (!message.open) return;
              observer.disconnect();
              requestAnimationFrame(() => setTimeout(() => { clock.painted = performance.now(); }));
            }).observe(message, { attributes: true, attributeFilter: ['open'] });
          });
          const start = Date.now();
          await page.keyboard.press('Enter');
          const dialog = await waitForDialog(page, kHangGuardMs);
          const shown = Date.now() - start;
          if (dialog === null) throw new Error(`${what}: no error box after ${seconds(kHangGuardMs)}`);
          await page.waitForFunction(() => window.conoluxHostileClock.painted !== null, { timeout: kHangGuardMs });
          const painted = await page.evaluate(() => window.conoluxHostileClock.painted - window.conoluxHostileClock.enter);
          const { text, markup } = await boxMessage(dialog);
          const entry = piece.repeat(Math.ceil(length / piece.length)).slice(0, length);
          const expected = expectedBoxText(entry);
          if (text !== expected) {
            throw new Error(`${what}: the box says ${JSON.stringify(text.slice(0, 120))}… (${text.length} characters), ` +
              `expected ${JSON.stringify(expected.slice(0, 120))}… (${expected.length})`);
          }
          if (markup) throw new Error(`${what}: "<b>" became an element`);
          // A box taller than the window opens at its caption, not its end.
          const scrolled = await dialog.handle.evaluate((e) => e.scrollTop);
          if (scrolled !== 0) throw new Error(`${what}: the box opens scrolled down by ${scrolled} px`);
          await dismissDialog(page, dialog);
          const kept = await box.evaluate((e) => e.value.length);
          if (kept !== length) throw new Error(`${what}: the box holds ${kept} characters after "OK", not ${length}`);
          return `${what}: pasted and painted in ${seconds(pasted)}, box after ${seconds(shown)} ` +
            `(painted ${seconds(painted)} after the key, by the page's clock), ${text.length} characters`;
        });
        rows.push(row);
      }
      return rows.join('\n    ');
    },
  },
  {
    name: 'hostile files: 100 MB picked or dropped refused by its size, a file gone before it is read',
    run: async (ctx) => withPage(ctx, {}, async (page) => {
      page.setDefaultTimeout(kHangGuardMs);
      const folder = path.join(ctx.work, 'hostile');
      fs.mkdirSync(folder, { recursive: true });
      // Sparse: 100 MB to the browser, nothing on the disk.
      const large = path.join(folder, 'foco-100MB.ies');
      fs.closeSync(fs.openSync(large, 'w'));
      fs.truncateSync(large, 100_000_000);
      const gone = path.join(folder, 'foco-borrado.ies');
      await openCalculator(page, ctx.url);
      const limit = await page.evaluate(() => window.conoluxPage.largestLampFileBytes);
      const tooLarge = `Cannot open file foco-100MB.ies: it has 100000000 bytes, more than ${limit}`;
      const accounts = [];

      // The shared reader, through a picker of the check's own: what every
      // panel's picker and drop hands it.
      await page.evaluate(() => {
        const input = document.createElement('input');
        input.type = 'file';
        input.id = 'hostile-picker';
        input.setAttribute('aria-label', 'fichero de prueba');
        document.body.append(input);
      });
      const picker = await page.$('#hostile-picker');
      const readPicked = () => page.evaluate(async (limit) => {
        const start = performance.now();
        const file = document.getElementById('hostile-picker').files[0];
        const outcome = await window.conoluxPage.readFile(file, limit).then(({ bytes }) => `read ${bytes.length} bytes`, (e) => e.message);
        return { outcome, ms: performance.now() - start };
      }, limit);
      await picker.uploadFile(large);
      const big = await readPicked();
      if (big.outcome !== tooLarge) throw new Error(`100 MB picked: "${big.outcome}", expected "${tooLarge}"`);
      await page.evaluate((message) => window.conoluxPage.showError(message), big.outcome);
      const dialog = await waitForDialog(page, kHangGuardMs);
      if (dialog === null || (await boxMessage(dialog)).text !== `${tooLarge}.`) {
        throw new Error(`the box for the 100 MB file says "${dialog && (await boxMessage(dialog)).text}"`);
      }
      await dismissDialog(page, dialog);
      accounts.push(`100 MB: "${tooLarge}." in ${seconds(big.ms)}`);

      fs.writeFileSync(gone, 'IESNA:LM-63-2002\n');
      await picker.uploadFile(gone);
      fs.unlinkSync(gone);
      const vanished = await readPicked();
      if (vanished.outcome !== 'Cannot open file foco-borrado.ies') {
        throw new Error(`a file gone before it is read: "${vanished.outcome}"`);
      }
      accounts.push(`gone before read: "${vanished.outcome}"`);

      // Each panel's own pickers, as a user hands them the 100 MB file.
      for (const panel of kPanels.filter((p) => p.fileInputs)) {
        await page.reload({ waitUntil: 'load' });
        await page.evaluate(() => window.conoluxReady.then(() => true));
        await panel.open(page);
        for (const name of panel.fileInputs) {
          // A picker is often hidden behind its label, which names it.
          const input = (await page.evaluateHandle((name) => [...document.querySelectorAll('input[type="file"]')]
            .find((i) => i.getAttribute('aria-label') === name || [...i.labels].some((l) => l.textContent.trim() === name)) ?? null,
          name)).asElement();
          if (input === null) throw new Error(`${panel.name}: no file picker named "${name}"`);
          const start = Date.now();
          await input.uploadFile(large);
          // Said in the error box or in the panel's own status line.
          const said = await page.waitForFunction((m) => document.body.innerText.includes(m),
            { timeout: kHangGuardMs }, tooLarge).then(() => true, () => false);
          if (!said) throw new Error(`${panel.name}, "${name}": nothing says "${tooLarge}"`);
          const box = await openDialog(page);
          if (box !== null) await dismissDialog(page, box);
          accounts.push(`${panel.name}, "${name}": 100 MB refused in ${seconds(Date.now() - start)}`);
        }
      }
      if (!kPanels.some((p) => p.fileInputs)) accounts.push('no panel with a file picker yet');

      // The same file dropped on each panel that takes drops. Only
      // Chromium's protocol carries files in a drag; Firefox's has no way.
      if (ctx.browserName === 'chromium') {
        const client = await page.createCDPSession();
        for (const panel of kPanels.filter((p) => p.dropOn)) {
          await page.reload({ waitUntil: 'load' });
          await page.evaluate(() => window.conoluxReady.then(() => true));
          await panel.open(page);
          const target = await page.$(panel.dropOn);
          await target.scrollIntoView();
          const { x, y, width, height } = await target.boundingBox();
          const at = { x: x + width / 2, y: y + height / 2 };
          // Dragged text is not taken: the drag is refused as it moves over
          // the panel (which the browser reports by its drop effect).
          await page.evaluate(() => {
            window.conoluxDragTaken = null;
            document.addEventListener('dragover', (event) => { window.conoluxDragTaken = event.defaultPrevented; }, { once: true });
          });
          const text = { items: [{ mimeType: 'text/plain', data: 'foco.ies' }], dragOperationsMask: 1 };
          for (const type of ['dragEnter', 'dragOver']) {
            await client.send('Input.dispatchDragEvent', { type, ...at, data: text });
          }
          await page.waitForFunction(() => window.conoluxDragTaken !== null, { timeout: kHangGuardMs });
          await client.send('Input.cancelDragging');
          if (await page.evaluate(() => window.conoluxDragTaken)) throw new Error(`${panel.name}: dragged text is taken as a drop`);
          const data = { items: [], files: [large], dragOperationsMask: 1 };
          const start = Date.now();
          for (const type of ['dragEnter', 'dragOver', 'drop']) {
            await client.send('Input.dispatchDragEvent', { type, ...at, data });
          }
          const said = await page.waitForFunction((m) => document.body.innerText.includes(m),
            { timeout: kHangGuardMs }, tooLarge).then(() => true, () => false);
          if (!said) {
            const text = await target.evaluate((e) => e.innerText.replace(/\s+/g, ' ').slice(0, 200));
            throw new Error(`${panel.name}, dropped: nothing says "${tooLarge}"; the panel says "${text}"`);
          }
          accounts.push(`${panel.name}, dropped: 100 MB refused in ${seconds(Date.now() - start)}`);
        }
        await client.detach();
      }
      return accounts.join('; ');
    }),
  },
];
