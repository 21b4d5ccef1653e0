// Serves a folder (build-web/ by default) on 127.0.0.1 for the browser suite and for
// `bash scripts/web.sh --serve`: the page, the program, its .wasm and its packed data.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".zip": "application/zip",
  ".png": "image/png",
};

// Starts serving root; resolves to { server, url } once it listens (port 0: any free port).
function serve(root, port = 0) {
  const base = path.resolve(root);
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
      res.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream" });
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, "..", "..", "build-web");
  const port = Number(process.argv[3] || 8080);
  serve(root, port).then(({ url }) => console.log(`Quadrant Rush is served at ${url} (Ctrl+C stops it)`));
}
