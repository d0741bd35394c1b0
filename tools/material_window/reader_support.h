// What a screen reader needs beyond Qt's own: a message line that it speaks at each new message,
// and choices whose current entry it says.
#pragma once

#include <QLabel>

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

} // namespace velantor::material_window
