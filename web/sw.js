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

// The page, kept under both of its names; it carries its version in its build record.
const PAGES = ["./", "index.html"];

self.addEventListener("install", (event) => {
  // Fresh from the server (an entry of the browser's own cache could be of another version), and
  // kept only if the page is this version's: while a new version is rolled out a server may hand
  // out the page of one version and this worker of another, and a store that kept them together
  // would start a page whose program is not in it. Then nothing is kept, and the browser's next
  // look for a new worker tries again.
  event.waitUntil(Promise.all(FILES.map((file) => fetch(new Request(file, { cache: "reload" })).then(async (response) => {
    if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
    if (PAGES.includes(file)) {
      const found = /"version":\s*"([^"]*)"/.exec(await response.clone().text());
      if (!found || found[1] !== VERSION)
        throw new Error(`${file} is of version ${found ? found[1] : "unknown"}, not ${VERSION}: the game is not kept this time`);
    }
    return [file, response];
  }))).then((answers) => caches.open(STORE).then((store) =>
    Promise.all(answers.map(([file, response]) => store.put(file, response))).catch((e) =>
      caches.delete(STORE).then(() => { throw e; })))));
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

// Which version this worker keeps, for a page that asks (the browser test does).
self.addEventListener("message", (event) => {
  if (event.data === "version" && event.ports[0]) event.ports[0].postMessage(VERSION);
});
