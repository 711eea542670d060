// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's form as a user reaches it: boxes found by the names a
// screen reader gives them, text typed with the keyboard, results read from
// the boxes, the error box found by its role.

export const kEntryNames = {
  flux: 'Flujo luminoso, lumen',
  angle: 'Ángulo del haz, grados',
  distance: 'Distancia, metros',
};

// In the order the results are computed and the batch line lists them.
export const kResultNames = [
  'Diámetro del área iluminada, metros',
  'Área iluminada, metros cuadrados',
  'Lado del cuadrado equivalente, metros',
  'Intensidad, candelas',
  'Iluminancia en el centro, lux',
];

// Opens the page and waits for its module.
export async function openCalculator(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.evaluate(() => window.conoluxReady.then(() => true));
}

// Every element the accessibility tree names `name`, less <label>s, which
// Firefox lists under the name they give.
async function namedControls(page, name) {
  const found = [];
  for (const handle of await page.$$(`aria/${name}`)) {
    if (await handle.evaluate((e) => e.tagName !== 'LABEL')) found.push(handle);
  }
  return found;
}

export async function control(page, name) {
  const found = await namedControls(page, name);
  if (found.length !== 1) throw new Error(`"${name}" names ${found.length} controls, not one`);
  return found[0];
}

export async function typeInto(page, name, text) {
  const box = await control(page, name);
  await box.click();
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await box.type(text);
  const typed = await box.evaluate((e) => e.value);
  if (typed !== text) throw new Error(`typed "${text}" into "${name}" but it holds "${typed}"`);
}

// Types the three entries; `[flux, angle, distance]`.
export async function typeEntries(page, [flux, angle, distance]) {
  await typeInto(page, kEntryNames.flux, flux);
  await typeInto(page, kEntryNames.angle, angle);
  await typeInto(page, kEntryNames.distance, distance);
}

// "Calcular" by a click, or Enter in the entry box named.
export async function calculate(page, how = 'button') {
  if (how === 'button') {
    await (await page.$('aria/Calcular[role="button"]')).click();
  } else {
    await (await control(page, kEntryNames[how])).focus();
    await page.keyboard.press('Enter');
  }
}

export async function readResults(page) {
  const texts = [];
  for (const name of kResultNames) {
    const box = await control(page, name);
    texts.push(await box.evaluate((e) => (e.tagName === 'INPUT' ? e.value : e.textContent).trim()));
  }
  return texts;
}

// The error box that is up, as {text, caption, handle}, or null; the
// caption is the text of the element that names the box.
export async function openDialog(page) {
  const handle = await page.evaluateHandle(() =>
    [...document.querySelectorAll('[role="dialog"], [role="alertdialog"], dialog')].find((e) => {
      const box = e.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && getComputedStyle(e).visibility !== 'hidden';
    }) ?? null,
  );
  const element = handle.asElement();
  if (element === null) return null;
  const [text, caption] = await element.evaluate((e) => [e.textContent.replace(/\s+/g, ' ').trim(),
    document.getElementById(e.getAttribute('aria-labelledby') ?? '')?.textContent ?? null]);
  return { handle: element, text, caption };
}

// True when one element of the box holds exactly `text`, so that a message
// with a character more or less does not pass.
export async function dialogSays(dialog, text) {
  return dialog.handle.evaluate((e, text) => [...e.querySelectorAll('*')].some((x) => x.textContent.trim() === text), text);
}

// The box counts as up once its message is written (the page writes it
// just after the box opens).
export async function waitForDialog(page, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const dialog = await openDialog(page);
    const written = dialog !== null && (await dialog.handle.evaluate((e) =>
      (e.querySelector('#message-text')?.textContent ?? e.textContent) !== ''));
    if (written || Date.now() > end) return dialog;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Presses the dialog's "OK" (a click, or a key with "OK" focused), or
// Escape wherever the focus is, and waits until the box is gone.
export async function dismissDialog(page, dialog, how = 'click') {
  const ok = await dialog.handle.$('aria/OK[role="button"]');
  if (ok === null) throw new Error(`the error box "${dialog.text}" has no "OK" button`);
  // The next box may reuse the element at once, so its closing is what
  // counts: a <dialog>'s close event, or any box's hiding.
  await dialog.handle.evaluate((e) => {
    e.conoluxClosed = false;
    e.addEventListener('close', () => { e.conoluxClosed = true; }, { once: true });
  });
  if (how === 'click') {
    await ok.click();
  } else if (how === 'Escape') {
    await page.keyboard.press('Escape');
  } else {
    await ok.focus();
    await page.keyboard.press(how);
  }
  const end = Date.now() + 5000;
  while (!(await dialog.handle.evaluate((e) => e.conoluxClosed || !e.checkVisibility()))) {
    if (Date.now() > end) throw new Error(`the error box stays up after ${how === ' ' ? 'the space bar' : how} on "OK"`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
