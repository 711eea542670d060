// SPDX-License-Identifier: GPL-3.0-or-later
// The room tools' three panels below the calculator: "Local" (how many
// luminaires a room needs, with the lux of the chosen activity), "Foco
// inclinado" (a spot aimed at a wall or a picture) and "Cuadrícula" (how
// evenly a grid of lamps lights a room, with its plan). Each hands the
// boxes' texts to room/ compiled to WebAssembly (web/room.cpp) and shows the
// texts, the plan or the message it hands back: no number is read,
// computed or written here.
'use strict';

// The tools' functions with JavaScript values in and out, for the page and
// for the check under node.
//   roomBind(module).run(0, ['8', '6', '2.8', '500', '4000', '', '', ''], '.') ->
//     {texts: [['indice', '1.714'], ['fu', '0.6914'], ...], plan: null, error: null}
function roomBind(module) {
  const encoder = new TextEncoder();
  // `fields` are strings, or a file's bytes as a Uint8Array, which go over
  // as they are: a lamp file in Latin-1 is no UTF-8.
  function run(tool, fields, separator) {
    const encoded = fields.map((f) => (f instanceof Uint8Array ? f : encoder.encode(String(f))));
    const total = encoded.reduce((sum, bytes) => sum + bytes.length, 0);
    const bytes = module._malloc(Math.max(1, total));
    const counts = module._malloc(4 * encoded.length);
    if (!bytes || !counts) throw new RangeError('the entries do not fit in the module\'s memory');
    try {
      let at = bytes;
      const sizes = new Int32Array(module.HEAPU8.buffer, counts, encoded.length);
      encoded.forEach((field, i) => {
        module.HEAPU8.set(field, at);
        sizes[i] = field.length;
        at += field.length;
      });
      const answer = module._conolux_room_tool(tool, bytes, counts, encoded.length,
                                               separator.charCodeAt(0));
      return JSON.parse(module.UTF8ToString(answer));
    } finally {
      module._free(bytes);
      module._free(counts);
    }
  }
  return {run};
}

