// The module that emscripten builds from the model and the C++ shell; it runs in the worker.
declare module "velantor-page" {
  export interface VelantorModule {
    HEAPU8: Uint8Array;
    HEAP32: Int32Array;
    HEAPU32: Uint32Array;
    ccall(name: string, returnType: string | null, argTypes: string[], args: unknown[],
          options?: { async: boolean }): any;
  }
  export default function VelantorPage(options: {
    wasmBinary: ArrayBuffer;
    page: unknown;
  }): Promise<VelantorModule>;
}
