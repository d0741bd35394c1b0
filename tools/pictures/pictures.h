// The pictures of the window, drawn from their pixel layouts, and the application icon.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace velantor::pictures {

inline const QString SansFamily = QStringLiteral("Liberation Sans");
inline const QString SerifFamily = QStringLiteral("Liberation Serif");

/// A face at a pixel size with grey-scale antialiasing and vertical hinting only, so that the
/// glyphs come out the same whatever the desktop's font settings say.
QFont Face(const QString& family, int pixelSize, bool bold = false, bool italic = false);

/// False (with a message on stderr) when a family would fall back to another face.
bool FacesAvailable();

QImage DrawAccelerator(); // 1000 x 280, lossless
/// The accelerator picture onto any painter, in its pixels from (0, 0) to (1000, 280): as
/// vectors on a PDF.
void PaintAccelerator(QPainter& p);
QImage DrawTraceBackground(); // 999 x 110, stored as JPEG
QImage DrawInfoPage();        // 837 x 850, stored as JPEG
QStringList InfoPageLines();  // the info page's lines of text as set, formulas as U+FFFC
QImage DrawConstantsTable();  // 363 x 207, lossless

QByteArray IconSvg();
QImage DrawIcon(int size); // square, with alpha

} // namespace velantor::pictures
