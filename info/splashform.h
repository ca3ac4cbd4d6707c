#pragma once

#include "core/periodtimer.h"

#include <QDialog>
#include <QPixmap>
#include <memory>

class QKeyEvent;
class QLabel;

namespace komponent {
class Klickbar;
}

// The splash picture, 391 x 151: the emblem and the program's name on a white and light-grey ground.
QPixmap splashbild();

// Shown for two seconds at start-up.
class TSplash : public QDialog {
public:
    explicit TSplash(QWidget* parent = nullptr);
    ~TSplash() override;

    void FormShow();
    void Image1Click();
    void Label1Click();
    void FormDestroy();

    komponent::Klickbar* Image1 = nullptr;
    komponent::Klickbar* Label1 = nullptr;
    // The one-shot close timer; null when none could be started.
    std::unique_ptr<Periodtimer> splashtimer;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void splashtimerTimer();
};
