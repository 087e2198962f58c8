// The static server of scripts/serve-web.sh: npm's http-server over the built site, with the
// build's precompressed copies (.br, .gz) sent to browsers that take them, wasm as
// application/wasm, and caching set by name: the program's files, whose names carry their
// content's hash, may be kept for good; everything else (the page, the service worker, the
// manifest and its icons) is checked with the server at each use (ETag / Last-Modified).
// Usage: node serve.mjs SITE_DIR PORT ADDRESS

import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const httpServer = require("http-server");

const [site, port, address] = process.argv.slice(2);
const HASHED = /\.[0-9a-f]{12}\.(js|wasm|data)$/;

const server = httpServer.createServer({
  root: site,
  gzip: true,
  brotli: true,
  showDir: "false",  // the option is read as text: no listing of the folder
  cache: (pathname) => (HASHED.test(pathname) ? "public, max-age=31536000, immutable" : "no-cache"),
  // One answer for every encoding would be wrong in a cache between: say that it varies.
  headers: { Vary: "Accept-Encoding", "X-Content-Type-Options": "nosniff" },
});
server.listen(Number(port), address, () => {
  console.log(`serving ${site} at http://${address}:${server.server.address().port}/`);
});
const stop = () => server.close(() => process.exit(0));
process.on("SIGINT", stop);
process.on("SIGTERM", stop);
