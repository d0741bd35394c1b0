// A figure's SVG, as the material's wasm module writes it (the runner's bytes), drawn onto a
// canvas: the page's preview and its PNG are this drawing of the same SVG, so that no plot is
// laid out twice.

/** Draws the SVG document `svg` onto the whole canvas of `ctx` on white, scaled to it. Rejects
 *  when the browser cannot read the SVG. */
export async function DrawFigure(ctx: CanvasRenderingContext2D, svg: string): Promise<void> {
  const url = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const { width, height } = ctx.canvas;
    ctx.fillStyle = "#ffffff";
    ctx.fillRect(0, 0, width, height);
    ctx.drawImage(image, 0, 0, width, height);
  } finally {
    URL.revokeObjectURL(url);
  }
}
