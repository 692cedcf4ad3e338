// Takes the comments and the layout out of the site's scripts and style
// sheet, in place, for the bytes a visitor fetches. The code itself is left
// as written but for the names of local variables: functions, classes and
// what a module exports keep theirs, so an error's stack still names what
// the source names.
//   node web/tools/minify.mjs FILE...      (.mjs: a module, .js: a script, .css, .webmanifest, .svg)
import { readFile, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const { minify } = require('terser');

// A style sheet without its comments and layout: no space where CSS needs
// none (around braces, semicolons, commas and child combinators, after a
// colon or an opening parenthesis), nor the last semicolon of a block.
// Strings are kept whole; a space between two words or values, and around
// calc()'s operators, stays one space.
const NO_SPACE_AFTER = '{};,:>(';
const NO_SPACE_BEFORE = '{};,>)!';
export function minifyCss(source) {
  let out = '';
  for (let i = 0; i < source.length;) {
    const c = source[i];
    if (c === '"' || c === "'") {
      let j = i + 1;
      while (j < source.length && source[j] !== c) j += source[j] === '\\' ? 2 : 1;
      out += source.slice(i, j + 1);
      i = j + 1;
    } else if (source.startsWith('/*', i)) {
      const end = source.indexOf('*/', i + 2);
      if (end < 0) throw new Error('a comment without its end');
      i = end + 2;
    } else if (/\s/.test(c)) {
      let j = i;
      while (j < source.length && /\s/.test(source[j])) j++;
      const [before, after] = [out.at(-1), source[j]];
      if (before && after && !NO_SPACE_AFTER.includes(before) && !NO_SPACE_BEFORE.includes(after)) out += ' ';
      i = j;
    } else {
      // A block's last semicolon goes as the block closes (no space stands
      // between them, and a string ends with its quote).
      if (c === '}' && out.endsWith(';')) out = out.slice(0, -1);
      out += c;
      i++;
    }
  }
  return `${out}\n`;
}

// A drawing without its comments and layout: no space between one tag and
// the next, one space wherever there were several. For drawings without
// text (the icon), whose spaces between tags mean nothing.
export function minifySvg(source) {
  if (/<text[\s>]/.test(source)) throw new Error('a drawing with text keeps its spaces: not minified');
  const out = source.replace(/<!--[\s\S]*?-->/g, '').replace(/>\s+</g, '><').replace(/\s+/g, ' ')
    .replace(/\s*\/>/g, '/>').trim();
  if (out.includes('<!--')) throw new Error('a comment without its end');
  return `${out}\n`;
}

export async function minifyScript(source, { module }) {
  const result = await minify(source, {
    module, compress: false, mangle: { keep_fnames: true, keep_classnames: true }, format: { comments: false },
  });
  return `${result.code}\n`;
}

async function main(files) {
  if (files.length === 0) throw new Error('usage: minify.mjs FILE...');
  for (const file of files) {
    const source = await readFile(file, 'utf8');
    const extension = path.extname(file);
    let out;
    if (extension === '.css') out = minifyCss(source);
    else if (extension === '.mjs' || extension === '.js') out = await minifyScript(source, { module: extension === '.mjs' });
    else if (extension === '.webmanifest') out = `${JSON.stringify(JSON.parse(source))}\n`;
    else if (extension === '.svg') out = minifySvg(source);
    else throw new Error(`${file}: not a script, a style sheet, a manifest or a drawing`);
    await writeFile(file, out);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).catch((error) => {
    console.error(error.message);
    process.exit(1);
  });
}
