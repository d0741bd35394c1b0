// The runner's reasons in the shared words, for its jobs and for the window's own saving alike.
#include "failure_text.h"

#include "material/failure.h"
#include "material_page.h"
#include "material_pages/job_texts.h"

namespace velantor::material_window {

std::optional<TFailure> ParseErrorLine(const QByteArray& line) {
    const std::optional<material_pages::TFailureReason> reason =
        material_pages::ParseErrorLine(line.toStdString());
    if (!reason)
        return std::nullopt;
    return TFailure{QString::fromStdString(reason->Code), QString::fromStdString(reason->Detail)};
}

TFailure FailureOf(material::TFailure failure) {
    return {QString::fromUtf8(material::FailureCode(failure)), {}};
}

TFailure FailureOfErrno(int error) {
    return FailureOf(material::FailureOfErrno(error));
}

QString FailureText(const TFailure& failure) {
    return QString::fromStdString(material_pages::FailureText(
        {failure.Code.toStdString(), failure.Detail.toStdString()}, DecimalSeparator()));
}

} // namespace velantor::material_window
