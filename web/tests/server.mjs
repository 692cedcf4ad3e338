// The static server (web/tools/serve.mjs) as the page tests, the benchmark
// and Lighthouse use it: gzip where the browser takes it and the type gains
// from it, an ETag that confirms an unchanged file without its body.
//   node --test web/tests/server.mjs
import assert from 'node:assert/strict';
import { mkdtemp, rm, utimes, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { gunzipSync } from 'node:zlib';
import { startServer } from '../tools/serve.mjs';

let folder;
const SCRIPT = `// a script\n${'console.log("soak");\n'.repeat(200)}`;
const PNG = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47]), Buffer.alloc(2000, 7)]);

function get(url, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = request(url, { method, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

before(async () => {
  folder = await mkdtemp(path.join(os.tmpdir(), 'soakmark-serve-'));
  await writeFile(path.join(folder, 'app.mjs'), SCRIPT);
  await writeFile(path.join(folder, 'icon.png'), PNG);
});
after(() => rm(folder, { recursive: true, force: true }));

describe('compression', () => {
  let server;
  before(async () => { server = await startServer({ root: folder, compress: true }); });
  after(() => server.close());

  const CASES = [
    // [what, file, Accept-Encoding, sent gzipped]
    ['a script to a browser that takes gzip', 'app.mjs', 'gzip, deflate, br', true],
    ['a script when any coding will do', 'app.mjs', '*', true],
    ['a script to a client without Accept-Encoding', 'app.mjs', undefined, false],
    ['a script when gzip is refused', 'app.mjs', 'gzip;q=0, br', false],
    ['a script when gzip is refused with a weight of 0.000', 'app.mjs', 'br, gzip; q=0.000', false],
    ['a picture, already compressed', 'icon.png', 'gzip', false],
  ];
  for (const [what, file, accept, gzipped] of CASES) {
    test(what, async () => {
      const response = await get(`${server.url}${file}`, { headers: accept === undefined ? {} : { 'Accept-Encoding': accept } });
      assert.equal(response.status, 200);
      const expected = file === 'app.mjs' ? Buffer.from(SCRIPT) : PNG;
      if (gzipped) {
        assert.equal(response.headers['content-encoding'], 'gzip');
        assert.equal(Number(response.headers['content-length']), response.body.length);
        assert.ok(response.body.length < expected.length / 4, `${response.body.length} bytes gzipped`);
        assert.deepEqual(gunzipSync(response.body), expected);
      } else {
        assert.equal(response.headers['content-encoding'], undefined);
        assert.deepEqual(response.body, expected);
      }
      if (file === 'app.mjs') assert.equal(response.headers.vary, 'Accept-Encoding');
    });
  }

  test('HEAD tells the gzipped length and sends no body', async () => {
    const head = await get(`${server.url}app.mjs`, { method: 'HEAD', headers: { 'Accept-Encoding': 'gzip' } });
    const full = await get(`${server.url}app.mjs`, { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(head.headers['content-encoding'], 'gzip');
    assert.equal(head.headers['content-length'], full.headers['content-length']);
    assert.equal(head.body.length, 0);
  });

  test('a file changed on disk is compressed again', async () => {
    const file = path.join(folder, 'changing.mjs');
    await writeFile(file, 'export const a = 1;\n'.repeat(50));
    const first = await get(`${server.url}changing.mjs`, { headers: { 'Accept-Encoding': 'gzip' } });
    await writeFile(file, 'export const b = 2;\n'.repeat(60));
    await utimes(file, new Date(), new Date(Date.now() + 5000));
    const second = await get(`${server.url}changing.mjs`, { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(gunzipSync(first.body).toString(), 'export const a = 1;\n'.repeat(50));
    assert.equal(gunzipSync(second.body).toString(), 'export const b = 2;\n'.repeat(60));
  });
});

describe('without compression', () => {
  test('nothing is gzipped, whatever the browser takes', async () => {
    const server = await startServer({ root: folder });
    try {
      const response = await get(`${server.url}app.mjs`, { headers: { 'Accept-Encoding': 'gzip' } });
      assert.equal(response.headers['content-encoding'], undefined);
      assert.deepEqual(response.body, Buffer.from(SCRIPT));
    } finally {
      await server.close();
    }
  });
});

describe('validation', () => {
  let server;
  before(async () => { server = await startServer({ root: folder, compress: true }); });
  after(() => server.close());

  test('an unchanged file is confirmed by its ETag without a body; a changed one is sent again', async () => {
    const file = path.join(folder, 'validated.mjs');
    await writeFile(file, 'export const v = 1;\n');
    const first = await get(`${server.url}validated.mjs`);
    assert.equal(first.headers['cache-control'], 'no-cache');
    const etag = first.headers.etag;
    assert.ok(etag, 'an ETag');
    for (const tag of [etag, `W/${etag}`, `"other", ${etag}`]) {
      const again = await get(`${server.url}validated.mjs`, { headers: { 'If-None-Match': tag } });
      assert.equal(again.status, 304, tag);
      assert.equal(again.body.length, 0);
    }
    await writeFile(file, 'export const v = 22;\n');
    await utimes(file, new Date(), new Date(Date.now() + 5000));
    const changed = await get(`${server.url}validated.mjs`, { headers: { 'If-None-Match': etag } });
    assert.equal(changed.status, 200);
    assert.equal(changed.body.toString(), 'export const v = 22;\n');
    assert.notEqual(changed.headers.etag, etag);
  });
});
