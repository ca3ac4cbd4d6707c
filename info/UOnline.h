#pragma once

#include <QDialog>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace komponent {
class Klickbar;
}

// Three links to the program's web site: the start page, support and updates.
class TOnline : public QDialog {
public:
    explicit TOnline(QWidget* parent = nullptr);

    void FormShow();
    void StaticText1Click();
    void StaticText2Click();
    void StaticText3Click();
    void Button4Click();
    // True when the key was Escape (the cancel question has been asked).
    bool Button4KeyDown(QKeyEvent* e);

    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    komponent::Klickbar* StaticText1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    komponent::Klickbar* StaticText2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    komponent::Klickbar* StaticText3 = nullptr;
    QLabel* Panel7 = nullptr;
    QPushButton* Button4 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
