// The console the peers' pages share, behaving as the project's page does:
// a line, Enter runs the query in it, each answer appended to the log
// (#output) as a line, a prompt "?- " after each query, the link's queries
// (?q=..., repeated) run on opening, and Stop where the system can end a
// running query. A page gives openConsole the system's
// run(query, write) -> Promise and, if it has one, stop().
'use strict';

// The built-in program of the project's page, in standard Prolog.
const programText = fetch('family.pl').then((response) => response.text());

function openConsole({ run, stop }) {
  const output = document.getElementById('output');
  const line = document.getElementById('line');
  const stopButton = document.getElementById('stop');
  const write = (text) => output.appendChild(document.createTextNode(text));
  const queued = new URLSearchParams(location.search).getAll('q');
  let running = false;

  async function answer(query) {
    running = true;
    stopButton.disabled = !stop;
    write(`${query}\n`);
    try {
      await run(query, write);
    } catch (error) {
      write(`${error.message ?? error}\n`);
    }
    running = false;
    stopButton.disabled = true;
    write('?- ');
    if (queued.length > 0) answer(queued.shift());
  }

  line.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || running) return;
    const query = line.value;
    line.value = '';
    answer(query);
  });
  stopButton.addEventListener('click', () => stop?.());
  line.readOnly = false;
  write('?- ');
  if (queued.length > 0) answer(queued.shift());
}
