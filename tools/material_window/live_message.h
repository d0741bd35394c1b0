// The message line: a label that a screen reader speaks whenever it is given a new message,
// without the focus moving there.
#pragma once

#include <QLabel>

namespace velantor::material_window {

class TLiveMessage : public QLabel {
public:
    explicit TLiveMessage(QWidget* parent = nullptr);

    /// Shows the text and has readers announce it; an empty text clears the line silently.
    void Say(const QString& text);
};

} // namespace velantor::material_window
