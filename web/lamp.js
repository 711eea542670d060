// SPDX-License-Identifier: GPL-3.0-or-later
// The lamp panel: "Abrir fichero de lámpara" (a file picker, or a file
// dropped on the panel) reads a luminaire's photometric file in the
// browser, where it stays, and shows what conolux-calc --lamp prints: its
// figures, its polar curve, and at the form's distance its own centre lux
// beside the cone's. A button puts the lamp's flux and beam angle into the
// form. Every digit and every message comes from the C++ of lamp/ in the
// calculator's module (lamp.cpp); nothing is computed here.
'use strict';

(() => {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const form = document.getElementById('ClientArea');
  const fluxBox = document.getElementById('Edit2');
  const angleBox = document.getElementById('Edit1');
  const distanceBox = document.getElementById('Edit3');
  const announcer = document.getElementById('announcer');
  // conolux-calc --lamp's names for the figures, as the panel labels them.
  const kNames = {
    'luminaria': 'Luminaria',
    'flujo': 'Flujo (lm)',
    'pico': 'Intensidad máxima (cd)',
    'apertura': 'Apertura del haz, al 50 % (°)',
    'campo': 'Ángulo de campo, al 10 % (°)',
    'apertura C90-C270': 'Apertura del haz en C90-C270 (°)',
    'campo C90-C270': 'Ángulo de campo en C90-C270 (°)',
    'lux centro': 'Lux en el centro',
    'diametro': 'Diámetro del haz (m)',
  };
  const label = (name) => kNames[name] || name;

  function element(tag, attributes = {}, text = '') {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
    if (text) node.textContent = text;
    return node;
  }

  // The panel, after the form.
  const panel = element('section', {class: 'lamp-panel', 'aria-labelledby': 'lamp-title'});
  panel.append(element('h2', {id: 'lamp-title'}, 'Fichero de lámpara'));
  panel.append(element('p', {class: 'lamp-intro'},
    'Las cifras de una luminaria real, leídas de su fichero fotométrico (IES o EULUMDAT). ' +
    'El fichero se lee en este dispositivo y no se envía a ninguna parte.'));
  const picker = element('input', {type: 'file', id: 'lamp-file', accept: '.ies,.ldt,.IES,.LDT',
                                   class: 'visually-hidden'});
  const pickerLabel = element('label', {for: 'lamp-file', class: 'lamp-open'}, 'Abrir fichero de lámpara');
  const dropHint = element('p', {class: 'lamp-drop-hint'}, 'o arrástrelo a este recuadro');
  const status = element('p', {class: 'lamp-status', role: 'alert'});
  const figures = element('dl', {class: 'lamp-figures', 'aria-label': 'Cifras de la luminaria'});
  const comparison = element('p', {class: 'lamp-comparison'});
  const fill = element('button', {type: 'button', class: 'lamp-fill'},
    'Poner flujo y apertura en el formulario');
  fill.hidden = true;
  const curve = element('figure', {class: 'lamp-curve'});
  curve.hidden = true;
  panel.append(picker, pickerLabel, dropHint, status, figures, comparison, fill, curve);
  document.querySelector('main').append(panel);

  // The lamp reader is in the page's full module, fetched when a file is
  // first picked or dropped.
  const fullModule = () => window.conoluxPage.fullModule();
  const page = window.conoluxReady;

  function bytesIn(m, bytes) {
    const at = m._malloc(Math.max(1, bytes.length));
    if (!at) throw new RangeError('the file does not fit in the module\'s memory');
    m.HEAPU8.set(bytes, at);
    return at;
  }
  function textAt(m, at) {
    const heap = m.HEAPU8;
    return decoder.decode(heap.subarray(at, heap.indexOf(0, at)));
  }
  function call(m, fileName, bytes, distance, separator) {
    const name = encoder.encode(fileName);
    const place = encoder.encode(distance);
    const pointers = [bytesIn(m, name), bytesIn(m, bytes), bytesIn(m, place)];
    try {
      return JSON.parse(textAt(m, m._conolux_lamp(pointers[0], name.length, pointers[1], bytes.length,
                                                  pointers[2], place.length, separator.charCodeAt(0))));
    } finally {
      for (const p of pointers) m._free(p);
    }
  }
  function announce(text) {
    announcer.textContent = '';
    requestAnimationFrame(() => { announcer.textContent = text; });
  }

  let current = null;  // {name, bytes} of the file shown
  let answer = null;

  function clear() {
    figures.replaceChildren();
    comparison.textContent = '';
    curve.replaceChildren();
    curve.hidden = true;
    fill.hidden = true;
  }

  async function show() {
    const [m, p] = await Promise.all([fullModule(), page]);
    answer = call(m, current.name, current.bytes, distanceBox.value, p.separator);
    clear();
    if (answer.error) {
      status.textContent = answer.error;
      return;
    }
    status.textContent = '';
    for (const [name, text] of answer.figures) {
      figures.append(element('dt', {}, label(name)), element('dd', {}, text));
    }
    const centre = answer.figures.find(([name]) => name === 'lux centro');
    if (centre && answer.coneLux !== null) {
      comparison.textContent = `A ${distanceBox.value} m, en el centro: ${centre[1]} lx según el fichero; ` +
        `${answer.coneLux} lx según el cono del formulario con el mismo flujo y apertura.`;
    } else {
      comparison.textContent = 'Escriba una distancia en el formulario para ver los lux en el centro.';
    }
    const svg = new DOMParser().parseFromString(answer.svg, 'image/svg+xml').documentElement;
    svg.removeAttribute('width');
    svg.removeAttribute('height');
    curve.append(document.importNode(svg, true), element('figcaption', {},
      `Curva polar de ${current.name}, intensidad en cd`));
    curve.hidden = false;
    fill.hidden = false;
  }

  async function open(source) {
    try {
      // The page's one reader (files.js): refused unread when larger than
      // conolux-calc takes, a folder, or unreadable, in conolux-calc's
      // words; a dropped item is looked at there before anything is
      // awaited, as the browser requires.
      current = await window.conoluxPage.readLampFile(source);
      await show();
      if (!answer.error) announce(`Fichero ${current.name} leído: ${answer.figures.map(([n, t]) => `${label(n)} ${t}`).join(', ')}`);
    } catch (failure) {
      current = null;
      clear();
      status.textContent = failure.message || String(failure);
    }
  }

  // Fetching the lamp reader starts as the file is being chosen.
  pickerLabel.addEventListener('click', () => { fullModule().catch(() => {}); });
  panel.addEventListener('dragenter', () => { fullModule().catch(() => {}); });
  picker.addEventListener('change', () => {
    if (picker.files.length) open(picker.files[0]);
    picker.value = '';
  });
  // Only a drag that holds files is taken: dragged text gets the browser's
  // no-drop pointer, not a drop that does nothing.
  panel.addEventListener('dragover', (event) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    panel.classList.add('lamp-dragging');
  });
  panel.addEventListener('dragleave', () => panel.classList.remove('lamp-dragging'));
  panel.addEventListener('drop', (event) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    panel.classList.remove('lamp-dragging');
    const items = event.dataTransfer.items;
    if (items && items.length) open(items[0]);
    else if (event.dataTransfer.files.length) open(event.dataTransfer.files[0]);
  });
  // The comparison follows the form's distance.
  distanceBox.addEventListener('input', () => { if (current) show().catch(() => {}); });

  fill.addEventListener('click', () => {
    if (!answer || answer.error) return;
    fluxBox.value = answer.flux;
    angleBox.value = answer.beam;
    for (const box of [fluxBox, angleBox]) box.dispatchEvent(new Event('input', {bubbles: true}));
    form.requestSubmit();
    announce(`Flujo ${answer.flux} y apertura ${answer.beam} puestos en el formulario`);
    angleBox.focus();
  });
})();
