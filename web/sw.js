// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page, both its modules, its picture and the documents of
// "Apuntes" so that a reload without network still calculates, opens a lamp
// file and runs the room tools. The page registers it once it has loaded,
// so what it fetches besides (the full module, the documents) never holds
// up a first visit. scripts/web.sh writes the
// build's list of files and a version drawn from their contents in place of
// the two markers below, so a new build replaces the old cache whole.
'use strict';

const CACHE = 'conolux-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('conolux-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// From the cache first: every file of a build is there, and a build's files
// change together with the version.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((cached) => cached || fetch(event.request)));
});
