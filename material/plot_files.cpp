// The SVG comes from the writer without a toolkit, the same bytes the page writes; the PNG and
// the GIF's frames from the Qt painter.
#include "plot_files.h"

#include "drawing_application.h"
#include "figure_painter.h"
#include "file_output.h"
#include "gif_writer.h"
#include "svg_file.h"

#include "view_qt/images.h"

#include <QBuffer>
#include <QString>

#include <memory>
#include <string_view>

namespace velantor::material {

namespace {

bool Write(const std::string& file, std::string_view data) {
    const std::optional<TWriteError> error = WriteFileAtomically(file, data);
    if (error)
        ReportFailure(error->Failure, "", error->Message());
    return !error;
}

} // namespace

bool SavePlot(const std::string& file, const TFigure& figure) {
    if (QString::fromStdString(file).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        return SaveSvg(file, figure);
    QByteArray data;
    QBuffer out(&data);
    out.open(QIODevice::WriteOnly);
    RenderFigure(figure).save(&out, "PNG");
    return Write(file, std::string_view(data.constData(), data.size()));
}

bool SaveAnimation(const std::string& file, const TFigureFrames& frames, int delayCs) {
    const std::unique_ptr<QGuiApplication> application = MakeDrawingApplication();
    TGifAnimation animation;
    for (size_t k = 0; k < frames.Count; ++k)
        animation.AddFrame(FromImage(RenderFigure(frames.Frame(k))));
    return Write(file, animation.Encode(delayCs));
}

} // namespace velantor::material
