// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator module's functions with JavaScript strings in and out,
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
//   conoluxBind(module).calculate('abc', '38', '4', '.', {wholeMessage: false}).error ->
//     {kind: 'EConvertError', boxText: "'abc' is not a valid floating point value."}
//   conoluxBind(module).boxText('Cannot open file x') -> 'Cannot open file x.'
//   conoluxBind(module).fileMessage('too large', 'foco.ies', 104857600, 16777216) ->
//     'Cannot open file foco.ies: it has 104857600 bytes, more than 16777216'
'use strict';

function conoluxBind(module) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // The entry texts go over as UTF-8 bytes with their counts, so a zero
  // byte is a character like any other. They are written straight into one
  // buffer of the module's memory, kept from call to call and grown when a
  // text needs more.
  let buffer = 0;
  let capacity = 0;
  function reserve(bytes) {
    if (bytes <= capacity) return;
    if (buffer) module._free(buffer);
    capacity = 0;
    buffer = module._malloc(bytes);
    if (!buffer) throw new RangeError('the entry texts do not fit in the module\'s memory');
    capacity = bytes;
  }

  // Writes `text` as UTF-8 at `at` and returns the byte count. Entry texts
  // are nearly always a few ASCII characters, which are copied by hand: the
  // browser's encoder costs more per call than the whole copy.
  function write(text, at) {
    const heap = module.HEAPU8;
    for (let i = 0; i < text.length; ++i) {
      const c = text.charCodeAt(i);
      if (c > 0x7f) return encoder.encodeInto(text, heap.subarray(at, at + 3 * text.length)).written;
      heap[at + i] = c;
    }
    return text.length;
  }

  // The answer's JSON text, read up to its zero byte; ASCII by hand for the
  // same reason, UTF-8 (an entry text quoted in a message) by the decoder.
  function read(at) {
    const heap = module.HEAPU8;
    const end = heap.indexOf(0, at);
    let ascii = true;
    for (let i = at; i < end && ascii; ++i) ascii = heap[i] < 0x80;
    if (!ascii) return decoder.decode(heap.subarray(at, end));
    let text = '';
    for (let i = at; i < end; i += 4096) {
      text += String.fromCharCode.apply(null, heap.subarray(i, Math.min(end, i + 4096)));
    }
    return text;
  }

  // {wholeMessage: false} leaves a failure's message out, for a caller that
  // shows only the box's text: an entry pasted by mistake is quoted whole in
  // its message, and ten megabytes of it take most of a second through JSON.
  function calculate(flux, angle, distance, separator, {wholeMessage = true} = {}) {
    if (typeof separator !== 'string' || separator.length !== 1 || separator.charCodeAt(0) > 0x7f) {
      throw new TypeError('the decimal separator must be one ASCII character');
    }
    const texts = [String(flux), String(angle), String(distance)];
    // A UTF-16 code unit takes at most three bytes of UTF-8.
    reserve(Math.max(256, 3 * (texts[0].length + texts[1].length + texts[2].length)));
    const args = [];
    let at = buffer;
    for (const text of texts) {
      const written = write(text, at);
      args.push(at, written);
      at += written;
    }
    const answer = read(module._conolux_calculate(...args, separator.charCodeAt(0), wholeMessage ? 1 : 0));
    // The short answer of a calculation with results and nothing else:
    // byte 1, then names and texts between tabs (calculator.cpp).
    if (answer.charCodeAt(0) === 1) {
      const parts = answer.slice(1).split('\t');
      const texts = [];
      for (let i = 0; i + 1 < parts.length; i += 2) texts.push([parts[i], parts[i + 1]]);
      return {texts, mathErrors: [], error: null};
    }
    return JSON.parse(answer);
  }

  // The text the page's error box shows for a failure's message: the same
  // full stop, cut and characters as for a calculation's (calculator.cpp).
  function boxText(message) {
    const text = String(message);
    reserve(Math.max(256, 3 * text.length));
    const written = write(text, buffer);
    return module.UTF8ToString(module._conolux_box_text(buffer, written));
  }

  // The message for a file that is not read: 'too large' (more than `limit`
  // bytes), 'folder' or 'unreadable'; conolux-calc's own words.
  const kFileRefusals = {'too large': 0, folder: 1, unreadable: 2};
  function fileMessage(refusal, name, size = 0, limit = 0) {
    const text = String(name);
    reserve(Math.max(256, 3 * text.length));
    const written = write(text, buffer);
    return module.UTF8ToString(module._conolux_file_message(kFileRefusals[refusal], buffer, written, size, limit));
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

  return {calculate, localeSeparator, boxText, fileMessage,
    largestLampFileBytes: module._conolux_largest_lamp_file_bytes()};
}

if (typeof module === 'object' && module.exports) module.exports = conoluxBind;
