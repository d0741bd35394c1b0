// The module that emscripten builds from the material window's shared pages (web/material).
declare module "velantor-material-forms" {
  export interface MaterialFormsModule {
    ccall(name: string, returnType: string | null, argTypes: string[], args: unknown[]): any;
  }
  export default function VelantorMaterialForms(): Promise<MaterialFormsModule>;
}
