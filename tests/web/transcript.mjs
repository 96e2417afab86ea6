// The transcript cases of tests/transcripts/cases as that folder's reader
// reads them: the web build's target transcript_cases_json (built by
// scripts/web.sh) has tests/transcripts' transcript_export write them to
// build-web/transcripts.json (or where TRANSCRIPTS_JSON says).
// Each script is { steps: [{ before, input }], after, exitCode }: `before`
// and `after` the expected bytes as a latin1 string (one char per byte),
// `input` a Uint8Array, or null for the end of the input.
import { readFileSync } from 'node:fs';
import path from 'node:path';

const exported = process.env.TRANSCRIPTS_JSON ??
  path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build-web/transcripts.json');

let cases;

// The scripts by case name, sorted by name.
export function transcripts() {
  if (!cases) {
    const read = JSON.parse(readFileSync(exported, 'latin1'));
    cases = new Map(Object.keys(read).sort().map((name) => {
      const { steps, after, exitCode } = read[name];
      return [name, {
        steps: steps.map(({ before, input }) => ({
          before,
          input: input === null ? null : Uint8Array.from(Buffer.from(input, 'latin1')),
        })),
        after,
        exitCode,
      }];
    }));
  }
  return cases;
}

export function expectedOutput(script) {
  return script.steps.map((step) => step.before).join('') + script.after;
}
