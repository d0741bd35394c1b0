// The classroom material inside the page: velantor-cli's command lines run by the material's
// module in Web Workers, made from the page's own bytes (the worker's script and the module are
// inlined in velantor.html), so that the page needs no server. A scan's pieces are shared out over
// one worker per core as the runner shares them over its processes; one more run then writes the
// outputs from all the pieces' lines, so the table is the same whatever the number of workers.
import type { RunMessage, RunRequest } from "./engine_worker";

export interface JobFile { name: string; bytes: Uint8Array; }
export interface JobResult { exitCode: number; stdout: string; stderr: string; files: JobFile[]; }
export interface JobOptions {
  workers?: number;                                // default navigator.hardwareConcurrency
  onProgress?: (done: number, total: number) => void;
  signal?: AbortSignal;                            // abort: every worker ends at once, the promise rejects with an AbortError
}

type Done = Extract<RunMessage, { type: "done" }>;

interface Parts { script: string; wasm: WebAssembly.Module; } // the script's URL, the module
let parts: Promise<Parts> | null = null;

function Decoded(base64: string): ArrayBuffer {
  const text = atob(base64.trim());
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i)
    bytes[i] = text.charCodeAt(i);
  return bytes.buffer;
}

// Read and compiled once, at the first job: the page's start does not pay for the material, and
// each worker only instantiates the module. The worker's script becomes a Blob URL, which a page
// opened from a file may start workers from.
async function Parts(): Promise<Parts> {
  const script = document.getElementById("velantor-material-worker");
  const wasm = document.getElementById("velantor-material-wasm");
  const [text, bytes] = script && wasm
    ? [script.textContent!, Decoded(wasm.textContent!)]
    : await Promise.all([
      fetch("velantor-material-worker.js").then((response) => response.text()),
      fetch("velantor-material.wasm").then((response) => response.arrayBuffer())]);
  return { script: URL.createObjectURL(new Blob([text], { type: "text/javascript" })),
           wasm: await WebAssembly.compile(bytes) };
}

const Cancelled = () => new DOMException("Der Auftrag wurde abgebrochen.", "AbortError");

/** Runs one velantor-cli command line (the arguments without the program's name, exactly as the
 *  material window passes them to velantor-cli) inside the page; output paths are plain file
 *  names, returned in `files`. stdout/stderr as the runner prints them. */
export function runJob(args: string[], options: JobOptions = {}): Promise<JobResult> {
  const { signal, onProgress } = options;
  const workers = Math.max(1, Math.floor(options.workers ?? navigator.hardwareConcurrency ?? 1));
  // The runner's numbers in the browser's language, as the simulation shows them.
  const language = navigator.language || "C";
  return new Promise((resolve, reject) => {
    if (signal?.aborted)
      return reject(Cancelled());
    const running = new Set<Worker>();
    let ended = false;
    const End = () => {
      ended = true;
      for (const worker of running)
        worker.terminate();
      running.clear();
      signal?.removeEventListener("abort", Aborted);
    };
    const Fail = (error: unknown) => {
      if (!ended) {
        End();
        reject(error);
      }
    };
    const Aborted = () => Fail(Cancelled());
    signal?.addEventListener("abort", Aborted);
    parts ??= Parts();

    // The scan, once the first run has reached it: its pieces' lines and the shares still out.
    let lines: string[] = [];
    let count = 0;
    let arrived = 0;
    let sharesOut = 0;

    const Start = async (request: Omit<RunRequest, "wasm" | "args" | "language">,
                         onDone: (message: Done) => void) => {
      const { script, wasm } = await parts!;
      if (ended)
        return;
      const worker = new Worker(script);
      running.add(worker);
      worker.onerror = (event) => Fail(new Error(event.message || "the material's worker failed"));
      worker.onmessage = (event: MessageEvent<RunMessage>) => {
        if (ended)
          return;
        const message = event.data;
        if (message.type === "progress") {
          onProgress?.(message.done, message.total);
        } else if (message.type === "scan") {
          // The first run shares the scan out; the others only run their shares of it.
          if (request.first !== 0 || sharesOut > 0)
            return;
          count = message.count;
          lines = new Array(count);
          sharesOut = message.workers;
          onProgress?.(0, count);
          for (let first = 1; first < message.workers; ++first)
            Start({ first, workers: message.workers }, ShareDone).catch(Fail);
        } else if (message.type === "piece") {
          lines[message.index] = message.line;
          ++arrived;
          onProgress?.(arrived, count);
        } else if (message.type === "failed") {
          Fail(new Error(message.message));
        } else {
          worker.terminate();
          running.delete(worker);
          onDone(message);
        }
      };
      worker.postMessage({ ...request, wasm, args, language } satisfies RunRequest);
    };

    const Finished = (message: Done) => {
      End();
      const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes);
      resolve({ exitCode: message.exitCode, stdout: text(message.stdout),
                stderr: text(message.stderr), files: message.files });
    };
    // A share ends its program once its pieces are done; after the last share the outputs are
    // written from all the lines.
    const ShareDone = (message: Done) => {
      if (message.exitCode !== 0)
        return Fail(new Error(`a worker of the scan ended with status ${message.exitCode}`));
      if (--sharesOut > 0)
        return;
      if (arrived !== count)
        return Fail(new Error(`the scan's workers gave ${arrived} of its ${count} runs`));
      Start({ lines }, Finished).catch(Fail);
    };
    // Without a scan, the first run is the job's.
    Start({ first: 0, workers }, (message) => (sharesOut > 0 ? ShareDone(message) : Finished(message)))
      .catch(Fail);
  });
}
