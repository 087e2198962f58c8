// The game's service worker: keeps one version of the game's files so that it starts without a
// network. At its install it stores every file of its version (the list below is written by the
// build), it answers the page's requests from that store first, and when it takes over from an
// older version (at the next start after all the older version's pages have closed) it drops the
// older version's store, so two versions' files are never mixed. The program's files carry their
// content's hash in their names; the page checks each download's size and checksum as well.
"use strict";

const VERSION = /*VERSION*/null;
const FILES = /*FILES*/null;
const PREFIX = "crosstown-";
const STORE = PREFIX + VERSION;

self.addEventListener("install", (event) => {
  // Fresh from the server: an entry of the browser's own cache could be of another version.
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(FILES.map((f) => new Request(f, { cache: "reload" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== STORE).map((n) => caches.delete(n)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page under any query (?seed=7) is the one page of this version.
  const key = request.mode === "navigate" ? new URL("./", self.location.href).href : request;
  event.respondWith(caches.open(STORE).then((store) =>
    store.match(key, { ignoreSearch: request.mode === "navigate" }).then((hit) => hit || fetch(request))));
});

// The page asks which version this worker keeps (its reload-afresh path compares it with its own).
self.addEventListener("message", (event) => {
  if (event.data === "version" && event.ports[0]) event.ports[0].postMessage(VERSION);
});
