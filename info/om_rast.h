/*
 * Declares a credits dialog: the constructor fills the widget pointers, the one button accepts the
 * dialog, and the key handler swallows Escape so that it closes nothing.
 */
#pragma once

#include <QDialog>

class QFrame;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Who made the program and whom it thanks.
class TOmrast : public QDialog {
public:
    explicit TOmrast(QWidget* parent = nullptr);

    void b4Click();

    QFrame* p2 = nullptr;
    QLabel* l2 = nullptr;
    QLabel* l3 = nullptr;
    QLabel* l4 = nullptr;
    QLabel* l5 = nullptr;
    QLabel* l1 = nullptr;
    QPlainTextEdit* m1 = nullptr;
    QLabel* p7 = nullptr;
    QPushButton* b4 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
