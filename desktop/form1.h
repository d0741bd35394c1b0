// The main window Form1 on Qt Widgets: every control at its fixed position, with its font, focus
// mark and what a screen reader is told; its input goes to the window's handlers (window/).
#pragma once

#include <QWidget>

#include "window/controls.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;

namespace velantor {

class TTraceArea;
class TViewArea;

class TForm1 : public QWidget {
public:
    /// Opens the window's state, builds every control in its creation order, wires the run
    /// hooks, then calls FormCreate.
    TForm1();
    ~TForm1() override;

    TViewArea* PaintBox1;  ///< ImageNull + PaintBox1: the accelerator view
    TTraceArea* PaintBox2; ///< image_Spannung + PaintBox2 + Shape1: the voltage trace

    // Run control.
    QFrame* Panel1;
    QPushButton* Button5;
    QPushButton* Button4;
    QLabel* Label1;
    QScrollBar* ScrollBar2;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button10;
    QPushButton* Button3;
    QPushButton* Button2;
    QFrame* Panel3;
    QLabel* Label2;
    QLabel* Label7;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;

    // Settings.
    QFrame* Panel2;
    QLabel* Label3;
    QScrollBar* ScrollBar1;
    QLineEdit* Edit2;
    QLabel* Label4;
    QScrollBar* ScrollBar3;
    QLineEdit* Edit3;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QPushButton* Button8;

    // Results.
    QFrame* Panel4;
    QLabel* Label5;
    QLineEdit* Edit1;
    QLabel* Label11;
    QLabel* Label6;
    QLabel* Label9;
    QLineEdit* Edit4;
    QLabel* Label12;
    QPushButton* Button11;

    // Constants panel.
    QFrame* Panel6;
    QLabel* Image2;
    QPushButton* Button9;

    // Info panel.
    QFrame* Panel5;
    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QPushButton* Button1;

    /// The control of that name.
    QWidget* Control(TControl control) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* Controls[kControlCount] = {};
};

/// The one main window; set while it exists.
extern TForm1* Form1;

} // namespace velantor
