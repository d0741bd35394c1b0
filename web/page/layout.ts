// The window keeps its proportions and fills the browser's window as far as it can, centred.
const WindowWidth = 1017;
const WindowHeight = 713;

export function FitToWindow(form: HTMLElement): void {
  const fit = () => {
    const scale = Math.min(innerWidth / WindowWidth, innerHeight / WindowHeight);
    form.style.setProperty("--scale", String(scale));
    form.style.setProperty("--left", `${(innerWidth - WindowWidth * scale) / 2}px`);
    form.style.setProperty("--top", `${(innerHeight - WindowHeight * scale) / 2}px`);
  };
  addEventListener("resize", fit);
  fit();
}
