// One page of the material window: the widgets of a page of the shared records, and what its
// result is, from the shared rules for the values they hold.
#pragma once

#include "material_pages/pages.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace velantor::material_window {

class TMaterialPage : public QWidget {
    Q_OBJECT
public:
    explicit TMaterialPage(material_pages::TPageKind kind, QWidget* parent = nullptr);

    /// The page's entry in the window's list: "Resonanzkurve".
    QString Title() const;
    /// The runner's arguments after its name, with the result written to output.
    QStringList Arguments(const QString& output) const;
    /// A file name for the result after its settings, with the ending of the format made first.
    QString DefaultFileName() const;
    /// The save dialog's name filters, the format made first: "PNG-Bild (*.png)".
    QStringList SaveFilters() const;
    /// About how long the job takes on this computer, in seconds; 0 for the quick ones.
    double Seconds() const;
    /// What a teacher should know before the job runs; empty if nothing.
    QString Notice() const;
    /// The first field that is on and out of its range, with the range; empty if none.
    QString WrongValue() const;
    /// What the made picture shows, from the table that the runner wrote beside it, for a screen
    /// reader; empty where the page tells nothing of it.
    QString TableSummary(const QString& table) const;
    /// What the made result shows, for a screen reader: the description and what the table tells.
    QString MadeDescription(const QString& table) const;

signals:
    void Changed(); ///< any setting of the page

private:
    material_pages::TValues Values() const;
    void FieldChanged(const std::string& name);
    /// Gives each field the state the rules give it for the values now.
    void ShowStates();

    const material_pages::TPage& Page;
    std::vector<QWidget*> Fields; ///< one per field of the page, in its order
};

/// The locale's decimal separator, which the shared texts are written with.
char DecimalSeparator();

} // namespace velantor::material_window