if (typeof module === 'object' && module.exports) {
  module.exports = roomBind;
} else {
  (() => {
    const kRoom = 0, kAim = 1, kGridOfCones = 2, kGridOfLampFile = 3;
    // What the tools print, as the page names it.
    const kNames = {
      'indice': 'Índice del local, K',
      'fu': 'Factor de utilización',
      'flujo total': 'Flujo total (lm)',
      'luminarias': 'Luminarias',
      'lux medios': 'Lux medios',
      'cuadricula': 'Cuadrícula propuesta',
      'lux cuadricula': 'Lux medios con ella',
      'distancia eje': 'Distancia por el eje (m)',
      'cerca': 'Extremo cercano (m)',
      'lejos': 'Extremo lejano (m)',
      'ancho': 'Ancho en el eje (m)',
      'lux eje': 'Lux en el eje',
      'lux cerca': 'Lux en el extremo cercano',
      'lux lejos': 'Lux en el extremo lejano',
      'puntos': 'Puntos',
      'lux minimos': 'Lux mínimos',
      'uniformidad': 'Uniformidad, U₀ = mínimo / media',
    };

    const section = document.getElementById('room-tools');
    const ready = window.conoluxReady.then((page) => page.separator);
    // The tools are in the page's full module, fetched when a panel is first
    // opened (or, at the latest, when one calculates).
    let bound = null;
    function tools() {
      if (!bound) {
        bound = window.conoluxPage.fullModule().then(roomBind);
        bound.catch(() => { bound = null; });
      }
      return bound;
    }
    function failed(failure) {
      section.prepend(Object.assign(document.createElement('p'),
                                    {className: 'room-error', textContent: String(failure)}));
    }

    // A box with its label; `example` is its first text, with the page's
    // separator in place of the decimal point.
    function field(form, id, label, example, hint) {
      const row = document.createElement('p');
      row.className = 'room-field';
      const caption = document.createElement('label');
      caption.htmlFor = id;
      caption.textContent = label;
      const box = document.createElement('input');
      box.id = id;
      box.name = id;
      box.type = 'text';
      box.inputMode = 'decimal';
      box.autocomplete = 'off';
      box.spellcheck = false;
      box.dataset.example = example;
      row.append(caption, box);
      if (hint) {
        const note = document.createElement('span');
        note.className = 'room-hint';
        note.id = id + '-hint';
        note.textContent = hint;
        box.setAttribute('aria-describedby', note.id);
        row.append(note);
      }
      form.append(row);
      return box;
    }

    function panel(id, title, summary) {
      const details = document.createElement('details');
      details.className = 'room-panel';
      details.id = id;
      const heading = document.createElement('summary');
      heading.textContent = title;
      const intro = document.createElement('p');
      intro.className = 'room-intro';
      intro.textContent = summary;
      const form = document.createElement('form');
      form.noValidate = true;
      form.setAttribute('aria-label', title);
      details.append(heading, intro, form);
      section.append(details);
      // Opening a panel starts fetching the tools, so they are there by the
      // time its boxes are filled in.
      details.addEventListener('toggle', () => {
        if (details.open) tools().catch(() => {});
      });
      return form;
    }

    // "Calcular", the results list, the message line and the plan's place.
    function finish(form) {
      const button = document.createElement('button');
      button.type = 'submit';
      button.className = 'room-calculate';
      button.textContent = 'Calcular';
      const error = document.createElement('p');
      error.className = 'room-error';
      error.setAttribute('role', 'alert');
      const list = document.createElement('dl');
      list.className = 'room-results';
      list.setAttribute('aria-live', 'polite');
      const plan = document.createElement('figure');
      plan.className = 'room-plan';
      plan.hidden = true;
      form.append(button, error, list, plan);
      return {error, list, plan};
    }

    function show(out, answer) {
      out.error.textContent = answer.error ? answer.error + '.' : '';
      out.list.replaceChildren();
      for (const [name, text] of answer.texts) {
        const term = document.createElement('dt');
        term.textContent = kNames[name] || name;
        const value = document.createElement('dd');
        value.textContent = text;
        out.list.append(term, value);
      }
      out.plan.replaceChildren();
      out.plan.hidden = !answer.plan;
      if (answer.plan) {
        // The plan is the C++'s own SVG text: parsed, never run as HTML.
        const svg = new DOMParser().parseFromString(answer.plan, 'image/svg+xml').documentElement;
        svg.removeAttribute('width');
        svg.removeAttribute('height');
        svg.setAttribute('role', 'img');
        svg.setAttribute('aria-labelledby', out.plan.id + '-caption');
        const caption = document.createElement('figcaption');
        caption.id = out.plan.id + '-caption';
        caption.textContent = 'Plano: cada celda tiene el color de los lux de su punto; ' +
                              'los círculos son las lámparas.';
        out.plan.append(document.importNode(svg, true), caption);
      }
    }

    // "Local": the lumen method, with the lux of the chosen activity.
    const local = panel('panel-local', 'Local',
      'Cuántas luminarias iguales necesita un local por el método de los lúmenes.');
    const room = {
      length: field(local, 'local-largo', 'Largo (m)', '8'),
      width: field(local, 'local-ancho', 'Ancho (m)', '6'),
      height: field(local, 'local-altura', 'Altura de las luminarias (m)', '2.8',
                    'Sobre el suelo.'),
    };
    const activityRow = document.createElement('p');
    activityRow.className = 'room-field';
    const activityLabel = document.createElement('label');
    activityLabel.htmlFor = 'local-actividad';
    activityLabel.textContent = 'Actividad';
    const activity = document.createElement('select');
    activity.id = 'local-actividad';
    activityRow.append(activityLabel, activity);
    local.append(activityRow);
    Object.assign(room, {
      lux: field(local, 'local-lux', 'Lux medios pedidos', '500'),
      flux: field(local, 'local-flujo', 'Flujo de cada luminaria (lm)', '4000'),
      workPlane: field(local, 'local-plano', 'Plano de trabajo (m)', '0.8', 'Sobre el suelo.'),
      maintenance: field(local, 'local-fm', 'Factor de mantenimiento', '0.8'),
      utilisation: field(local, 'local-fu', 'Factor de utilización del fabricante', '',
                         'En blanco: el de la tabla, para luz directa.'),
    });
    const localOut = finish(local);
    localOut.plan.id = 'local-plano-figura';

    // "Foco inclinado": a spot tilted from a plane's perpendicular.
    const aimForm = panel('panel-foco', 'Foco inclinado',
      'Una lámpara que ilumina una pared, un cuadro o el suelo con su eje inclinado.');
    const aim = {
      flux: field(aimForm, 'foco-flujo', 'Flujo (lm)', '450'),
      angle: field(aimForm, 'foco-angulo', 'Ángulo del haz (°)', '36'),
      distance: field(aimForm, 'foco-distancia', 'Distancia al plano (m)', '0.7',
                      'Por la perpendicular, de la lámpara al plano.'),
      tilt: field(aimForm, 'foco-inclinacion', 'Inclinación del eje (°)', '60',
                  'Desde la perpendicular al plano.'),
    };
    const aimOut = finish(aimForm);
    aimOut.plan.id = 'foco-plano-figura';

    // "Cuadrícula": a grid of identical lamps, a cone or a lamp file.
    const gridForm = panel('panel-cuadricula', 'Cuadrícula',
      'Los lux directos de una cuadrícula de lámparas iguales sobre los puntos de ' +
      'comprobación del local, su media, su mínimo y su uniformidad.');
    const grid = {
      length: field(gridForm, 'cuadricula-largo', 'Largo (m)', '8'),
      width: field(gridForm, 'cuadricula-ancho', 'Ancho (m)', '6'),
      height: field(gridForm, 'cuadricula-altura', 'Altura de las lámparas (m)', '2.8',
                    'Sobre el suelo.'),
      along: field(gridForm, 'cuadricula-nx', 'Lámparas a lo largo', '4'),
      across: field(gridForm, 'cuadricula-ny', 'Lámparas a lo ancho', '3'),
      flux: field(gridForm, 'cuadricula-flujo', 'Flujo de cada lámpara (lm)', '4000'),
      angle: field(gridForm, 'cuadricula-angulo', 'Ángulo del haz (°)', '120'),
    };
    const fileRow = document.createElement('p');
    fileRow.className = 'room-field';
    const fileLabel = document.createElement('label');
    fileLabel.htmlFor = 'cuadricula-archivo';
    fileLabel.textContent = 'O un archivo fotométrico (IES o EULUMDAT)';
    const lampFile = document.createElement('input');
    lampFile.type = 'file';
    lampFile.id = 'cuadricula-archivo';
    lampFile.accept = '.ies,.ldt,.IES,.LDT';
    const clearFile = document.createElement('button');
    clearFile.type = 'button';
    clearFile.className = 'room-clear';
    clearFile.textContent = 'Quitar el archivo';
    clearFile.hidden = true;
    fileRow.append(fileLabel, lampFile, clearFile);
    gridForm.append(fileRow);
    Object.assign(grid, {
      workPlane: field(gridForm, 'cuadricula-plano', 'Plano de trabajo (m)', '0.8',
                       'Sobre el suelo.'),
      maintenance: field(gridForm, 'cuadricula-fm', 'Factor de mantenimiento', '0.8'),
    });
    const gridOut = finish(gridForm);
    gridOut.plan.id = 'cuadricula-plano-figura';
    let lampBytes = null;
    lampFile.addEventListener('change', () => {
      const file = lampFile.files[0];
      lampBytes = null;
      clearFile.hidden = !file;
      grid.flux.disabled = grid.angle.disabled = Boolean(file);
      if (!file) return;
      gridOut.error.textContent = '';
      // The page's one reader: refused unread when larger than the lamp
      // reader takes, in conolux-calc's words (files.js).
      window.conoluxPage.readLampFile(file)
        .then(({bytes}) => { lampBytes = bytes; })
        .catch((failure) => { gridOut.error.textContent = `${failure.message}.`; });
    });
    clearFile.addEventListener('click', () => {
      lampFile.value = '';
      lampFile.dispatchEvent(new Event('change'));
      lampFile.focus();
    });

    // The activities and their lux from the reference's table of needs; a
    // range gives its lower end, the least the activity asks for.
    fetch('lux.tsv').then((response) => response.text()).then((table) => {
      const none = document.createElement('option');
      none.value = '';
      none.textContent = 'Elija una para sus lux';
      activity.append(none);
      for (const line of table.split('\n')) {
        if (!line || line.startsWith('#')) continue;
        const [key, label, lux] = line.split('\t');
        const option = document.createElement('option');
        option.value = lux.split('-')[0];
        option.dataset.key = key;
        option.textContent = label + ': ' + lux.replace('-', ' a ') + ' lx';
        activity.append(option);
      }
      activity.value = '500';
    }).catch(() => { activityRow.hidden = true; });
    activity.addEventListener('change', () => {
      if (activity.value) room.lux.value = activity.value;
    });

    function texts(boxes) { return boxes.map((box) => box.value); }

    ready.then((separator) => {
      for (const box of section.querySelectorAll('input[type="text"]')) {
        box.value = box.dataset.example.replace('.', separator);
      }
      section.hidden = false;
      local.addEventListener('submit', (event) => {
        event.preventDefault();
        const entries = texts([room.length, room.width, room.height, room.lux,
          room.flux, room.workPlane, room.maintenance, room.utilisation]);
        tools().then((t) => show(localOut, t.run(kRoom, entries, separator))).catch(failed);
      });
      aimForm.addEventListener('submit', (event) => {
        event.preventDefault();
        const entries = texts([aim.flux, aim.angle, aim.distance, aim.tilt]);
        tools().then((t) => show(aimOut, t.run(kAim, entries, separator))).catch(failed);
      });
      gridForm.addEventListener('submit', (event) => {
        event.preventDefault();
        const common = texts([grid.length, grid.width, grid.height, grid.along, grid.across,
                              grid.workPlane, grid.maintenance]);
        const file = lampFile.files[0];
        if (file && !lampBytes) return;  // still being read, or refused (its message shows)
        const [tool, entries] = file
          ? [kGridOfLampFile, [...common, file.name, lampBytes]]
          : [kGridOfCones, [...common, grid.flux.value, grid.angle.value]];
        tools().then((t) => show(gridOut, t.run(tool, entries, separator))).catch(failed);
      });
    }).catch((failure) => {
      section.hidden = false;
      failed(failure);
    });
  })();
}
