// The material's module that emscripten builds from velantor-cli's sources.
declare module "velantor-material" {
  export interface MaterialModule {
    ENV: Record<string, string>;
    FS: any;
    callMain(args: string[]): number;
    ccall(name: string, returnType: string | null, argTypes: string[], args: unknown[]): any;
  }
  export default function VelantorMaterial(options: {
    instantiateWasm(imports: WebAssembly.Imports,
                    receive: (instance: WebAssembly.Instance) => void): object;
    preRun: ((module: MaterialModule) => void)[];
    scanStarts(count: number): number;
    pieceDone(index: number, line: string): void;
    scanRead(): void;
    onExit(code: number): void;
  }): Promise<MaterialModule>;
}
