// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the two built modules under node through calculator.js, the page's
// own bridge, on entries whose answers the calculation fixes: results
// written up to a failure, each failure's class and message, the
// math-error reports, both separators, and entry texts that the bridge must
// carry unchanged (quotes, backslashes, control characters, a zero byte,
// letters beyond ASCII); each module must give the same. Then the entries
// the first module (no MPFR) must hand to the full one, with the full one's
// answers. scripts/web.sh runs it after every build and stops on a mismatch.
//   node web/check_module.js build-web
'use strict';

const fs = require('fs');
const path = require('path');

const NAMES = ['diameter', 'area', 'side', 'intensity', 'illuminance'];

// [flux, angle, distance, separator] -> [the texts handed over, in order;
// the math-error reports; the failure as [kind, message] or null]
const CASES = [
  [['50', '38', '4', '.'], ['2.755', '5.960', '2.4412', '146.063', '9.129'], [], null],
  [['50', '38', '4', ','], ['2,755', '5,960', '2,4412', '146,063', '9,129'], [], null],
  [['1500', '36,5', '2,75', ','], ['1,814', '2,583', '1,6073', '4746,088', '627,582'], [], null],
  [['800', '24', '2', '.'], ['0.850', '0.568', '0.7535', '5826.543', '1456.636'], [], null],
  // A separator the bridge lets through but the page never uses: the
  // results then hold a control character, and the answer comes as JSON.
  [['50', '38', '4', '\t'], ['2\t755', '5\t960', '2\t4412', '146\t063', '9\t129'], [], null],
  [['50', '38', '1e19', '.'],
    ['6.88655248655175E18', '3.72471975801208E37', '6.10304819717997E18', '146.063', '0.000'], [], null],
  [['50', '0', '4', '.'], ['0.000', '0.000'], [], ['EZeroDivide', 'Floating point division by zero']],
  [['0', '0', '4', '.'], ['0.000', '0.000'], [], ['EInvalidOp', 'Invalid floating point operation']],
  [['50', '38', '0', '.'], ['0.000', '0.000', '0.00', '146.063'], [],
    ['EZeroDivide', 'Floating point division by zero']],
  [['1e30', '0.000001', '4', '.'], ['0.000', '0.000'], [], ['EOverflow', 'Floating point overflow']],
  [['1e39', 'abc', '4', '.'], [], [], ['EOverflow', 'Floating point overflow']],
  [['abc', 'xyz', '4', '.'], [], [], ['EConvertError', "'abc' is not a valid floating point value"]],
  [['1.5', '38', '4', ','], [], [], ['EConvertError', "'1.5' is not a valid floating point value"]],
  [['', '38', '4', '.'], [], [], ['EConvertError', "'' is not a valid floating point value"]],
  [['50', '1e19', '4', '.'], ['NAN', 'INF', 'INF', 'NAN', 'NAN'],
    ['pow: OVERFLOW error', 'pow: OVERFLOW error'], null],
  // The bridge's own ground: what JSON and C strings could garble.
  [['50', 'a"b\\c\t\n\u0001ñ€', '4', '.'], [], [],
    ['EConvertError', "'a\"b\\c\t\n\u0001ñ€' is not a valid floating point value"]],
  [['5\u00000', '38', '4', '.'], [], [], ['EConvertError', "'5\u00000' is not a valid floating point value"]],
  [['50', '38', '4'.padStart(100000, ' '), '.'], ['2.755', '5.960', '2.4412', '146.063', '9.129'], [], null],
  // An answer longer than the bridge reads at a time, in ASCII and not.
  [['x'.repeat(10000), '38', '4', '.'], [], [],
    ['EConvertError', `'${'x'.repeat(10000)}' is not a valid floating point value`]],
  [['ñ'.repeat(5000), '38', '4', '.'], [], [],
    ['EConvertError', `'${'ñ'.repeat(5000)}' is not a valid floating point value`]],
];

// Entries only MPFR rounds right, as conolux-calc --batch answers them: the
// first module must say it needs the full one, which must give these.
// cos of a half angle of 3 · 2^-32 and 2^-32 lies too near a halfway point
// between two extended values for the quick bound (an angle of about
// 8e-8 degrees stores that half angle); an area of 4 - 2^-21 m² has its
// side rounded through exp and log, one single in 2^24 from 1 to 4.
const NEEDS_FULL = [
  [['50', '8.0041282e-08', '4', '.'],
    ['0.000', '0.000', '0.00', '3.66986304977214E19', '2.29366440610759E18'], [], null],
  [['50', '2,66804268e-08', '4', ','], ['0,000', '0,000'], [], ['EZeroDivide', 'Floating point division by zero']],
  [['50', '90', '1.12837923', '.'], ['2.257', '4.000', '2.00', '27.169', '21.339'], [], null],
  [['50', '90', '1,12837923', ','], ['2,257', '4,000', '2,00', '27,169', '21,339'], [], null],
];

