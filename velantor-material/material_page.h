// One page of the material window: the settings of one runner command and what its result is.
#pragma once

#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace velantor::material_window {

/// Rough wall-clock seconds of work on this computer, for the notice before a long job: a single
/// run at speed 120 takes about a millisecond of one core, a smaller speed takes more steps, and
/// a scan shares its runs among the cores.
inline double ScanSeconds(qint64 runs, double speed) {
    constexpr double kRunSeconds = 1.2e-3;
    return static_cast<double>(runs) * kRunSeconds * 120.0 / std::max(1.0, speed) /
           std::max(1, QThread::idealThreadCount());
}

/// The same for bunch runs of steps steps in all, on cores processes at a time.
inline double BunchSeconds(qint64 steps, int cores = 1) {
    constexpr double kStepSeconds = 1.2e-5;
    return static_cast<double>(steps) * kStepSeconds / cores;
}

class TMaterialPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    /// The page's entry in the window's list: "Resonanzkurve".
    virtual QString Title() const = 0;
    /// The runner's arguments after its name, with the result written to output.
    virtual QStringList Arguments(const QString& output) const = 0;
    /// A file name for the result after its settings, with the ending of the format made first.
    virtual QString DefaultFileName() const = 0;
    /// The save dialog's name filters, the format made first: "PNG-Bild (*.png)".
    virtual QStringList SaveFilters() const = 0;
    /// What the preview shows, for a screen reader.
    virtual QString ResultDescription() const = 0;
    /// About how long the job takes, in seconds; 0 for the quick ones.
    virtual double Seconds() const { return 0; }
    /// What a teacher should know before the job runs, such as a step larger than its range;
    /// empty if nothing.
    virtual QString Notice() const { return {}; }
    /// What the made picture shows, from the table that the runner wrote beside it, for a screen
    /// reader; empty where the page tells nothing of it.
    virtual QString TableSummary(const QString&) const { return {}; }

signals:
    void Changed(); ///< any setting of the page
};

} // namespace velantor::material_window
