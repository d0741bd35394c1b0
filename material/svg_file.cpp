// The SVG file: the writer's bytes through the one atomic file writer.
#include "svg_file.h"

#include "figure_svg.h"
#include "file_output.h"

namespace velantor::material {

bool SaveSvg(const std::string& file, const TFigure& figure) {
    const std::optional<TWriteError> error = WriteFileAtomically(file, FigureSvg(figure));
    if (error)
        ReportFailure(error->Failure, "", error->Message());
    return !error;
}

} // namespace velantor::material