async function main(folder) {
  const conoluxBind = require(path.resolve(folder, 'calculator.js'));
  // Each module is handed its bytes: node's own fetch cannot read a path.
  const load = (name) => require(path.resolve(folder, `${name}.js`))({
    wasmBinary: fs.readFileSync(path.resolve(folder, `${name}.wasm`)),
  });
  const light = conoluxBind(await load('conolux'));
  const full = conoluxBind(await load('conolux-full'));
  const failures = [];
  const expect = (what, got, want) => {
    const g = JSON.stringify(got);
    const w = JSON.stringify(want);
    if (g !== w) failures.push(`${what}:\n  got  ${g}\n  want ${w}`);
  };

  for (const [bridge, name] of [[light, 'first module'], [full, 'full module']]) {
    for (const [entries, texts, reports, error] of CASES) {
      const answer = bridge.calculate(...entries);
      const what = `${name} ${JSON.stringify(entries).slice(0, 80)}`;
      expect(`${what} texts`, answer.texts, texts.map((t, i) => [NAMES[i], t]));
      expect(`${what} math errors`, answer.mathErrors, reports);
      expect(`${what} failure`, answer.error && [answer.error.kind, answer.error.message], error);
    }
  }
  for (const [entries, texts, reports, error] of NEEDS_FULL) {
    const what = JSON.stringify(entries);
    expect(`${what} in the first module`, light.calculate(...entries), {needsFullModule: true});
    const answer = full.calculate(...entries);
    expect(`${what} texts`, answer.texts, texts.map((t, i) => [NAMES[i], t]));
    expect(`${what} math errors`, answer.mathErrors, reports);
    expect(`${what} failure`, answer.error && [answer.error.kind, answer.error.message], error);
  }
  // The first module goes on normally after one it could not finish.
  expect('the first module after a hand-over', light.calculate('50', '38', '4', '.').texts.length, 5);
  const bridge = light;
  // The error box's text, with the full stop of the C++ rule.
  expect('box text', bridge.calculate('1e39', '38', '4', '.').error.boxText, 'Floating point overflow.');
  // A long message is cut as the window cuts it, from the same C++ rule
  // (its own tests: calc/tests/message_text_test.cpp); the characters the
  // window's toolkit draws its own way come as a browser draws them alike.
  const note = (n) => `\n\n(The text has ${n} characters; its middle is left out.)`;
  const valueEnd = "' is not a valid floating point value.";
  const megabyte = '9'.repeat(1 << 20);
  const megabyteBox = `'${'9'.repeat(399)}\u2026${'9'.repeat(400 - valueEnd.length)}${valueEnd}` +
    note((1 << 20) + 1 + valueEnd.length);
  expect('the box text of a pasted megabyte', bridge.calculate(megabyte, '38', '4', '.').error.boxText, megabyteBox);
  expect('the message of a pasted megabyte, whole', bridge.calculate(megabyte, '38', '4', '.').error.message.length,
    (1 << 20) + valueEnd.length);
  // The page's own box asks for its text alone, in either module.
  for (const [name, module] of [['first', light], ['full', full]]) {
    expect(`the box text alone, ${name} module`,
      module.calculate(megabyte, '38', '4', '.', {wholeMessage: false}).error,
      {kind: 'EConvertError', boxText: megabyteBox});
  }
  expect('control characters as the window shows them',
    bridge.calculate('a\u0000b\r\nc\rd\u2028e\u2029f\tg\fh\u001bi\u007fj\u0085k<b>l</b>\u200bm', '38', '4', '.').error.boxText,
    `'a\u25afb\nc\nd\ne\nf\tgh\u25afi\u25afj\u25afk<b>l</b>\u200bm${valueEnd}`);
  expect('a message from outside the calculation', bridge.boxText('Cannot open file x\u0000y'),
    'Cannot open file x\u25afy.');
  expect('a file too large', bridge.fileMessage('too large', 'foco.ies', 104857600, bridge.largestLampFileBytes),
    'Cannot open file foco.ies: it has 104857600 bytes, more than 16777216');
  expect('a folder', bridge.fileMessage('folder', 'fotometrías'), 'Cannot open file fotometrías: it is a folder');
  expect('a file not read', bridge.fileMessage('unreadable', 'foco.ies'), 'Cannot open file foco.ies');
  // A calculation after a failure starts afresh.
  bridge.calculate('50', '0', '4', '.');
  expect('after a failure', bridge.calculate('50', '38', '4', '.').texts.length, 5);

  for (const separator of ['', '..', 'é', 5]) {
    let threw = false;
    try {
      bridge.calculate('50', '38', '4', separator);
    } catch (e) {
      threw = e instanceof TypeError;
    }
    expect(`separator ${JSON.stringify(separator)} refused`, threw, true);
  }
  expect('separator of es-ES', bridge.localeSeparator('es-ES'), ',');
  expect('separator of en-US', bridge.localeSeparator('en-US'), '.');
  // Arabic (Egypt) writes the Arabic decimal separator, which no entry can use.
  expect('separator of ar-EG', bridge.localeSeparator('ar-EG'), '.');

  if (failures.length) {
    console.error(`check_module.js: ${failures.length} mismatches\n${failures.join('\n')}`);
    process.exit(1);
  }
  console.error(`check_module.js: ${CASES.length} calculations in each module, ${NEEDS_FULL.length} ` +
    'handed to the full module, and the bridge\'s rules as expected');
}

if (process.argv.length !== 3) {
  console.error('usage: node check_module.js BUILD_FOLDER');
  process.exit(2);
}
main(process.argv[2]).catch((e) => {
  console.error(`check_module.js: ${e && e.stack || e}`);
  process.exit(1);
});
