// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator module's two functions with JavaScript strings in and out,
// for the page and for the check that runs the module under node
// (check_module.js). Nothing here reads or writes a number: the texts are
// the C++ calculation's own.
//   conoluxBind(module).calculate('50', '38', '4', '.') ->
//     {texts: [['diameter', '2.755'], ['area', '5.960'], ['side', '2.4412'],
//              ['intensity', '146.063'], ['illuminance', '9.129']],
//      mathErrors: [], error: null}
//   conoluxBind(module).calculate('abc', '38', '4', '.').error ->
//     {kind: 'EConvertError', message: "'abc' is not a valid floating point value",
//      boxText: "'abc' is not a valid floating point value."}
'use strict';

function conoluxBind(module) {
  const encoder = new TextEncoder();

  // The entry texts go over as UTF-8 bytes with their count, so a zero byte
  // is a character like any other.
  function calculate(flux, angle, distance, separator) {
    if (typeof separator !== 'string' || separator.length !== 1 || separator.charCodeAt(0) > 0x7f) {
      throw new TypeError('the decimal separator must be one ASCII character');
    }
    const bytes = [flux, angle, distance].map((t) => encoder.encode(String(t)));
    const size = bytes.reduce((n, b) => n + b.length, 0);
    const memory = module._malloc(size || 1);
    if (!memory) throw new RangeError('the entry texts do not fit in the module\'s memory');
    try {
      const args = [];
      let at = memory;
      for (const b of bytes) {
        // The heap is looked up after malloc, which may have grown it.
        module.HEAPU8.set(b, at);
        args.push(at, b.length);
        at += b.length;
      }
      const answer = module._conolux_calculate(...args, separator.charCodeAt(0));
      return JSON.parse(module.UTF8ToString(answer));
    } finally {
      module._free(memory);
    }
  }

  // The locale's decimal separator when it is one character the entries can
  // use; "." otherwise, as on the desktop.
  //   localeSeparator('es-ES') -> ','   localeSeparator('en-US') -> '.'
  //   localeSeparator('ar-EG') -> '.' (its separator is not ASCII)
  function localeSeparator(locales) {
    try {
      const part = new Intl.NumberFormat(locales).formatToParts(1.5).find((p) => p.type === 'decimal');
      const s = part ? part.value : '';
      if (s.length === 1 && module._conolux_usable_separator(s.charCodeAt(0))) return s;
    } catch (e) {
      // An unknown locale keeps the default.
    }
    return '.';
  }

  return {calculate, localeSeparator};
}

if (typeof module === 'object' && module.exports) module.exports = conoluxBind;
