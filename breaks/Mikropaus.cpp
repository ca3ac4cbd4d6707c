#include "breaks/Mikropaus.h"

#include "core/globalaparametrar.h"
#include "core/historik.h"
#include "core/klocka.h"
#include "core/rastfel.h"
#include "core/tjanster.h"
#include "fonsterkit/komponent.h"
#include "platform/rtf/rikttextvy.h"
#include "platform/skrivbord.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <cmath>
#include <limits>

using namespace komponent;

namespace {

Slumpkalla& programmetsSlump() {
    static const std::unique_ptr<Slumpkalla> kalla = skapaKlockslump();
    return *kalla;
}
Slumpkalla* slumpkalla = nullptr;

// The keys that press the focused or default button.
bool trycker(const QKeyEvent* e) {
    return e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

Slumpkalla& mikroslump() {
    return slumpkalla ? *slumpkalla : programmetsSlump();
}

void sattMikroslump(Slumpkalla* kalla) {
    slumpkalla = kalla;
}

qint64 TMikroform::sedanTangent() const {
    return underlag_.sedanTangent ? underlag_.sedanTangent() : std::numeric_limits<qint64>::max();
}

TMikroform::TMikroform(Mikrounderlag underlag, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
    , underlag_(std::move(underlag)) {
    setObjectName(QStringLiteral("Mikroform"));
    setWindowTitle(QStringLiteral("Mikropaus"));
    setFixedSize(247, 319);
    grund(this, kPanelfarg);

    Panel2 = panel(this, "Panel2", {12, 19, 221, 262}, Qt::white);

    Mikrotext = skapa<Rikttextvy>(Panel2, "Mikrotext", 11, 24, 182, 81);
    fyll(Mikrotext, Qt::white);
    textbotten(Mikrotext, Qt::white);
    Mikrotext->setToolTip(QStringLiteral("Instruktionstext för mikropaus"));
    Mikrotext->setPlainText(QStringLiteral("Hjalptext"));
    namnge(Mikrotext, QStringLiteral("Instruktionstext för mikropaus"));

    Bevel1 = skapa<QFrame>(Panel2, "Bevel1", 8, 136, 73, 2);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    Label1 = etikett(Panel2, "Label1", QStringLiteral("Nu har du arbetat "), {8, 152, 0, 0});
    Label3 = etikett(Panel2, "Label3", QStringLiteral("arbetat intensivt"), {8, 168, 0, 0});
    Label2 = etikett(Panel2, "Label2", QString(), {8, 184, 0, 0});

    Image1 = skapa<QLabel>(Panel2, "Image1", 138, 159, 80, 100);

    // The title tab overlaps the panel's top edge, so it is a child of the window, above the panel.
    Panel7 = titelflik(this, "Panel7", QStringLiteral("Mikropaus"), {22, 11, 68, 18});

    Button1 = skapa<QPushButton>(this, "Button1", 85, 288, 75, 25);
    Button1->setText(QStringLiteral("OK"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TMikroform::Button1Click);

    centreraVidPekaren(this, false);

    FormCreate();

    // Keys that the user is typing go on to the window they were meant for: the window takes the
    // focus only at the next pause in typing.
    if (sedanTangent() < kSkrivpausMs && tjanster().timers) {
        // Both: the window manager gives a window the focus unless its hints refuse it.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        fokustimer = tjanster().timers->skapa();
        fokustimer->sattIntervall(250);
        fokustimer->sattHandlare([this] { fokustimerTimer(); });
        fokustimer->sattPa(true);
    }
    Button1->installEventFilter(this);
}

void TMikroform::tarTangentbordet() {
    if (Klocka* klocka = tjanster().klocka)
        fokusMs_ = klocka->monotonMs();
}

bool TMikroform::skyddad(const QKeyEvent* e) const {
    // A key typed in the moment the window takes the keyboard was meant for the window before it.
    Klocka* klocka = tjanster().klocka;
    return trycker(e) && fokusMs_ >= 0 && klocka && klocka->monotonMs() - fokusMs_ < kSkrivpausMs;
}

bool TMikroform::eventFilter(QObject* o, QEvent* e) {
    if (o == Button1 && e->type() == QEvent::KeyPress && skyddad(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(o, e);
}

void TMikroform::fokustimerTimer() {
    if (sedanTangent() < kSkrivpausMs)
        return;
    fokustimer->sattPa(false);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // Through the native window: a widget's new flags would hide it, and end its modal loop.
    const Qt::WindowFlags flaggor = windowFlags() & ~Qt::WindowDoesNotAcceptFocus;
    overrideWindowFlags(flaggor);
    if (QWindow* w = windowHandle())
        w->setFlags(flaggor);
    if (!isVisible())
        return;
    raise();
    skrivbord().aktivera(this);
    Button1->setFocus();
    tarTangentbordet();
}

TMikroform::~TMikroform() {
    FormDestroy();
}

void TMikroform::FormCreate() {
    // The countdown starts at creation, just before the window is shown.
    if (Timerfabrik* fabrik = tjanster().timers) {
        mikrotimer = fabrik->skapa();
        mikrotimer->sattIntervall(kStangningMs);
        mikrotimer->sattHandlare([this] { mikrotimerTimer(); });
        mikrotimer->sattPa(true);
    }
}

void TMikroform::mikrotimerTimer() {
    // One shot. The timer runs on the user-interface thread, so the close request is the close;
    // after the window has closed it has nothing left to do.
    mikrotimer->sattPa(false);
    if (isVisible()) {
        historik::mikropausAvTimer = true;
        close();
    }
}

void TMikroform::FormShow() {
    Slumpkalla& slump = mikroslump();
    const int n = antalmikrotexter == 0 ? 1 : 1 + static_cast<int>(slump.dra(antalmikrotexter));
    try {
        Mikrotext->laddaFil(QStringLiteral("Mikrotext\\") + QString::number(n) + QStringLiteral(".rtf"));
    } catch (const Rastfel&) {
        Mikrotext->clear();
        Mikrotext->setPlainText(
            QStringLiteral("Ingen mikropaus kunde laddas!\n\nInstallationen av Rastino kan vara skadad"));
    }

    Button1->setFocus();

    Label2->setText(QStringLiteral("i ") + QString::number(iBruk(&TParametrar::mikrointervall)) +
                    QStringLiteral(" minuter"));
    Label2->adjustSize();

    const QString& modell = Parametrar.modellnamn;
    int bild = -1;
    if (modell == kSlumpmassig)
        bild = static_cast<int>(slump.dra(2));
    else if (modell == QStringLiteral("Nicke"))
        bild = 0;
    else if (modell == QStringLiteral("Lotta"))
        bild = 1;
    if (bild >= 0 && bild < underlag_.modeller.size()) {
        const QPixmap p = underlag_.modeller.at(bild);
        Image1->setPixmap(p);
        Image1->resize(p.size()); // sized to its content
        namnge(Image1, (bild == 0 ? QStringLiteral("Nicke") : QStringLiteral("Lotta")) +
                           QStringLiteral(", bild av modellen"));
    }
}

void TMikroform::Button1Click() {
    close();
}

bool TMikroform::Button1KeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void TMikroform::FormDestroy() {
    if (mikrotimer) {
        mikrotimer->sattPa(false);
        mikrotimer.reset();
    }
    if (fokustimer)
        fokustimer->sattPa(false);
}

void TMikroform::showEvent(QShowEvent* e) {
    // Each window is shown once; a second show (after the window manager hid it) fills nothing anew.
    if (!fylld_) {
        fylld_ = true;
        FormShow();
        if (!fokustimer)
            tarTangentbordet();
    }
    QDialog::showEvent(e);
}

void TMikroform::keyPressEvent(QKeyEvent* e) {
    // Keys pressed in the text view or on the button that they do not use arrive here.
    if (skyddad(e))
        return;
    if (!Button1KeyDown(e))
        QDialog::keyPressEvent(e);
}
