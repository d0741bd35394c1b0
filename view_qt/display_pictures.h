// The display's pictures and label cells as the Qt programs hand them in.
#pragma once

namespace velantor {

/// Fills DisplayPictures (view/display_pictures.h) from the embedded pictures and with label
/// cells drawn in Qt's bold sans-serif face of 21 pixels; the first call does the work. Needs a
/// QGuiApplication; comes before CreateViewBuffer.
void InstallQtDisplayPictures();

} // namespace velantor
