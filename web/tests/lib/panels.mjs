// SPDX-License-Identifier: GPL-3.0-or-later
// The page's tools besides the calculator's form, each as a user opens it:
// the accessibility (axe-core), content-policy, hostile-input and screen
// reader checks go through every panel listed here. A new panel is one line:
//   { name: 'Local', open: (page) => openPanel(page, 'Local') },
// `open` leaves the panel shown and ready; `fileInputs` (optional) names the
// file pickers it holds, by their accessible names, and `dropOn` (optional)
// the element a file is dropped on, for the hostile-file check.
//   { name: 'Abrir fichero de lámpara', open: ..., fileInputs: ['Fichero de lámpara'],
//     dropOn: 'section.lamp-panel' }

// Opens a panel by the button or link that names it, and waits until the
// element it controls (aria-controls) or the named region is shown.
export async function openPanel(page, name) {
  const opener = await page.$(`aria/${name}[role="button"]`) ?? await page.$(`aria/${name}[role="link"]`) ??
    await page.$(`aria/${name}[role="tab"]`);
  if (opener === null) throw new Error(`nothing on the page opens "${name}"`);
  await opener.click();
  await page.waitForFunction((name) => [...document.querySelectorAll('[role="region"], [role="tabpanel"], section, [role="dialog"]')]
    .some((e) => e.checkVisibility() && (e.getAttribute('aria-label') === name ||
      document.getElementById(e.getAttribute('aria-labelledby') ?? '')?.textContent.trim() === name)),
  { timeout: 30_000 }, name);
}

// Both are on the page once its modules are ready: opening them is
// waiting for them.
const shown = (selector) => async (page) => { await page.waitForSelector(`${selector}:not([hidden])`, { visible: true }); };

// The room tools, each panel opened by its heading, as a user unfolds it.
async function openRoomTools(page) {
  await shown('#room-tools')(page);
  for (const summary of await page.$$('#room-tools details:not([open]) > summary')) await summary.click();
  await page.waitForSelector('#room-tools details:not([open])', { hidden: true });
}

export const kPanels = [
  { name: 'Fichero de lámpara', open: shown('section.lamp-panel'), fileInputs: ['Abrir fichero de lámpara'],
    dropOn: 'section.lamp-panel' },
  { name: 'Local, Foco inclinado, Cuadrícula', open: openRoomTools,
    fileInputs: ['O un archivo fotométrico (IES o EULUMDAT)'] },
];
