// The worksheet's pages as an ODF text document that a teacher can edit, through Qt's rich text.
#pragma once

#include "worksheet_document.h"

#include <QByteArray>

namespace velantor::material {

/// The pages as an ODF text document (.odt), a page break before each page after the first.
/// Figures are stored as PNG pictures; the package's entries carry a fixed time stamp.
QByteArray OdtDocument(const std::vector<TSheetPage>& pages);

} // namespace velantor::material
