// The page's worker (web/worker.js) in a node worker thread, as a browser
// runs it: its globals given by node's (postMessage, onmessage), and the
// module's glue and session loaded first, as importScripts would.
//   new Worker('worker_thread.cjs', { workerData: { moduleDir } })
const { parentPort, workerData } = require('node:worker_threads');
const { readFileSync } = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const from = (name) => path.join(workerData.moduleDir, name);
globalThis.createPrologModule = require(from('prolog.js'));
globalThis.openPrologSession = require(from('prolog_session.js')).openPrologSession;
globalThis.postMessage = (message, transfer) => parentPort.postMessage(message, transfer);
parentPort.on('message', (data) => globalThis.onmessage({ data }));
vm.runInThisContext(readFileSync(from('worker.js'), 'utf8'), { filename: from('worker.js') });
