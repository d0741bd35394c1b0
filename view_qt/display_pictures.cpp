// The display's pictures from the resources, and the polarity label cells from their table.
#include "view_qt/display_pictures.h"

#include "view/display_pictures.h"
#include "view/label_cells.h"
#include "view_qt/images.h"
#include "view_qt/pictures.h"

namespace velantor {

void InstallQtDisplayPictures() {
    static const bool installed = [] {
        DisplayPictures = {FromImage(AcceleratorPicture()), FromImage(TraceBackgroundPicture()),
                           LabelCellPixels(PlusCellRows), LabelCellPixels(MinusCellRows)};
        return true;
    }();
    (void)installed;
}

} // namespace velantor
