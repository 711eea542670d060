// SPDX-License-Identifier: GPL-3.0-or-later
// The line `conolux-calc --batch` writes for one entry line, composed from
// what the page's module returns, so the two can be compared byte for byte:
//   {texts: [["diameter", "2.755"], ...five], error: null}
//     -> "2.755\t5.960\t2.4412\t146.063\t9.129"
//   {texts: [["diameter", "0.000"], ["area", "0.000"]],
//    error: {message: "Floating point division by zero"}}
//     -> "0.000\t0.000\t!Floating point division by zero."

// The error box's text: a full stop added unless the message is empty or
// already ends in a character of code 0x2E or below.
export function errorBoxText(message) {
  if (message === '' || message.charCodeAt(message.length - 1) <= 0x2e) return message;
  return message + '.';
}

// Characters that some reader takes as a line break or that show as nothing
// are written as escapes, as conolux-calc writes them, so a message stays
// one visible line: "'3\r8'" -> "'3\\r8'", a backslash -> "\\\\".
const kNamedEscapes = new Map([
  ['\\', '\\\\'],
  ['\t', '\\t'],
  ['\n', '\\n'],
  ['\r', '\\r'],
  ['\u0085', '\\u0085'],
  ['\u2028', '\\u2028'],
  ['\u2029', '\\u2029'],
  ['\ufeff', '\\ufeff'],
]);

export function visible(message) {
  let text = '';
  for (const c of message) {
    const code = c.codePointAt(0);
    if (kNamedEscapes.has(c)) {
      text += kNamedEscapes.get(c);
    } else if (code < 0x20 || code === 0x7f) {
      text += '\\x' + code.toString(16).padStart(2, '0');
    } else {
      text += c;
    }
  }
  return text;
}

export function batchLine(answer) {
  let line = answer.texts.map(([, text]) => text).join('\t');
  if (answer.error !== null) {
    line += (answer.texts.length > 0 ? '\t' : '') + '!' + visible(errorBoxText(answer.error.message));
  }
  return line;
}
