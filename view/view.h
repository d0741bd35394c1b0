// The display: the decoded pictures, the off-screen ViewBuffer with its markers and polarity
// labels, the voltage trace, and the two widgets that show them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <cstdint>

#include "model/run_state.h"

namespace velantor {

// The pictures are decoded once and come as Format_RGB32.

/// The accelerator schematic, 1000 x 280 pixels.
QImage AcceleratorPicture();
/// The trace background, 999 x 110 pixels.
QImage TraceBackgroundPicture();
/// The information page, 837 x 850 pixels.
QImage InfoPagePicture();
/// The constants table, 363 x 207 pixels.
QImage ConstantsPicture();
/// Decodes a baseline or progressive JPEG with libjpeg; a null image if the data is not one.
QImage DecodeJpeg(const QByteArray& data);

/// The off-screen view, 1000 x 280 pixels, Format_RGB32.
extern QImage ViewBuffer;

/// Creates ViewBuffer at start-up and fills it with the schematic; also sets the trace area to its
/// background and frame. Comes before the display areas are first shown.
void CreateViewBuffer();
/// Copies the schematic into ViewBuffer.
void ResetViewBuffer();
/// Repaints the view area at once (it then shows the schematic); returns after painting.
void RefreshView();
/// Shows ViewBuffer in the view area until the area is next repainted. Copies only the part drawn
/// since the last blit, or all of it when the area was repainted in between.
void BlitView();
/// Selects the inverting pen for the markers (the inversion is the only pen, so nothing to do).
void SetNotXorPen();
/// Inverts the marker block in ViewBuffer: 2 x 2 from (px, py) for width 1, 4 x 4 from
/// (px - 1, py - 1) for width 3, clipped to the buffer; px, py in view pixels.
void DrawParticleMarker(int32_t px, int32_t py, int width);
/// Draws the ten polarity labels into ViewBuffer: sign > 0 puts red "+ " above the odd tubes and
/// blue "-- " above the even ones, sign < 0 the reverse, 0 draws nothing.
void ShowPolarity(int32_t sign);
/// Plots one yellow trace point at column tx, row 55 - round(0.04 * value); value in volts.
void PlotTracePoint(int32_t tx, double value);
/// Draws a white gap marker at column tx, rows 4 to 105.
void DrawGapMarker(int32_t tx);
/// Repaints the trace area at once (background and frame, no points); returns after painting.
void RestartSweep();
/// ResetViewBuffer, RefreshView, RestartSweep.
void ResetView();

/// ImageNull + PaintBox1: 1000 x 280. Shows the schematic on every repaint, and what BlitView put
/// on it until the next repaint.
class TViewArea : public QWidget {
public:
    explicit TViewArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// image_Spannung + PaintBox2 + Shape1: 1001 x 110 (the frame is one pixel wider than the trace).
/// Shows the background and the frame on every repaint, and the points and markers drawn since.
class TTraceArea : public QWidget {
public:
    explicit TTraceArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// Selects the offscreen platform when neither DISPLAY, WAYLAND_DISPLAY nor QT_QPA_PLATFORM is
/// set, so that a program drawing without a screen starts anywhere; call before the application
/// object is made.
void ChooseOffscreenWithoutDisplay();

/// The display operations draw onto these widgets; null: only ViewBuffer, nothing on screen.
void AttachDisplay(TViewArea* view, TTraceArea* trace);

/// Fills the display hooks of the table (ShowPolarity, SetNotXorPen, DrawParticleMarker, BlitView,
/// ResetViewBuffer, PlotTracePoint, DrawGapMarker, RestartSweep, ResetView) with the above.
void InstallDisplayHooks(TRunHooks& hooks);

/// What the view area shows right now, 1000 x 280: the schematic, and ViewBuffer where the last
/// blit has not been repainted since. ViewBuffer stands for that blit as it is now, so labels or
/// markers drawn after it already appear. QWidget::grab paints an area anew and so counts as a
/// repaint; read the areas with these two instead.
QImage ShownView();
/// What the trace area shows right now: background, frame, and the points and markers drawn
/// since its last repaint; 1001 x 110.
QImage ShownTrace();

} // namespace velantor
