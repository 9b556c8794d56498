// A static server for the game's page on 127.0.0.1 with the headers of
// cross-origin isolation (COOP and COEP), which the form with threads needs.
//   node serve.mjs FOLDER [PORT] [--plain]   (--plain: without those headers)
// Prints the address; as a module, serve() gives it to the browser tests.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8', '.css': 'text/css',
};

// folders: URL prefix to folder, '/' the page's.
export function serve(folders, { port = 0, isolated = true } = {}) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    const prefix = Object.keys(folders).filter((p) => name.startsWith(p)).sort((a, b) => b.length - a.length)[0];
    const root = path.resolve(folders[prefix]);
    let file = path.resolve(root, '.' + name.slice(prefix.length - 1));
    if (file !== root && !file.startsWith(root + path.sep)) file = null;
    if (file && fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    const headers = { 'Cache-Control': 'no-cache' };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    if (!file || !fs.existsSync(file)) {
      response.writeHead(404, headers);
      response.end('not found');
      return;
    }
    headers['Content-Type'] = TYPES[path.extname(file)] || 'application/octet-stream';
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const plain = args.includes('--plain');
  const [folder, port] = args.filter((a) => a !== '--plain');
  if (!folder || !fs.existsSync(folder)) {
    console.error('usage: node serve.mjs FOLDER [PORT] [--plain]');
    process.exit(2);
  }
  const { url } = await serve({ '/': folder }, { port: Number(port || 8080), isolated: !plain });
  console.log(`Brambleton Golf is served at ${url} (Ctrl+C stops it)`);
}
