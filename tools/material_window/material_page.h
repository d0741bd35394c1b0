// One page of the material window: the settings of one runner command and what its result is.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace velantor::material_window {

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
    /// What the made picture shows, from the table that the runner wrote beside it, for a screen
    /// reader; empty where the page tells nothing of it.
    virtual QString TableSummary(const QString&) const { return {}; }

signals:
    void Changed(); ///< any setting of the page
};

} // namespace velantor::material_window
