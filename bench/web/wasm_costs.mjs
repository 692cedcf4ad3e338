// What each part of the web edition's WebAssembly costs: the size of every
// function's code, named from the symbol map the web build writes beside the
// module, grouped by where the code comes from, and the data. A count, not a
// timing: run it before and after a change to see what moved.
//
//   node bench/web/wasm_costs.mjs [--top N] [MODULE.wasm]
//     (default build/web/core/web/soakmark.wasm, after bash scripts/build.sh web)
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

// Where a function comes from, by its demangled name; the first match counts.
const GROUPS = [
  ['Boost.Multiprecision (the portable extended type, big integers)', /boost::multiprecision|cpp_bin_float|cpp_int/],
  ['embind (the bindings\' conversions)', /emscripten::|_embind|embind_|_emval|EmscriptenBindingInitializer/],
  ['the program (calc, chart, session, bindings)', /soakmark::/],
  ['C++ exceptions and run-time type information', /__cxa|__cxxabiv1|_Unwind|__gxx_personality|typeinfo|std::exception|std::bad_|std::logic_error|std::runtime_error|std::out_of_range|std::length_error|std::invalid_argument|std::overflow_error|std::range_error/],
  ['the C++ library\'s locale and streams', /std::__2::(locale|basic_ios|basic_[io]?stream|basic_streambuf|basic_stringbuf|ctype|num_put|num_get|numpunct|codecvt|money|time_|collate|messages|ios_base)/],
  ['the C++ library, other', /std::__2::/],
  ['printf and number scanning', /^(printf_core|vfprintf|vsnprintf|snprintf|fmt_fp|pop_arg|__floatscan|__intscan|strto|vsscanf|sscanf)/],
  ['memory allocation', /malloc|free|emmalloc|sbrk|memalign|claim_more_memory/],
  ['the C library and compiler run-time', /^[A-Za-z_][\w.$]*$/],
];

function leb(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if (byte < 0x80) return [value, at];
  }
}

// The module's sections and the size of each function's body, by function index.
function readModule(bytes) {
  if (bytes.readUInt32LE(0) !== 0x6d736100) throw new Error('not a WebAssembly module');
  const sections = [];
  const bodies = [];
  let imported = 0;
  let at = 8;
  while (at < bytes.length) {
    const id = bytes[at++];
    let size;
    [size, at] = leb(bytes, at);
    const end = at + size;
    sections.push({ id, size, bytes: bytes.subarray(at, end) });
    if (id === 2) {  // imports: functions among them come first in the index space
      let [count, p] = leb(bytes, at);
      for (; count > 0; count--) {
        let length;
        [length, p] = leb(bytes, p);
        p += length;
        [length, p] = leb(bytes, p);
        p += length;
        const kind = bytes[p++];
        if (kind === 0) {
          [, p] = leb(bytes, p);
          imported++;
        } else if (kind === 1) {
          p++;
          let flags;
          [flags, p] = leb(bytes, p);
          [, p] = leb(bytes, p);
          if (flags & 1) [, p] = leb(bytes, p);
        } else if (kind === 2) {
          let flags;
          [flags, p] = leb(bytes, p);
          [, p] = leb(bytes, p);
          if (flags & 1) [, p] = leb(bytes, p);
        } else if (kind === 3) {
          p += 2;
        } else if (kind === 4) {
          p++;
          [, p] = leb(bytes, p);
        }
      }
    } else if (id === 10) {  // code
      let [count, p] = leb(bytes, at);
      for (let i = 0; i < count; i++) {
        const [length, q] = leb(bytes, p);
        bodies.push({ index: imported + i, bytes: bytes.subarray(p, q + length) });
        p = q + length;
      }
    }
    at = end;
  }
  return { sections, bodies };
}

const SECTION_NAMES = { 0: 'custom', 1: 'type', 2: 'import', 3: 'function', 4: 'table', 5: 'memory', 6: 'global',
  7: 'export', 8: 'start', 9: 'element', 10: 'code', 11: 'data', 12: 'data count', 13: 'tag' };

function main(argv) {
  let top = 25;
  let file = path.join(root, 'build/web/core/web/soakmark.wasm');
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--top') top = Number(argv[++i]);
    else file = path.resolve(argv[i]);
  }
  const bytes = readFileSync(file);
  const symbols = new Map(readFileSync(file.replace(/\.wasm$/, '.js.symbols'), 'utf8').split('\n').filter(Boolean)
    .map((line) => {
      const colon = line.indexOf(':');
      return [Number(line.slice(0, colon)), line.slice(colon + 1)];
    }));
  const { sections, bodies } = readModule(bytes);
  const mangled = bodies.map((b) => symbols.get(b.index) ?? `function ${b.index}`);
  // The symbol map escapes some characters as \XX (hex).
  const unescape = (name) => name.replace(/\\([0-9a-f]{2})/gi, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
  const demangled = execFileSync('c++filt', { input: mangled.map(unescape).join('\n'), maxBuffer: 64 << 20 }).toString().split('\n');
  const functions = bodies.map((b, i) => ({ name: demangled[i], bytes: b.bytes }));

  console.log(`${path.relative(root, file)}: ${bytes.length.toLocaleString('en')} bytes, `
    + `${gzipSync(bytes, { level: 9 }).length.toLocaleString('en')} gzipped`);
  console.log('Sections (bytes):', sections.map((s) => `${SECTION_NAMES[s.id] ?? s.id} ${s.size}`).join(', '));
  const code = functions.reduce((sum, f) => sum + f.bytes.length, 0);
  const groups = new Map(GROUPS.map(([name]) => [name, []]));
  groups.set('other', []);
  for (const f of functions) {
    const group = GROUPS.find(([, pattern]) => pattern.test(f.name))?.[0] ?? 'other';
    groups.get(group).push(f);
  }
  console.log(`Code by origin (${functions.length} functions, ${code.toLocaleString('en')} bytes; `
    + 'gzipped alone, each group is an estimate of its share):');
  for (const [name, list] of [...groups].sort((a, b) => sum(b[1]) - sum(a[1]))) {
    if (list.length === 0) continue;
    const gzipped = gzipSync(Buffer.concat(list.map((f) => f.bytes)), { level: 9 }).length;
    console.log(`  ${sum(list).toString().padStart(7)} bytes ${(100 * sum(list) / code).toFixed(1).padStart(5)} %`
      + ` ${gzipped.toString().padStart(6)} gzipped  ${name} (${list.length})`);
  }
  console.log(`The ${top} largest functions:`);
  for (const f of [...functions].sort((a, b) => b.bytes.length - a.bytes.length).slice(0, top)) {
    console.log(`  ${f.bytes.length.toString().padStart(6)}  ${f.name.length > 150 ? `${f.name.slice(0, 150)}…` : f.name}`);
  }
}

function sum(list) {
  return list.reduce((total, f) => total + f.bytes.length, 0);
}

main(process.argv.slice(2));
