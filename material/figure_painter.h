// The figures drawn with Qt: onto any painter (a worksheet's page, as vectors) or into an image,
// as the PNG and the animations' frames are made.
#pragma once

#include "figure.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace velantor::material {

QColor Colour(TColour colour);
/// The figures' font at a pixel size, so that the same input gives the same bytes.
QFont Font(int pixels, bool bold = false);

/// The figure in its canvas's coordinates of the painter; texts need a QGuiApplication.
void PaintFigure(QPainter& painter, const TFigure& figure);
/// The figure scaled from its canvas into `area`, with antialiasing and nothing outside the area;
/// the painter is restored.
void DrawFigure(QPainter& painter, const QRectF& area, const TFigure& figure);
/// The figure at its own size, for a PNG or an animation's frame.
QImage RenderFigure(const TFigure& figure);

} // namespace velantor::material
