// The display's pictures and label cells as the Qt programs hand them in.
#pragma once

namespace velantor {

/// Fills DisplayPictures (view/display_pictures.h) from the embedded pictures and with the label
/// cells of view/label_cells.h; the first call does the work. Comes before CreateViewBuffer.
void InstallQtDisplayPictures();

} // namespace velantor
