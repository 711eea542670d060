// SPDX-License-Identifier: GPL-3.0-or-later
// What a small screen must not do to the form, measured from the boxes the
// browser laid out: nothing sticks out sideways or is clipped by a box it
// sits in, no two pieces of the form cover each other, every box a finger
// must hit is tall enough, and the page does not scroll sideways.

export const kMinimumTouchHeight = 44;

// Runs in the page. Returns a list of faults, each a sentence.
function layoutFaults(minimumHeight) {
  const faults = [];
  const width = document.documentElement.clientWidth;
  const describe = (e) => {
    const name = e.getAttribute('aria-label') || e.id || e.textContent.trim().slice(0, 30);
    return `<${e.tagName.toLowerCase()}> "${name}"`;
  };
  // checkVisibility() also knows the content of a closed <details>.
  const shown = (e) => {
    const box = e.getBoundingClientRect();
    return e.checkVisibility({ visibilityProperty: true }) && box.width > 1 && box.height > 1;
  };
  // A piece inside a box that scrolls (the notes panes) may be out of view;
  // it is reached by scrolling that box.
  const scrolls = (e) => {
    for (let a = e.parentElement; a && a !== document.body; a = a.parentElement) {
      const { overflowX, overflowY } = getComputedStyle(a);
      if (/auto|scroll/.test(overflowX + overflowY)) return true;
    }
    return false;
  };
  if (document.documentElement.scrollWidth > width) {
    faults.push(`the page is ${document.documentElement.scrollWidth} px wide in a ${width} px screen`);
  }

  // The pieces: every control, the picture, and every run of visible text.
  const pieces = [];
  const controls = [...document.querySelectorAll('input, output, button, select, textarea, img, svg, canvas, a')]
    .filter((e) => shown(e) && !scrolls(e) && !e.closest('dialog:not([open])'));
  for (const e of controls) {
    pieces.push({ element: e, clipFrom: e.parentElement, box: e.getBoundingClientRect(), what: describe(e) });
  }
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const owner = node.parentElement;
    if (!node.textContent.trim() || !owner || !shown(owner) || scrolls(owner)) continue;
    if (owner.closest('input, output, button, textarea, a, script, style, [aria-hidden="true"]')) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const box of range.getClientRects()) {
      if (box.width > 1 && box.height > 1) {
        pieces.push({ element: owner, clipFrom: owner, box, what: `text "${node.textContent.trim().slice(0, 30)}"` });
      }
    }
  }

  for (const { clipFrom, box, what } of pieces) {
    if (box.left < -0.5 || box.right > width + 0.5) {
      faults.push(`${what} runs from x = ${box.left.toFixed(1)} to ${box.right.toFixed(1)}, outside 0–${width}`);
    }
    // The nearest box that clips: a text is clipped by its own element too.
    for (let a = clipFrom; a && a !== document.body; a = a.parentElement) {
      const style = getComputedStyle(a);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      const clip = a.getBoundingClientRect();
      if (box.left < clip.left - 0.5 || box.right > clip.right + 0.5 || box.top < clip.top - 0.5 ||
          box.bottom > clip.bottom + 0.5) {
        faults.push(`${what} is cut off by ${describe(a)}`);
      }
      break;
    }
  }
  // Text that does not fit its own box (a result too long for it).
  for (const e of controls.filter((e) => e.matches('input, output, button'))) {
    if (e.scrollWidth > e.clientWidth + 1) {
      faults.push(`${describe(e)} holds ${e.scrollWidth} px of text in ${e.clientWidth} px`);
    }
    if (minimumHeight > 0 && e.getBoundingClientRect().height < minimumHeight - 0.01) {
      faults.push(`${describe(e)} is ${e.getBoundingClientRect().height.toFixed(1)} px tall, under ${minimumHeight}`);
    }
  }
  for (let i = 0; i < pieces.length; ++i) {
    for (let j = i + 1; j < pieces.length; ++j) {
      const a = pieces[i], b = pieces[j];
      if (a.element.contains(b.element) || b.element.contains(a.element)) continue;
      const w = Math.min(a.box.right, b.box.right) - Math.max(a.box.left, b.box.left);
      const h = Math.min(a.box.bottom, b.box.bottom) - Math.max(a.box.top, b.box.top);
      // The picture is the form's background: boxes and words sit on it. A
      // text's box holds its line height and side bearings, so boxes that
      // meet by 2 px or less do not cover each other's ink.
      const picture = [a, b].some((p) => p.element.matches('img, svg, canvas'));
      if (w > 2 && h > 2 && !picture) faults.push(`${a.what} and ${b.what} overlap by ${w.toFixed(0)} × ${h.toFixed(0)} px`);
    }
  }
  return faults;
}

// `touch`: the boxes must be tall enough for a finger too.
export async function layoutFaultsOf(page, { touch = true } = {}) {
  return page.evaluate(layoutFaults, touch ? kMinimumTouchHeight : 0);
}

// The heights of the boxes a finger must hit, smallest first, for the report.
export async function touchHeights(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('input, output, button')]
      .filter((e) => e.getBoundingClientRect().height > 0 && !e.closest('dialog:not([open])'))
      .map((e) => e.getBoundingClientRect().height)
      .sort((a, b) => a - b),
  );
}
