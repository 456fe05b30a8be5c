// The game's service worker: it keeps one build of the game (page, script, WebAssembly, data,
// manifest, icons) so the game starts without a network, and swaps builds whole.
// The build writes BUILD and FILES (web/finish_site.py); this worker's bytes change with every
// build, which is how the browser notices a new one.
//
// - A build's files go into a cache of their own, "carnival-escape-<build>". Installing fetches
//   every one, checks each against its digest below and stores them only when all are right: a
//   server caught half way through an update (or any wrong answer) fails the install, and the
//   build in use stays as it was.
// - The new build takes over once no page of the old one is open (no skipWaiting: a page that
//   is still loading must get the rest of its files from its own build). Taking over deletes
//   every other build's cache.
// - Only the build's own files are answered from the cache. Everything else (the remote
//   configuration document, the promoted pictures, test scripts) goes to the network as if
//   there were no worker, so offline it fails as it would without one.
"use strict";

const BUILD = "@CARNIVAL_BUILD@";
// Each file of the build, by its path in the site's folder, with its SHA-256.
const FILES = @CARNIVAL_FILES@;
const PREFIX = "carnival-escape-";
const CACHE = PREFIX + BUILD;
const SITE = new URL("./", self.location);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fetchChecked(name) {
  const url = new URL(name, SITE);
  // First revalidated with the server (a copy in the browser's HTTP cache costs nothing when it
  // is current); a copy the server wrongly calls current (a file put back with an older date)
  // is fetched once more in full.
  for (const mode of ["no-cache", "reload"]) {
    const answer = await fetch(url, { cache: mode });
    if (!answer.ok) throw new Error(`${name}: HTTP ${answer.status}`);
    const body = await answer.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", body)) === FILES[name]) {
      const headers = { "Content-Type": answer.headers.get("Content-Type") || "" };
      return [url, new Response(body, { headers })];
    }
  }
  throw new Error(`${name} on the server is not build ${BUILD}'s`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    try {
      const answers = await Promise.all(Object.keys(FILES).map(fetchChecked));
      const cache = await caches.open(CACHE);
      for (const [url, response] of answers) await cache.put(url, response);
    } catch (e) {
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    // A first visit's page, loaded from the network, is served by this worker from now on.
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== SITE.origin || !url.pathname.startsWith(SITE.pathname)) return;
  // The page is asked for by its folder's address, with the game's command line after "?".
  const name = url.pathname.slice(SITE.pathname.length) || "index.html";
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith((async () => {
    const kept = await caches.match(new URL(name, SITE), { cacheName: CACHE });
    return kept || fetch(request);
  })());
});
