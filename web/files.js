// SPDX-License-Identifier: GPL-3.0-or-later
// A file the user hands the page, picked or dropped, read only when it may
// be: one larger than its reader takes is refused by its size before a byte
// is read, so a wrong file of any size never holds the tab; a folder, or a
// file the browser cannot read, is refused too. The refusal is an Error
// whose message is conolux-calc's own words, from the calculator module.
//   const read = conoluxFileReader(bridgePromise);
//   await read(input.files[0], limit)       -> Uint8Array of the file
//   await read(event.dataTransfer.items[0], limit)
//     (a 100 MB file) -> Error 'Cannot open file foco.ies: it has 104857600 bytes, more than 16777216'
//     (a folder)      -> Error 'Cannot open file fotometrías: it is a folder'
'use strict';

// `bridge`: a Promise of the calculator module's bridge (calculator.js).
function conoluxFileReader(bridge) {
  return async function read(source, limit) {
    const api = await bridge;
    let file = source;
    // A dropped item: a folder shows as one only through its entry; its
    // File, where there is one, reads as nothing or fails.
    if (typeof DataTransferItem !== 'undefined' && source instanceof DataTransferItem) {
      const entry = source.webkitGetAsEntry ? source.webkitGetAsEntry() : null;
      file = source.getAsFile();
      if ((entry && entry.isDirectory) || file === null) {
        throw new Error(api.fileMessage('folder', entry ? entry.name : (file ? file.name : '')));
      }
    }
    if (file.size > limit) throw new Error(api.fileMessage('too large', file.name, file.size, limit));
    try {
      return new Uint8Array(await file.arrayBuffer());
    } catch (failure) {
      throw new Error(api.fileMessage('unreadable', file.name));
    }
  };
}

if (typeof module === 'object' && module.exports) module.exports = conoluxFileReader;
