// Serves a folder (build-web/ by default) on 127.0.0.1 for the browser suite and for
// `bash scripts/web.sh --serve`: the page, the program, its .wasm and its packed data.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".zip": "application/zip",
  ".png": "image/png",
};

// Each file is compressed once, and again only when its bytes have changed.
const compressed = new Map();
function gzipped(file, data) {
  const kept = compressed.get(file);
  if (kept && kept.source.equals(data)) return kept.body;
  const body = zlib.gzipSync(data);
  compressed.set(file, { source: data, body });
  return body;
}

// Starts serving root; resolves to { server, url, sent } once it listens (port 0: any free
// port). Files go out gzip-compressed to a browser that accepts it, as static hosts send them;
// `sent.bytes` counts the bytes of the bodies sent, for the benchmarks.
function serve(root, port = 0) {
  const base = path.resolve(root);
  const sent = { bytes: 0 };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    const file = path.join(base, name === "/" ? "index.html" : name);
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403);
      res.end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      const headers = { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream" };
      let body = data;
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        body = gzipped(file, data);
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      sent.bytes += body.length;
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => {
      resolve({ server, sent, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, "..", "..", "build-web");
  const port = Number(process.argv[3] || 8080);
  serve(root, port).then(({ url }) => console.log(`Quadrant Rush is served at ${url} (Ctrl+C stops it)`));
}
