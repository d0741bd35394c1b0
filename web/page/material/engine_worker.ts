// One run of the material's module in a Web Worker: a velantor-cli command line in a folder of its
// own in memory. The page sends what to run; the worker answers with the progress lines as the
// runner writes them, the lines of the scan's pieces it shares, and at the end the exit code, the
// output and the files written.
import VelantorMaterial from "velantor-material";

/// What the page asks: the command line and the language, and either a share of the scan
/// (`first` of `workers`) or the lines of all its pieces, from which the outputs are written.
export interface RunRequest {
  wasm: WebAssembly.Module;
  args: string[];
  language: string;
  first?: number;
  workers?: number;
  lines?: string[];
}

export type RunMessage =
  | { type: "progress"; done: number; total: number }
  | { type: "scan"; count: number; workers: number }
  | { type: "piece"; index: number; line: string }
  | { type: "failed"; message: string }
  | { type: "done"; exitCode: number; stdout: Uint8Array; stderr: Uint8Array;
      files: { name: string; bytes: Uint8Array }[] };

const Folder = "/job";
const LinesFile = "/scan-lines";
const Post = (message: RunMessage, transfer: Transferable[] = []) =>
  (self as unknown as Worker).postMessage(message, transfer);

// The bytes a stream got, and each of its lines as it ends.
function Stream(onLine?: (line: string) => void) {
  const bytes: number[] = [];
  let lineStart = 0;
  return {
    bytes,
    put(byte: number | null) {
      if (byte === null)
        return;
      bytes.push(byte & 0xff);
      if (byte === 10 && onLine) {
        onLine(new TextDecoder().decode(new Uint8Array(bytes.slice(lineStart, bytes.length - 1))));
        lineStart = bytes.length;
      }
    },
  };
}

async function Run(request: RunRequest): Promise<void> {
  // The progress is the job's: the first run's until it shares out a scan (the page counts the
  // pieces then), and the last run's after the lines it was given.
  let reporting = request.lines === undefined && !request.first;
  const stdout = Stream();
  const stderr = Stream((line) => {
    const progress = /^progress (\d+) (\d+) /.exec(line);
    if (progress && reporting)
      Post({ type: "progress", done: Number(progress[1]), total: Number(progress[2]) });
  });
  let exitCode = 0;
  const module = await VelantorMaterial({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(request.wasm, imports).then(receive);
      return {};
    },
    preRun: [(m) => {
      m.ENV.LANG = `${request.language.replace("-", "_")}.UTF-8`;
      m.FS.init(null, stdout.put, stderr.put);
      m.FS.mkdir(Folder);
      m.FS.chdir(Folder);
    }],
    scanStarts(count: number) {
      const workers = Math.max(1, Math.min(request.workers ?? 1, count));
      reporting = false;
      Post({ type: "scan", count, workers });
      return workers;
    },
    pieceDone: (index: number, line: string) => Post({ type: "piece", index, line }),
    scanRead() {
      reporting = true;
    },
    onExit(code: number) {
      exitCode = code;
    },
  });
  if (request.lines !== undefined) {
    module.FS.writeFile(LinesFile, request.lines.map((line) => `${line}\n`).join(""));
    module.ccall("velantor_scan_lines", null, ["string"], [LinesFile]);
  } else if (request.first !== undefined) {
    module.ccall("velantor_scan_share", null, ["number"], [request.first]);
  }
  try {
    exitCode = module.callMain(request.args);
  } catch (error) {
    if (!(error instanceof Object && "status" in error))
      throw error;
    exitCode = (error as { status: number }).status;
  }
  module.FS.ignorePermissions = true; // the files are handed over whatever mode they were given
  const files = module.FS.readdir(Folder)
    .filter((name: string) => module.FS.isFile(module.FS.stat(`${Folder}/${name}`).mode))
    .map((name: string) => ({ name, bytes: module.FS.readFile(`${Folder}/${name}`) as Uint8Array }));
  const out = new Uint8Array(stdout.bytes);
  const err = new Uint8Array(stderr.bytes);
  Post({ type: "done", exitCode, stdout: out, stderr: err, files },
       [out.buffer, err.buffer, ...files.map((file: { bytes: Uint8Array }) => file.bytes.buffer)]);
}

self.onmessage = (event: MessageEvent<RunRequest>) => {
  Run(event.data).catch((error) => Post({ type: "failed", message: String(error) }));
};
