// SPDX-License-Identifier: GPL-3.0-or-later
// A file the user hands the page, picked or dropped, read only when it may
// be: one larger than its reader takes is refused by its size before a byte
// is read, so a wrong file of any size never holds the tab; a folder, or a
// file the browser cannot read, is refused too. The refusal is an Error
// whose message is conolux-calc's own words, from the calculator module.
// Every panel that takes a file reads it here.
//   const read = conoluxFileReader(bridgePromise);
//   await read(input.files[0], limit)       -> {name: 'foco.ies', bytes: Uint8Array}
//   await read(event.dataTransfer.items[0], limitPromise)
//     (a 100 MB file) -> Error 'Cannot open file foco.ies: it has 104857600 bytes, more than 16777216'
//     (a folder)      -> Error 'Cannot open file fotometrías: it is a folder'
'use strict';

// `bridge`: a Promise of the calculator module's bridge (calculator.js).
// `limit`: the reader's largest file in bytes, or a Promise of it.
function conoluxFileReader(bridge) {
  return async function read(source, limit) {
    // A dropped item is looked at before anything is awaited: the browser
    // takes it back once the drop's handlers have run. A folder shows as
    // one only through its entry; its File, where there is one, reads as
    // nothing or fails.
    let file = source;
    let folder = null;
    if (typeof DataTransferItem !== 'undefined' && source instanceof DataTransferItem) {
      const entry = source.webkitGetAsEntry ? source.webkitGetAsEntry() : null;
      file = source.getAsFile();
      if ((entry && entry.isDirectory) || file === null) folder = entry ? entry.name : (file ? file.name : '');
    }
    const [api, largest] = await Promise.all([bridge, limit]);
    if (folder !== null) throw new Error(api.fileMessage('folder', folder));
    if (file.size > largest) throw new Error(api.fileMessage('too large', file.name, file.size, largest));
    try {
      return {name: file.name, bytes: new Uint8Array(await file.arrayBuffer())};
    } catch (failure) {
      throw new Error(api.fileMessage('unreadable', file.name));
    }
  };
}

if (typeof module === 'object' && module.exports) module.exports = conoluxFileReader;
