// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built module's room tools under node through the panels' own
// bridge (room.js) on the documents' worked examples and a few refusals,
// and fails on any text that is not conolux-calc's for the same request.
//   node web/check_room.js BUILD_FOLDER
'use strict';

const fs = require('fs');
const path = require('path');

const DOWNLIGHT = 'IESNA:LM-63-2002\n[LUMINAIRE] Downlight de prueba\nTILT=NONE\n' +
  '1 -1 1 10 1 1 2 0 0 0\n1 1 20\n0 10 20 30 40 50 60 70 80 90\n0\n' +
  '1000 984.808 939.693 866.025 766.044 642.788 500 342.02 173.648 0\n';

// [tool, fields, separator], the lines conolux-calc prints, whether a plan
// comes, the message.
const CASES = [
  // conolux-calc --separator , --room 8 6 2,8 500 4000
  [[0, ['8', '6', '2,8', '500', '4000', '', '', ''], ','],
    ['indice: 1,714', 'fu: 0,6914', 'flujo total: 43388,430', 'luminarias: 11',
      'lux medios: 507,048', 'cuadricula: 4 x 3', 'lux cuadricula: 553,143'], false, null],
  // conolux-calc --room --uf 0.5 --mf 1 10 10 3 100 1000 --work-plane 0
  [[0, ['10', '10', '3', '100', '1000', '0', '1', '0.5'], '.'],
    ['indice: 1.667', 'fu: 0.5000', 'flujo total: 20000.000', 'luminarias: 20',
      'lux medios: 100.000', 'cuadricula: 4 x 5', 'lux cuadricula: 100.000'], false, null],
  [[0, ['2', '2', '5.8', '500', '4000', '', '', ''], '.'], [], false,
    "the room index K is 0.200, off the utilisation table (0.6 to 5.0): give the maker's " +
    'factor for it with --uf'],
  // conolux-calc --aim 450 36 0.7 60
  [[1, ['450', '36', '0.7', '60'], '.'],
    ['distancia eje: 1.400', 'cerca: 0.630', 'lejos: 3.293', 'ancho: 0.910',
      'lux eje: 373.295', 'lux cerca: 1225.637', 'lux lejos: 26.840'], false, null],
  [[1, ['450', '36', '0.7', '72'], '.'], [], false,
    'the beam does not close on the plane: TILT + ANGLE/2 must be less than 90 degrees'],
  [[1, ['ñ450', '36', '0.7', '60'], '.'], [], false,
    "'ñ450' is not a valid floating point value"],
  // conolux-calc --grid 8 6 2.8 4 3 4000 120 --svg FILE
  [[2, ['8', '6', '2.8', '4', '3', '', '', '4000', '120'], '.'],
    ['puntos: 9 x 7', 'lux medios: 640.007', 'lux minimos: 458.026', 'uniformidad: 0.716'],
    true, null],
  // conolux-calc --grid 8 6 2.8 4 3 --lamp downlight.ies
  [[3, ['8', '6', '2.8', '4', '3', '', '', 'downlight.ies', new TextEncoder().encode(DOWNLIGHT)],
    '.'],
    ['puntos: 9 x 7', 'lux medios: 423.803', 'lux minimos: 332.875', 'uniformidad: 0.785'],
    true, null],
  [[3, ['8', '6', '2.8', '4', '3', '', '', 'bad.ies', 'abc\n'], '.'], [], false,
    'bad.ies:1: expected a TILT= line, found the end of the file'],
  [[2, ['1e9', '1e9', '2.8', '1', '1', '', '', '4000', '120'], '.'], [], false,
    'the room would take more than 1000000 points'],
  [[2, ['8', '6', '2.8', '4', '3', '', '', '4000', '120'], '.', 'too few fields'], [], false,
    "the page's request does not match a tool"],
];

async function main(folder) {
  // The room tools are in the page's full module.
  const createConoluxFullModule = require(path.resolve(folder, 'conolux-full.js'));
  const roomBind = require(path.resolve(folder, 'room.js'));
  const module = await createConoluxFullModule({
    wasmBinary: fs.readFileSync(path.resolve(folder, 'conolux-full.wasm')),
  });
  const tools = roomBind(module);
  const failures = [];
  for (const [[tool, fields, separator, broken], lines, plan, error] of CASES) {
    const answer = tools.run(tool, broken ? fields.slice(0, 5) : fields, separator);
    const what = `${tool} ${JSON.stringify(fields.map(String)).slice(0, 70)}`;
    const got = JSON.stringify(answer.texts.map(([name, text]) => `${name}: ${text}`));
    if (got !== JSON.stringify(lines)) failures.push(`${what}: ${got}`);
    const drawn = typeof answer.plan === 'string' && answer.plan.startsWith('<?xml') &&
                  answer.plan.endsWith('</svg>\n');
    if (drawn !== plan) failures.push(`${what}: plan ${String(answer.plan).slice(0, 40)}`);
    if (answer.error !== error) failures.push(`${what}: error ${answer.error}`);
  }
  if (failures.length) {
    console.error(`check_room.js: ${failures.length} mismatches\n${failures.join('\n')}`);
    process.exit(1);
  }
  console.error(`check_room.js: ${CASES.length} requests of the room tools as conolux-calc answers them`);
}

if (process.argv.length !== 3) {
  console.error('usage: node check_room.js BUILD_FOLDER');
  process.exit(2);
}
main(process.argv[2]).catch((e) => {
  console.error(`check_room.js: ${e && e.stack || e}`);
  process.exit(1);
});
