// The main window Form1: every control of the program, its start-up and all its event handlers.
#pragma once

#include <QWidget>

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
    /// Builds every control in its creation order, wires the run hooks, then calls FormCreate.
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

    void FormCreate();
    void FormCloseQuery(bool& CanClose);

    void Button5Click();  ///< "Start: einzelnes Teilchen": returns when the run has ended
    void Button4Click();  ///< "Start: Teilchenpakete": returns when the run has ended
    void Button6Click();  ///< "Pause"
    void Button7Click();  ///< "Weiter"
    void Button10Click(); ///< "Neu"
    void Button2Click();  ///< "Ende"
    void Button3Click();  ///< "INFO"
    void Button1Click();  ///< "Simulation"
    void Button11Click(); ///< "Konstanten"
    void Button9Click();  ///< "schließen"
    void ScrollBar2Change();
    void ScrollBar1Change();
    void ScrollBar3Change();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void Button8Click(); ///< "optimale Frequenz bei 100kV"

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CoverForReaders();
    bool Reachable(const QWidget* control) const;
};

/// The one main window; set while it exists.
extern TForm1* Form1;

} // namespace velantor
