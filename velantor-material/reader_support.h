// What a screen reader needs beyond Qt's own: a message line that it speaks at each new message,
// and choices whose current entry it says.
#pragma once

#include <QLabel>
#include <QList>
#include <QStringList>

class QComboBox;
class QFormLayout;

namespace velantor::material_window {

class TLiveMessage : public QLabel {
public:
    explicit TLiveMessage(QWidget* parent = nullptr);

    /// Shows the text and has readers announce it; an empty text clears the line silently.
    void Say(const QString& text);
};

/// A reader says a choice by its label only, not its entry (Qt gives it no selected child): the
/// label of its row is named with the current entry, "Verlauf über: Frequenz".
void LabelWithEntry(QFormLayout* form, QComboBox* box);

/// The runner's CSV table, which the pages tell a reader about: with a decimal comma the runner
/// separates its fields by ';', and the numbers here have a decimal point whichever it wrote.
struct TRunnerTable {
    QStringList Header;
    QList<QStringList> Rows;

    /// The named column's fields, one a row; empty if there is no such column.
    QStringList Column(const QString& name) const;
};

/// Fewer than a header and one row give an empty table.
TRunnerTable ReadRunnerTable(const QString& text);

/// Where the largest number of the fields is, the first of equal ones; -1 if none is a number,
/// such as a run's outcome "backwards" in place of its final speed.
qsizetype IndexOfHighest(const QStringList& fields);

/// A number of the table as a reader says it in German: "13,8326".
QString SpokenNumber(QString number);

} // namespace velantor::material_window
