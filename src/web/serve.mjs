// Serves the built site on 127.0.0.1, for playing and for the browser tests.
//   usage: node serve.mjs SITE_DIR [PORT [MAX_AGE]]   (port 0: any free port)
// Also importable: serve(dir, port, { maxAge }) resolves to the server's address.
// Files are sent "no-cache", or with MAX_AGE seconds of freshness as
// ordinary static hosts send them, to try the page's updates behind a cache.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".woff2": "font/woff2",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
  ".txt": "text/plain; charset=utf-8",
};

export function serve(dir, port = 0, { maxAge = null } = {}) {
  const root = resolve(dir);
  const cacheControl = maxAge === null ? "no-cache" : `max-age=${maxAge}`;
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
        "Cache-Control": cacheControl,
      });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const [dir = "build-web/site", port = "8080", maxAge] = process.argv.slice(2);
  if (maxAge !== undefined && !/^\d{1,9}$/.test(maxAge)) {
    console.error(`serve.mjs: MAX_AGE must be a number of seconds, not '${maxAge}'`);
    process.exit(2);
  }
  const { url } = await serve(dir, Number(port), { maxAge: maxAge === undefined ? null : Number(maxAge) });
  console.log(`ポルテノ: ${url}  (Ctrl+C stops)`);
}
