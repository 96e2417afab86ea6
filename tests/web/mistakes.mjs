// The typed mistakes of tests/mistakes/mistakes.txt: each line typed, and
// what it gets in order, answer lines and notes ({ note, text }, a note's
// lines joined by "\n", without "prolog_runtime: ").
import { readFileSync } from 'node:fs';
import path from 'node:path';

const file = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../mistakes/mistakes.txt');

export const NOTE_PREFIX = 'prolog_runtime: ';

export function mistakes() {
  const typed = [];
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    if (line.startsWith('?- ')) typed.push({ text: line.slice(3), pieces: [] });
    else if (line.startsWith('! ')) typed.at(-1).pieces.push({ note: true, text: line.slice(2) });
    else if (line.startsWith('| ')) typed.at(-1).pieces.at(-1).text += '\n' + line.slice(2);
    else typed.at(-1).pieces.push({ note: false, text: line });
  }
  return typed;
}
