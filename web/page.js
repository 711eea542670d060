// SPDX-License-Identifier: GPL-3.0-or-later
// The page's behaviour: "Calcular" (or Enter in any box) hands the three
// entry texts to the calculator's WebAssembly module and writes the texts it
// hands back. No number is read, computed or written here: every digit comes
// from the same C++ as the window's.
'use strict';

(() => {
  const texts = JSON.parse(document.getElementById('texts').textContent);
  const form = document.getElementById('ClientArea');
  const entries = {
    flux: document.getElementById('Edit2'),
    angle: document.getElementById('Edit1'),
    distance: document.getElementById('Edit3'),
  };
  const results = {};
  for (const box of form.querySelectorAll('[data-role="result"]')) results[box.dataset.field] = box;
  const announcer = document.getElementById('announcer');
  // The caption of every box of the window's, a failure's and the run
  // time's math-error report's alike: its application title, the program
  // file's name.
  const errorCaption = 'conolux';
  const mathErrorCaption = 'conolux';

  // One box at a time: a modal message with its caption and "OK"; the next
  // waits for the one before to close, as the window's boxes do.
  //
  // The box is opened as a plain dialog (show), over a backdrop of the
  // page's own that takes every click, and keeps Tab, Enter and Escape to
  // itself; aria-modal tells a screen reader that the page behind waits. A
  // true modal dialog (showModal) makes the whole page behind it inert, and
  // Chromium then lays the page out again, a pasted 10-megabyte entry
  // included: some 6 seconds more before the box shows.
  const dialog = document.getElementById('message');
  const backdrop = document.getElementById('message-backdrop');
  const ok = dialog.querySelector('.ok');
  const queue = [];
  let returnFocus = null;
  function showMessage(role, caption, text) {
    queue.push({role, caption, text});
    if (!dialog.open) showNext();
  }
  function showNext() {
    const next = queue.shift();
    if (!next) {
      backdrop.hidden = true;
      if (returnFocus && document.contains(returnFocus)) returnFocus.focus();
      returnFocus = null;
      return;
    }
    if (!returnFocus) returnFocus = document.activeElement;
    dialog.setAttribute('role', next.role);
    document.getElementById('message-caption').textContent = next.caption;
    document.getElementById('message-text').textContent = next.text;
    backdrop.hidden = false;
    dialog.show();
    // The box itself takes the focus, not "OK": a screen reader then reads
    // its caption and message as it opens; with "OK" focused, Orca in
    // Firefox says only the button. Enter still closes it, as "OK" does,
    // and "OK" is drawn as the default.
    dialog.focus();
    // show() itself focuses "OK" first, which scrolls a box taller than the
    // window to its end: it opens at its caption and the message's start.
    dialog.scrollTop = 0;
  }
  dialog.addEventListener('close', showNext);
  dialog.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && event.target === dialog) {
      event.preventDefault();
      dialog.close('ok');
    } else if (event.key === 'Escape') {
      event.preventDefault();
      dialog.close('cancel');
    } else if (event.key === 'Tab') {
      // "OK" is the box's one control: Tab and Shift+Tab stay on it.
      event.preventDefault();
      ok.focus();
    }
  });
  // Whatever takes the focus behind the box while it is up gives it back.
  document.addEventListener('focusin', (event) => {
    if (dialog.open && !dialog.contains(event.target)) dialog.focus();
  });

  function announce(text) {
    // Emptied first, so that the same results said twice are said again.
    announcer.textContent = '';
    requestAnimationFrame(() => { announcer.textContent = text; });
  }

  // A text too long for its box ("-183018656,000" at 180 degrees) is
  // written smaller until it fits, down to a floor, rather than cut off. On
  // a narrow screen a result box then widens, over the picture beside it,
  // to show the rest; past that a result shows from its first character,
  // its sign included.
  const kSmallestFontPx = 8;
  const narrow = window.matchMedia('(max-width: 799px)');
  // Each entry box's inner width as the browser last laid it out, kept
  // from its own layouts: a pasted text measured against box.clientWidth
  // would be laid out once for the question and again at the size chosen,
  // two seconds of Chromium's for ten megabytes.
  const widths = new WeakMap();
  const watcher = new ResizeObserver((changes) => {
    for (const change of changes) widths.set(change.target, change.target.clientWidth);
  });
  for (const box of Object.values(entries)) watcher.observe(box);
  function fit(box, widen) {
    box.style.fontSize = '';
    box.style.minWidth = '';
    // More characters than the box has pixels fit at no size: the floor at
    // once, without laying a pasted megabyte out at every size on the way.
    if (!widen && box.value.length > (widths.get(box) ?? box.clientWidth)) {
      box.style.fontSize = `${kSmallestFontPx}px`;
      return;
    }
    let size = parseFloat(getComputedStyle(box).fontSize);
    while (box.scrollWidth > box.clientWidth && size > kSmallestFontPx) {
      size -= 1;
      box.style.fontSize = `${size}px`;
    }
    if (widen && narrow.matches && box.scrollWidth > box.clientWidth) {
      box.style.minWidth = `${box.offsetWidth + box.scrollWidth - box.clientWidth}px`;
    }
  }

  // An entry box shows each control character and each line or paragraph
  // separator as a blank, as the window's boxes do, and keeps the text as it
  // came for the calculation: a browser lays out a long run of control
  // characters in far more than linear time (a quarter of a megabyte of
  // zero bytes held Chromium's tab for minutes) and draws them otherwise.
  // The blank takes the character's place, so an edit of the box is the
  // same edit of the text kept.
  const kShownAsBlank = /[\u0000-\u0008\u000a-\u001f\u007f-\u009f\u2028\u2029\ufffc]/g;
  const kept = new Map();  // box -> {text, shown}, where they differ
  function entryText(box) {
    const k = kept.get(box);
    return k && k.shown === box.value ? k.text : box.value;
  }
  function keepEntry(box) {
    const k = kept.get(box);
    let text = box.value;
    if (k && k.shown !== box.value) {
      const before = k.shown;
      const now = box.value;
      let start = 0;
      while (start < before.length && start < now.length && before[start] === now[start]) ++start;
      let end = 0;
      while (end < before.length - start && end < now.length - start &&
             before[before.length - 1 - end] === now[now.length - 1 - end]) ++end;
      text = k.text.slice(0, start) + now.slice(start, now.length - end) + k.text.slice(before.length - end);
    }
    const shown = text.replace(kShownAsBlank, ' ');
    if (shown === text) {
      kept.delete(box);
      return;
    }
    kept.set(box, {text, shown});
    if (box.value !== shown) {
      const [from, to] = [box.selectionStart, box.selectionEnd];
      box.value = shown;
      box.setSelectionRange(from, to);
    }
  }

  function show(box, text) {
    if (box.tagName === 'OUTPUT') {
      box.textContent = text;
    } else {
      box.value = text;
      fit(box, true);
      box.scrollLeft = 0;
    }
  }
  form.addEventListener('input', (event) => {
    if (event.target.tagName !== 'INPUT') return;
    if (event.target.dataset.role === 'entry') keepEntry(event.target);
    fit(event.target, false);
  });

  // The full module (calc/ with MPFR, the lamp reader, the room tools):
  // fetched the first time something needs it, never on a first visit. A
  // calculation the first module cannot finish, a lamp file, a room panel.
  let full = null;
  function fullModule() {
    if (!full) {
      full = new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'conolux-full.js';
        script.addEventListener('load', resolve);
        script.addEventListener('error', () => reject(new Error('Cannot load conolux-full.js')));
        document.head.append(script);
      }).then(() => createConoluxFullModule());
      // A module that would not load is fetched again on the next need.
      full.catch(() => { full = null; });
    }
    return full;
  }
  let fullBridge = null;
  function fullApi() {
    if (!fullBridge) {
      fullBridge = fullModule().then(conoluxBind);
      fullBridge.catch(() => { fullBridge = null; });
    }
    return fullBridge;
  }

  // The answer of the first module, or, for the rare calculation it cannot
  // finish without MPFR (about one in 2^24), a Promise of the full one's:
  // the same texts conolux-calc gives, either way. No async function for
  // the common case: in Firefox one costs more than the calculation.
  function answerOf(api, flux, angle, distance, separator, options) {
    const answer = api.calculate(flux, angle, distance, separator, options);
    if (!answer.needsFullModule) return answer;
    return fullApi().then((full) => full.calculate(flux, angle, distance, separator, options));
  }

  async function calculateInPage(api, separator) {
    // The box shows its own text only; the message whole is left in the
    // module (a pasted entry is quoted whole in it).
    const answer = await answerOf(api, entryText(entries.flux), entryText(entries.angle),
                                  entryText(entries.distance), separator, {wholeMessage: false});
    for (const [field, text] of answer.texts) show(results[field], text);
    for (const report of answer.mathErrors) showMessage('alertdialog', mathErrorCaption, report);
    if (answer.error) {
      showMessage('alertdialog', errorCaption, answer.error.boxText);
      return;
    }
    const shown = {};
    for (const [field, box] of Object.entries(results)) {
      shown[field] = box.tagName === 'OUTPUT' ? box.textContent : box.value;
    }
    announce(texts.announcement.replace(/\{(\w+)\}/g, (m, field) => shown[field]));
  }

  let api = null;
  let separator = '.';
  const ready = createConoluxModule().then((module) => {
    api = conoluxBind(module);
    separator = api.localeSeparator();
    return {
      separator,
      localeSeparator: api.localeSeparator,
      calculate(flux, angle, distance, sep) {
        const forCaller = (answer) => {
          if (answer.error) answer.error = {kind: answer.error.kind, message: answer.error.message};
          return answer;
        };
        const answer = answerOf(api, flux, angle, distance, sep);
        return answer instanceof Promise ? answer.then(forCaller) : Promise.resolve(forCaller(answer));
      },
    };
  });
  // Enter with Shift, Ctrl, Alt or Meta held calculates nothing, as in the
  // window; a browser would send the form for some of them.
  form.addEventListener('keydown', (event) => {
    const modified = event.shiftKey || event.ctrlKey || event.altKey || event.metaKey;
    if (event.key === 'Enter' && modified && event.target.tagName === 'INPUT') event.preventDefault();
  });
  // Enter in any box, or "Calcular": the form is never sent anywhere. One
  // asked for while the module still loads runs once it is there; each
  // waits for the one before, so one that waits for the full module is
  // never overwritten by an earlier one.
  let calculations = ready;
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    // A module that would not load, or a failure outside the calculation's
    // own (no memory left for a huge entry), is shown too, never swallowed.
    calculations = calculations.catch(() => {}).then(() => calculateInPage(api, separator))
      .catch((failure) => showMessage('alertdialog', errorCaption, String(failure)));
  });
  window.conoluxReady = ready;

  // What the page's tools share: a failure shown in the error box as a
  // calculation's is (the C++ adds the full stop, cuts a long text, writes
  // the control characters as the window shows them), and a file read only
  // when its reader takes it (files.js).
  const bridge = ready.then(() => api);
  const readFile = conoluxFileReader(bridge);
  const largestLampFileBytes = bridge.then((a) => a.largestLampFileBytes);
  window.conoluxPage = {
    showError(message) {
      return bridge.then((a) => showMessage('alertdialog', errorCaption, a.boxText(message)))
        .catch((failure) => showMessage('alertdialog', errorCaption, String(failure)));
    },
    readFile,
    largestLampFileBytes,
    // A lamp file (the lamp panel's, the grid's), taken up to the lamp
    // reader's own limit.
    readLampFile: (source) => readFile(source, largestLampFileBytes),
    fullModule,
  };

  document.getElementById('Acercade1').addEventListener('click', () => {
    showMessage('dialog', 'Information', texts.about);
  });

  // "Apuntes" closes as a menu does: on a choice, on a click elsewhere, on
  // Escape (which gives the focus back to it).
  const apuntes = document.querySelector('.menu details');
  document.addEventListener('click', (event) => {
    if (apuntes.open && (!apuntes.contains(event.target) || event.target.closest('a'))) {
      apuntes.open = false;
    }
  });
  apuntes.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && apuntes.open) {
      apuntes.open = false;
      apuntes.querySelector('summary').focus();
    }
  });

  // On a desktop the focus starts in the angle, its text selected, as in the
  // window; a phone would open its keyboard at once, so it is left alone.
  if (window.matchMedia('(pointer: fine)').matches) {
    entries.angle.focus();
    entries.angle.select();
  }

  // The service worker fetches the rest of the site (the full module, the
  // documents) for offline use: once the page and its module are loaded,
  // so that those fetches never hold up a first visit.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const register = () => ready.finally(() => navigator.serviceWorker.register('sw.js')).catch(() => {
      // Without it the page still works; it is just not there offline.
    });
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register, {once: true});
  }
})();
