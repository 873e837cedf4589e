// Keeps the game's files so it starts and plays offline after the first visit. Each build
// names its cache after the build's own stamp (filled in by the build), so a new build
// replaces the old files at once instead of mixing them.
"use strict";
const CACHE = "lumorra-@LUMORRA_BUILD_STAMP@";
const FILES = ["./", "index.html", "lumorra.js", "lumorra.wasm", "lumorra.data",
               "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
                        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("lumorra-") && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cache first (the files of one build belong together), the network for the rest.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
