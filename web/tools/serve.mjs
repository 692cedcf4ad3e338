// A static file server for the site and the page tests, with no dependencies.
//   node web/tools/serve.mjs FOLDER [--port 8080] [--host 127.0.0.1] [--gzip]
//                            [--header 'Name: value']...
// Serves FOLDER only: no listing, no path outside it, every answer
// "Cache-Control: no-cache" so that a rebuilt file is always fetched again,
// with an ETag, so that an unchanged one is confirmed without its body (as
// a browser does with a file it preloaded).
// With --gzip, what compresses (text, the WebAssembly) is sent gzipped at
// level 9 to a browser that accepts it, as a production host would; each file
// is compressed once and kept while it is unchanged.
import { createServer } from 'node:http';
import { createReadStream } from 'node:fs';
import { readFile, realpath, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { gzip } from 'node:zlib';

export const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.xml': 'application/xml',
};

// Types already compressed in their own format gain nothing from gzip.
const INCOMPRESSIBLE = new Set(['.png', '.woff2', '.ico']);

const gzipped = new Map();  // file -> { mtimeMs, size, bytes }
async function gzippedFile(file, info) {
  const kept = gzipped.get(file);
  if (kept && kept.mtimeMs === info.mtimeMs && kept.size === info.size) return kept.bytes;
  const bytes = await promisify(gzip)(await readFile(file), { level: 9 });
  gzipped.set(file, { mtimeMs: info.mtimeMs, size: info.size, bytes });
  return bytes;
}

// Whether the request's Accept-Encoding takes gzip (by name or "*", with a
// weight above zero).
function acceptsGzip(request) {
  return (request.headers['accept-encoding'] ?? '').split(',').some((part) => {
    const [coding, ...parameters] = part.toLowerCase().split(';').map((p) => p.trim());
    if (coding !== 'gzip' && coding !== '*') return false;
    const weight = parameters.find((p) => p.startsWith('q='));
    return weight === undefined || Number(weight.slice(2)) > 0;
  });
}

// Resolves a request path to a file inside root, or null. The path is
// decoded once, must be absolute, and may not name anything outside root, not
// even through a symbolic link.
async function resolveFile(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (!decoded.startsWith('/') || decoded.includes('\0') || decoded.includes('\\')) return null;
  let candidate = path.resolve(root, '.' + path.posix.normalize(decoded));
  if (candidate !== root && !candidate.startsWith(root + path.sep)) return null;
  try {
    let info = await stat(candidate);
    if (info.isDirectory()) {
      candidate = path.join(candidate, 'index.html');
      info = await stat(candidate);
    }
    if (!info.isFile()) return null;
    const real = await realpath(candidate);
    if (!real.startsWith(root + path.sep)) return null;
    return { file: real, size: info.size, info };
  } catch {
    return null;
  }
}

/**
 * Starts serving root. Resolves to { server, port, url, close() }.
 * port 0 takes a free port. headers are added to every answer; delays holds
 * the milliseconds to wait before answering for a file, by its name.
 */
export async function startServer({ root, port = 0, host = '127.0.0.1', headers = {}, compress = false, delays = {} }) {
  const base = await realpath(path.resolve(root));
  const server = createServer(async (request, response) => {
    // A file served late, as over a slow network: delays maps a file's name
    // to the milliseconds to wait before answering.
    const late = delays[path.basename(new URL(request.url, 'http://localhost').pathname)];
    if (late) await new Promise((resolve) => { setTimeout(resolve, late); });
    const common = { 'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff', ...headers };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { ...common, Allow: 'GET, HEAD' }).end();
      return;
    }
    const urlPath = new URL(request.url, 'http://localhost').pathname;
    const found = await resolveFile(base, urlPath);
    if (!found) {
      response.writeHead(404, { ...common, 'Content-Type': 'text/plain; charset=utf-8' });
      response.end('Not found\n');
      return;
    }
    const etag = `"${found.info.size.toString(16)}-${Math.floor(found.info.mtimeMs).toString(16)}"`;
    common.ETag = etag;
    const wanted = request.headers['if-none-match'];
    if (wanted && wanted.split(',').some((tag) => tag.trim().replace(/^W\//, '') === etag)) {
      response.writeHead(304, common).end();
      return;
    }
    const extension = path.extname(found.file).toLowerCase();
    const type = MIME_TYPES[extension] ?? 'application/octet-stream';
    if (compress && !INCOMPRESSIBLE.has(extension)) {
      common.Vary = 'Accept-Encoding';
      if (acceptsGzip(request)) {
        let bytes;
        try {
          bytes = await gzippedFile(found.file, found.info);
        } catch {
          response.writeHead(404, { ...common, 'Content-Type': 'text/plain; charset=utf-8' });
          response.end('Not found\n');
          return;
        }
        response.writeHead(200, { ...common, 'Content-Type': type, 'Content-Encoding': 'gzip', 'Content-Length': bytes.length });
        response.end(request.method === 'HEAD' ? undefined : bytes);
        return;
      }
    }
    response.writeHead(200, { ...common, 'Content-Type': type, 'Content-Length': found.size });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(found.file).on('error', () => response.destroy()).pipe(response);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const actual = server.address().port;
  return {
    server,
    port: actual,
    url: `http://${host}:${actual}/`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}

function parseArguments(argv) {
  const options = { root: null, port: 8080, host: '127.0.0.1', headers: {}, compress: false };
  for (let i = 0; i < argv.length; i++) {
    const argument = argv[i];
    if (argument === '--port') options.port = Number(argv[++i]);
    else if (argument === '--host') options.host = argv[++i];
    else if (argument === '--gzip') options.compress = true;
    else if (argument === '--header') {
      const header = argv[++i] ?? '';
      const colon = header.indexOf(':');
      if (colon < 1) throw new Error(`--header wants 'Name: value', not '${header}'`);
      options.headers[header.slice(0, colon).trim()] = header.slice(colon + 1).trim();
    } else if (!argument.startsWith('--') && options.root === null) options.root = argument;
    else throw new Error(`Unknown argument: ${argument}`);
  }
  if (options.root === null) throw new Error('Usage: serve.mjs FOLDER [--port N] [--host H] [--gzip] [--header "Name: value"]...');
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    throw new Error('--port wants a number from 0 to 65535');
  }
  return options;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  try {
    const options = parseArguments(process.argv.slice(2));
    const { url, close } = await startServer(options);
    const shown = options.host === '127.0.0.1' ? url.replace('127.0.0.1', 'localhost') : url;
    console.log(`Serving ${path.resolve(options.root)} at ${shown} (Ctrl+C stops)`);
    for (const signal of ['SIGINT', 'SIGTERM']) {
      process.on(signal, () => close().then(() => process.exit(0)));
    }
  } catch (error) {
    console.error(error.message);
    process.exit(2);
  }
}
