#pragma once

#include "core/periodtimer.h"
#include "core/textklass.h"
#include "platform/video/videospelare.h"

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QRect>
#include <functional>
#include <memory>

class QPushButton;
class Rikttextvy;

// The rules of an exercise, apart from the window.
namespace ovning {

// What a tick asks of the player, in order.
enum class Handling { Pausa, Spela, Pip };

struct Tickutfall {
    QList<Handling> handlingar;
    int progress = 0;  // after the tick, clamped to Langd
    bool klar = false; // the gauge is full: the exercise ends
};

// One 100 ms tick at the given progress. The hold pairs compare with the progress before the tick's
// 100 ms are added, so a hold that is not a multiple of 100, or is Langd or more, never acts.
Tickutfall tick(const TFilmpost& film, int progress);

// The video area in the video frame: the film's size, standing on the bottom edge of the inner
// rectangle (13 + 334) and centred on x = 175 (the half width rounded toward zero).
QRect videoyta(quint16 bredd, quint16 hojd);

// The banner's teal runs from the panel's colour to this one at its right end, under the web address:
// dark enough for white text to read at 4.5:1.
inline const QColor kBannerslut(0, 130, 122);

} // namespace ovning

// A rectangle with a thin black outline, filled with one colour.
class Rektangel : public QWidget {
public:
    Rektangel(const QColor& fyllning, QWidget* parent);
    std::function<void()> malad; // after each paint

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fyllning_;
};

// A horizontal gauge without text: a progress clamped to 0..maximum.
class Matare : public QWidget {
public:
    explicit Matare(QWidget* parent);
    void sattMax(int max);
    int max() const { return max_; }
    void sattProgress(int progress);
    int progress() const { return progress_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int max_ = 100;
    int progress_ = 0;
};

// The window of one exercise: the film of the setting "Nuvarandeovning" beside its instruction text,
// its name and a picture of the position; "Starta" runs the exercise on a 100 ms tick until the gauge is
// full, and the window closes by itself. Avbryt also ends the series (avbrytserie).
class TOvningsform : public QDialog {
public:
    // Without a player, the real one.
    explicit TOvningsform(std::unique_ptr<Videospelare> spelare = nullptr, QWidget* parent = nullptr);
    ~TOvningsform() override;

    void LaddaOvning();
    void StartaVideo();
    void StartButtonClick();
    void NastaButtonClick();
    void AvbrytButtonClick();
    void Image1Click();
    void OvningsTick();
    void AutostangningTimer();
    void MinimeradloopTimer();

    // Components.
    Rektangel* Backshape = nullptr;
    QFrame* Panel2 = nullptr;
    Rektangel* Shape2 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Panel7 = nullptr;
    QFrame* Panel4 = nullptr;
    Rikttextvy* Hjalptext = nullptr;
    Rektangel* Shape3 = nullptr;
    QLabel* lagesbild = nullptr;
    QLabel* Panel6 = nullptr;
    QFrame* Panel5 = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* NastaButton = nullptr;
    QPushButton* AvbrytButton = nullptr;
    Matare* Gauge1 = nullptr;
    QLabel* Escinfo = nullptr;
    QLabel* Image1 = nullptr; // the banner, which acts on a click
    std::unique_ptr<Videospelare> MediaPlayer1;
    std::unique_ptr<Periodtimer> Autostangning;
    std::unique_ptr<Periodtimer> Minimeradloop;

    // State.
    TFilmpost aktuellfilm;
    TOvningspost aktuellovning;
    bool startad = false;
    quint16 stangraknare = 0;
    std::unique_ptr<Periodtimer> ovningstimer; // the exercise tick; none while not running

    // The times the program's window was flashed while postponed.
    int antalBlinkningar() const { return blinkningar_; }

    // Our banner, 550 x 40.
    static QPixmap ritaBanner();

    // Every way of closing ends here; after it no timer of the window acts.
    void done(int resultat) override;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void malningBegard();
    void FormPaint();
    void systemfel(const QString& text);

    QString videofil_;
    bool filmFinns_ = false;
    bool visad_ = false;
    bool malningVantar_ = false;
    bool stangd_ = false;
    int blinkningar_ = 0;
};
