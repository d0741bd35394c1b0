// The texts of an SVG file, for the tests that check what a plot says; shared by the library's
// and the runner's tests.
#pragma once

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

namespace velantor::test {

/// The texts of the SVG at path, each trimmed; empty when it is not well-formed.
inline QStringList SvgTexts(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(file.readAll());
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
            texts << xml.text().toString().trimmed();
    return xml.hasError() ? QStringList() : texts;
}

} // namespace velantor::test
