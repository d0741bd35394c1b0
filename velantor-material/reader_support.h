// What a screen reader needs beyond Qt's own: a message line that it speaks at each new message
// and reads again on request, choices whose current entry it says, and line edits read whole.
#pragma once

#include <QLabel>
#include <QList>
#include <QStringList>

class QComboBox;
class QFormLayout;

namespace velantor::material_window {

/// Installs, once per process, the interfaces below and the line edits' own; before the first
/// control is made, so that Qt builds none of its own for them.
void InstallAccessibleInterfaces();

class TLiveMessage : public QLabel {
public:
    using QLabel::QLabel;

    /// Shows the text and has readers announce it; an empty text clears the line silently. Tab
    /// reaches the line while it holds a message.
    void Say(const QString& text);
};

/// The message line in a box that readers know as a status bar: a reader's status bar command
/// says the last message again.
class TMessageBar : public QWidget {
public:
    explicit TMessageBar(TLiveMessage* message, QWidget* parent = nullptr);
};

/// A reader says a choice by its label only, not its entry (Qt gives it no selected child): the
/// label of its row is named with the current entry, "Verlauf über: Frequenz".
void LabelWithEntry(QFormLayout* form, QComboBox* box);

/// A text as a reader hears it: the unit symbols after a number, which a synthesiser would
/// spell, in words ("5,00 MHz" → "5,00 Megahertz", "nach 3,1 s" → "nach 3,1 Sekunden").
QString SpokenUnits(QString text);

} // namespace velantor::material_window
