#pragma once

#include "core/periodtimer.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QtGlobal>
#include <functional>
#include <memory>

class QLabel;

// The pre-warning: a tiny blinking window near the top right corner of the screen before an exercise
// series. Without stannakvar it closes by itself after about four seconds; with it, it waits for a
// click and after about a minute calls hoppaOver (the scheduler's HoppaOver) and closes. It never takes the
// keyboard focus.
class TBlinkform : public QDialog {
    Q_OBJECT
public:
    explicit TBlinkform(std::function<void()> hoppaOver = {}, QWidget* parent = nullptr);
    ~TBlinkform() override;

    static constexpr int kBildstorlek = 32;

    // What the scheduler sets before it shows the window: stannakvar, a background that shows what
    // lies behind the window, no border, BlinkTimer on, the place (top 40, left = screen width - 80,
    // 32 x 32) and blinkraknare 0.
    void forbered(bool kvar);

    void FormShow();
    void BlinkTimerTimer();
    void Image1Click();

    QLabel* Image1 = nullptr;
    std::unique_ptr<Periodtimer> BlinkTimer;
    QList<QPixmap> ImageList1; // 0 the emblem on dark olive, 1 on red

    std::function<void()> hoppaOver;
    bool stannakvar = false;
    quint16 blinkraknare = 0;

    // True when the background is left to the desktop's compositor; otherwise the window paints the
    // part of the screen that it covers, taken just before it is shown.
    bool genomskinlig() const { return genomskinlig_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void taBakgrund();
    bool genomskinlig_ = false;
    bool visad_ = false;
};

// The emblem of the program on a ground of the given colour, 32 x 32, with transparent corners.
QPixmap ritaBlinkbild(const QColor& botten);
