#pragma once

#include "core/periodtimer.h"
#include "core/slumpkalla.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QtGlobal>
#include <functional>
#include <memory>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class Rikttextvy;

// The random numbers of the micro-pause window: replaceable, so tests can script them.

// The source in force; a test may set its own (nullptr puts the program's back).
Slumpkalla& mikroslump();
void sattMikroslump(Slumpkalla* kalla);

// What the window reads of the program around it: the model pictures (0 "Nicke", 1 "Lotta") and how
// many milliseconds ago the user last typed (long ago without it).
struct Mikrounderlag {
    QList<QPixmap> modeller;
    std::function<qint64()> sedanTangent;
};

// The micro-pause: a random instruction text, a model picture and how long the user has worked
// intensively. Closes by OK, Escape, the close box, or by itself 60 seconds after it was created.

class TMikroform : public QDialog {
    Q_OBJECT
public:
    explicit TMikroform(Mikrounderlag underlag = {}, QWidget* parent = nullptr);
    ~TMikroform() override;

    static constexpr int kStangningMs = 60'000;

    void FormCreate();
    void FormShow();
    void Button1Click();
    // Escape closes at once; other keys are left to the window. True when the key was taken.
    bool Button1KeyDown(QKeyEvent* e);
    void FormDestroy();

    QFrame* Panel2 = nullptr;
    Rikttextvy* Mikrotext = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Panel7 = nullptr;
    QPushButton* Button1 = nullptr;
    // The one-shot close timer; empty when none could be started.
    std::unique_ptr<Periodtimer> mikrotimer;
    // Runs while the window waits for a pause in the user's typing to take the keyboard focus.
    std::unique_ptr<Periodtimer> fokustimer;

    // The pause in typing that the window waits for before it takes the keyboard; for as long after
    // it has taken it, the keys that press its button do nothing.
    static constexpr int kSkrivpausMs = 1000;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    qint64 sedanTangent() const;
    Mikrounderlag underlag_;
    void mikrotimerTimer();
    void fokustimerTimer();
    void tarTangentbordet();
    bool skyddad(const QKeyEvent* e) const;
    bool fylld_ = false;
    qint64 fokusMs_ = -1; // when the window took the keyboard, on the monotonic clock
};
