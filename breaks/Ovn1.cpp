/*
 * Runs one exercise window: a film beside its instruction text, advanced by a 100 ms tick until
 * the gauge is full. The functions in ovning work out what a tick does and where the film stands,
 * and the window carries out the answer on its player and gauge. The first show loads film, texts
 * and picture; paints then queue FormPaint, which opens the film and leaves it halted until the
 * start button is pressed. Postponing minimizes the window and clears startad, so that the paint
 * after a restore opens the film again. Closing passes through done(), which records the outcome
 * before it stops the timers that the outcome depends on.
 */
#include "breaks/Ovn1.h"

#include "core/globalaparametrar.h"
#include "core/historik.h"
#include "core/ljud.h"
#include "core/rastfel.h"
#include "core/sokvag.h"
#include "core/tjanster.h"
#include "fonsterkit/komponent.h"
#include "platform/meddelanden.h"
#include "platform/rtf/rikttextvy.h"
#include "platform/skrivbord.h"
#include "platform/webboppnare.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

// ---- Rules ----

namespace ovning {

// Matches progress by equality against each stop. With a stop at PausVid 300 and FortsattVid 600,
// the tick entered at 300 asks for Pausa and the one entered at 600 for Spela, then Pip if
// film.Pip is not 0. The gauge keeps counting in between, so the hold takes three ticks of the
// exercise's own length.
Tickutfall tick(const TFilmpost& film, int progress) {
    Tickutfall u;
    for (const TStopp& par : film.Stopp) {
        if (progress == par.PausVid)
            u.handlingar.append(Handling::Pausa);
        // A separate test, not an else: a stop with equal PausVid and FortsattVid asks for Pausa
        // and then Spela in the same tick, and the window performs them in that order.
        if (progress == par.FortsattVid) {
            u.handlingar.append(Handling::Spela);
            if (film.Pip != 0)
                u.handlingar.append(Handling::Pip);
        }
    }
    // The last step is cut to the length: with Langd 250 the progress runs 100, 200, 250, and the
    // third tick sets klar. With Langd 0 the first tick already does.
    u.progress = std::clamp(progress + 100, 0, static_cast<int>(film.Langd));
    u.klar = u.progress >= film.Langd;
    return u;
}

// A film of 320 x 240 gets x = 175 - 160 = 15 and y = 347 - 240 = 107. A size of 0 x 0 gives an
// empty area at (175, 347), which the constructor uses until a film is loaded.
QRect videoyta(quint16 bredd, quint16 hojd) {
    constexpr int kBotten = 13 + 334;
    return QRect(175 - bredd / 2, kBotten - hojd, bredd, hojd);
}

} // namespace ovning

// ---- Small components ----

using namespace komponent;

namespace {

const QString kVideofel = QStringLiteral(
    "Ett fel har uppstått. Ditt system kan inte spela upp videofilmer i detta läge.\n\n"
    "En möjlig orsak kan vara att en konflikt med något annat mediaprogram uppstått. Eventuellt är "
    "installationen av Rastino skadad eller så är videofilerna skadade.");
const QString kTextfel = QStringLiteral("Ett fel har uppstått. Övningstexten kunde inte laddas in!\n\n"
                                        "Eventuellt är installationen av Rastino skadad");

// These two texts are also the state of the exercise: StartButtonClick compares the button's text
// with them to tell start from pause, so they must differ from each other.
const QString kStarta = QStringLiteral("Starta");
const QString kPaus = QStringLiteral("Paus");

QPushButton* knapp(QWidget* agare, const char* namn, const QRect& plats, const QString& text,
                   const QString& tips) {
    auto* k = placera(new QPushButton(text, agare), namn, plats);
    k->setToolTip(tips);
    return k;
}

} // namespace

Rektangel::Rektangel(const QColor& fyllning, QWidget* parent)
    : QWidget(parent)
    , fyllning_(fyllning) {
    // Qt does not clear the background of an opaque widget before a paint, so paintEvent has to
    // fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Rektangel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fyllning_);
    p.setPen(Qt::black);
    // With a one pixel pen drawRect covers one pixel more than the rectangle's width and height;
    // without the -1 the right and bottom lines would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The painter is ended before the callback, so that no painter is active on this widget while
    // foreign code runs.
    p.end();
    if (malad)
        malad();
}

namespace {

// The gauge as a screen reader knows it: a progress bar with its value.
class Matartillgang : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit Matartillgang(Matare* m)
        : QAccessibleWidget(m, QAccessible::ProgressBar) {}
    // The cast to the second base class matters: the result is a void pointer, and a plain this
    // would not point at the value interface part of the object.
    void* interface_cast(QAccessible::InterfaceType typ) override {
        if (typ == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(typ);
    }
    QString text(QAccessible::Text t) const override {
        // The spoken value is a percentage, while currentValue and maximumValue give the raw
        // progress and length.
        if (t == QAccessible::Value)
            return QStringLiteral("%1 %").arg(procent());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return matare()->progress(); }
    // The gauge shows progress and takes no input, so a request to set the value is ignored.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return matare()->max(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 0; }

private:
    // The cast holds because matarfabrik creates this object for a Matare and for nothing else.
    Matare* matare() const { return static_cast<Matare*>(widget()); }
    int procent() const {
        const Matare* m = matare();
        // Multiplied in 64 bits, since progress times 100 could overflow an int. A progress of 500
        // of 2000 gives 25; a maximum of 0 gives 0 instead of a division by zero.
        return m->max() > 0 ? static_cast<int>(static_cast<qint64>(m->progress()) * 100 / m->max()) : 0;
    }
};

// Recognizes the gauge by dynamic_cast, as Matare has no Q_OBJECT and the class name that Qt
// passes is therefore that of a base class. Returning nullptr leaves other objects to Qt's
// remaining factories.
QAccessibleInterface* matarfabrik(const QString&, QObject* o) {
    if (auto* m = dynamic_cast<Matare*>(o))
        return new Matartillgang(m);
    return nullptr;
}

} // namespace

Matare::Matare(QWidget* parent)
    : QWidget(parent) {
    // Opaque: the gauge's own repaints every 100 ms never reach the window beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A static local is initialized once, so the factory is installed a single time however many
    // gauges are created.
    static const bool fabrik = (QAccessible::installFactory(matarfabrik), true);
    (void)fabrik;
}

// Puts the present progress through the clamp again: at progress 500, a new maximum of 300 lowers
// it to 300. The update is needed even when the progress stays, since its share of the width has
// changed.
void Matare::sattMax(int max) {
    max_ = std::max(0, max);
    sattProgress(progress_);
    update();
}

void Matare::sattProgress(int progress) {
    const int ny = std::clamp(progress, 0, max_);
    // An unchanged value causes neither a repaint nor an event to a screen reader.
    if (ny == progress_)
        return;
    progress_ = ny;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent e(this, progress_);
        QAccessible::updateAccessibility(&e);
    }
}

void Matare::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect inre = rect().adjusted(1, 1, -1, -1);
    p.fillRect(rect(), Qt::white);
    if (max_ > 0 && progress_ > 0) {
        // Rounded down, in 64 bits against overflow. The exercise window's gauge is 177 wide, so
        // 175 inside the outline; 500 of 2000 fills 43 pixels.
        const int b = static_cast<int>(static_cast<qint64>(inre.width()) * progress_ / max_);
        p.fillRect(QRect(inre.left(), inre.top(), b, inre.height()), kPanelfarg);
    }
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- The window ----

TOvningsform::TOvningsform(std::unique_ptr<Videospelare> spelare, QWidget* parent)
    : QDialog(parent)
    , MediaPlayer1(spelare ? std::move(spelare) : skapaVideospelare()) {
    setObjectName(QStringLiteral("Ovningsform"));
    setWindowTitle(QStringLiteral("Rastino"));
    // CustomizeWindowHint drops the default title bar controls, so the window gets just the ones
    // named here and no minimize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(559, 421);
    grund(this, kPanelfarg);

    // The background covers the whole client area: its paint is the window's paint.
    Backshape = placera(new Rektangel(kPanelfarg, this), "Backshape", rect());
    Backshape->malad = [this] { malningBegard(); };

    Panel2 = panel(this, "Panel2", {4, 11, 355, 358}, Qt::white);
    Shape2 = placera(new Rektangel(kPanelfarg, Panel2), "Shape2", {6, 13, 339, 334});
    Panel1 = panel(Panel2, "Panel1", ovning::videoyta(0, 0), Qt::white);

    Panel4 = panel(this, "Panel4", {362, 11, 192, 157}, Qt::white);
    Hjalptext = placera(new Rikttextvy(Panel4), "Hjalptext", {8, 16, 169, 134});
    textbotten(Hjalptext, Hjalptext->palette().color(QPalette::Button));
    Hjalptext->setFocusPolicy(Qt::ClickFocus);
    Hjalptext->setToolTip(QStringLiteral("Instruktionstext för övning"));
    namnge(Hjalptext, Hjalptext->toolTip());

    Shape3 = placera(new Rektangel(Qt::white, this), "Shape3", {362, 167, 192, 115});
    lagesbild = placera(new QLabel(this), "lagesbild", {439, 168, 113, 113});

    Panel5 = panel(this, "Panel5", {362, 280, 192, 89}, Qt::white);
    StartButton = knapp(Panel5, "StartButton", {6, 16, 51, 25}, kStarta,
                        QStringLiteral("Klicka för att påbörja övning"));
    // Stays disabled until StartaVideo has been reached; a click before that would start the tick
    // without an open film.
    StartButton->setEnabled(false);
    NastaButton = knapp(Panel5, "NastaButton", {62, 16, 67, 25}, QStringLiteral("Skjut upp"),
                        QStringLiteral("Klicka för att skjuta upp detta övningstillfälle"));
    AvbrytButton = knapp(Panel5, "AvbrytButton", {136, 16, 49, 25}, QStringLiteral("Avbryt"),
                         QStringLiteral("Klicka för att avbryta övning"));
    Gauge1 = placera(new Matare(Panel5), "Gauge1", {8, 49, 177, 9});
    // A provisional maximum; LaddaOvning replaces it with the film's length.
    Gauge1->sattMax(2000);
    namnge(Gauge1, QStringLiteral("Övningens förlopp"));
    Escinfo =
        etikett(Panel5, "Escinfo", QStringLiteral("Tryck 'Esc' för att avbryta övningen"), {13, 59, 0, 0});

    // The tabs overlap the frames' top edges, so they come after them.
    Panel3 = panel(this, "Panel3", {14, 3, 73, 18}, Qt::white);
    Label3 = placera(new QLabel(QStringLiteral(" Övningsnamn"), Panel3), "Label3", {1, 2, 0, 0});
    Label3->adjustSize();
    Panel7 = titelflik(this, "Panel7", QStringLiteral("Instruktioner"), {370, 3, 64, 18}, Qt::AlignLeft);
    Panel6 = titelflik(this, "Panel6", QStringLiteral("Kontrollpanel"), {370, 272, 68, 18}, Qt::AlignLeft);

    auto* banner = skapa<Klickbar>(this, "Image1", 4, 374, 550, 40);
    banner->setPixmap(ritaBanner());
    banner->setCursor(Qt::PointingHandCursor);
    banner->vidKlick = [this] { Image1Click(); };
    banner->setFocusPolicy(Qt::TabFocus);
    namnge(banner, QStringLiteral("Rastinos webbplats ") + QUrl(QStringLiteral(RASTINO_WEBBPLATS)).host(),
           QStringLiteral("Öppnar webbplatsen i webbläsaren"));
    Image1 = banner;

    connect(StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(); });
    connect(NastaButton, &QPushButton::clicked, this, [this] { NastaButtonClick(); });
    connect(AvbrytButton, &QPushButton::clicked, this, [this] { AvbrytButtonClick(); });

    centreraVidPekaren(this);

    // Creation.
    stangraknare = 0;
    startad = false;
    // Counts from creation, not from the first show, and runs until the user starts or postpones
    // the exercise.
    Autostangning = tjanster().timers->skapa();
    Autostangning->sattIntervall(1000);
    Autostangning->sattHandlare([this] { AutostangningTimer(); });
    Autostangning->sattPa(true);
    // Not switched on here: NastaButtonClick does that. The timer must exist all the same, since
    // FormPaint and done() use it without a null check.
    Minimeradloop = tjanster().timers->skapa();
    Minimeradloop->sattIntervall(1000);
    Minimeradloop->sattHandlare([this] { MinimeradloopTimer(); });
}

TOvningsform::~TOvningsform() {
    // The tick goes first, because its handler uses the player that is released below.
    if (ovningstimer)
        ovningstimer->sattPa(false);
    ovningstimer.reset();
    // The player goes before the video area it draws into.
    MediaPlayer1.reset();
}

QPixmap TOvningsform::ritaBanner() {
    QPixmap bild(550, 40);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bakgrund(0, 0, 550, 0);
    bakgrund.setColorAt(0, kPanelfarg);
    bakgrund.setColorAt(1, ovning::kBannerslut);
    p.fillRect(bild.rect(), bakgrund);

    // A figure stretching, arms up.
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 9), 3.8, 3.8);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(24, 14), QPointF(24, 26));
    QPainterPath armar;
    // The two curves mirror each other around the body at x = 24: the hands at 15 and 33 are both
    // 9 away.
    armar.moveTo(15, 3);
    armar.quadTo(18, 14, 24, 16);
    armar.quadTo(30, 14, 33, 3);
    p.drawPath(armar);
    p.drawLine(QPointF(24, 26), QPointF(19, 36));
    p.drawLine(QPointF(24, 26), QPointF(29, 36));

    QFont namn(QStringLiteral("DejaVu Sans"));
    namn.setPixelSize(22);
    namn.setBold(true);
    p.setFont(namn);
    p.drawText(QRect(46, 0, 140, 40), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Rastino"));
    QFont liten(QStringLiteral("DejaVu Sans"));
    liten.setPixelSize(12);
    p.setFont(liten);
    p.setPen(QColor(225, 245, 240));
    p.drawText(QRect(150, 0, 230, 40), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Små pauser – stor skillnad"));
    p.setPen(Qt::white);
    p.drawText(QRect(360, 0, 180, 40), Qt::AlignVCenter | Qt::AlignRight,
               QUrl(QStringLiteral(RASTINO_WEBBPLATS)).host());
    return bild;
}

void TOvningsform::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as on a restore. Together with
    // visad_ this keeps a later show from loading the exercise again and resetting the gauge's
    // maximum and the texts.
    if (e->spontaneous() || visad_)
        return;
    visad_ = true;
    // The window has only the close box, yet "Skjut upp" minimizes it.
    skrivbord().tillatMinimering(this);
    // Must run before the first FormPaint, whose StartaVideo relies on filmFinns_, videofil_ and
    // the size of Panel1. The order holds because FormPaint is queued and cannot run inside this
    // event.
    LaddaOvning();
    // The position picture; a missing one leaves the frame empty.
    lagesbild->clear();
    const QPixmap bild =
        komponent::bmp(sokvag::hitta(QStringLiteral("preview/%1.bmp").arg(Parametrar.Nuvarandeovning)));
    if (!bild.isNull()) {
        lagesbild->setPixmap(bild);
        // The label follows the size of the bitmap, which need not be the 113 x 113 it was created
        // with.
        lagesbild->resize(bild.size());
    }
}

// Looks up the film by the setting and the exercise by the film, then fits the video area, gauge,
// name tab and text to them. Without a catalogue both posts are default ones and the window still
// opens.
void TOvningsform::LaddaOvning() {
    // The setting holds the number of a film, not of an exercise: the video and the position
    // picture are named by it, the instruction text by aktuellfilm.Ovning.
    const quint16 nummer = Parametrar.Nuvarandeovning;
    // Kept for StartaVideo, which turns a missing film into an error there instead of here.
    filmFinns_ = Katalog && Katalog->SokFilm(nummer);
    aktuellfilm = Katalog ? Katalog->HamtaFilm(nummer) : TFilmpost{};
    aktuellovning = Katalog ? Katalog->HamtaOvning(aktuellfilm.Ovning) : TOvningspost{};

    MediaPlayer1->stang();
    videofil_ = QStringLiteral("mpeg\\%1.m1v").arg(nummer);
    Panel1->setGeometry(ovning::videoyta(aktuellfilm.Bredd, aktuellfilm.Hojd));
    Gauge1->sattMax(aktuellfilm.Langd);
    Label3->setText(QLatin1Char(' ') + aktuellovning.Namn);
    namnge(Panel1, QStringLiteral("Film: %1, visad av %2").arg(aktuellovning.Namn, aktuellfilm.Modell));
    namnge(lagesbild, aktuellfilm.Modell + QStringLiteral(", bild av övningens läge"));
    // The label must take its new size before the tab around it is made 5 pixels wider than it.
    Label3->adjustSize();
    Panel3->resize(Label3->width() + 5, Panel3->height());

    try {
        Hjalptext->laddaFil(QStringLiteral("rtf\\%1.rtf").arg(aktuellfilm.Ovning));
    } catch (const Rastfel&) {
        // A missing text does not stop the exercise: after the message a short line stands in its
        // place and the film can still be run.
        systemfel(kTextfel);
        Hjalptext->clear();
        Hjalptext->setPlainText(QStringLiteral("Text kunde ej laddas"));
    }
}

void TOvningsform::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    malningBegard();
}

void TOvningsform::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Restored from the taskbar: the paint that comes with it cues the video again. Asked for here
    // too, as not every platform paints a restored window at once.
    if (e->type() == QEvent::WindowStateChange && !isMinimized()) {
        update();
        malningBegard();
    }
}

void TOvningsform::malningBegard() {
    // The work of a paint may open a message box: it runs after the paint, once however many paints
    // came before it.
    if (malningVantar_ || stangd_)
        return;
    malningVantar_ = true;
    // Bound to this window as context, so a call still waiting when the window is destroyed is
    // dropped.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, not after it, so that a paint arriving while FormPaint
            // shows a message can queue a new round.
            malningVantar_ = false;
            FormPaint();
        },
        Qt::QueuedConnection);
}

void TOvningsform::FormPaint() {
    // Tested again here, because the window may have been closed or minimized between the request
    // and this call.
    if (stangd_ || isMinimized() || !isVisible())
        return;
    raise();
    if (!startad) {
        // Set first, so that a paint during the error box of StartaVideo does not start it again.
        startad = true;
        StartaVideo();
        // This branch also runs when a postponed window is restored, as NastaButtonClick clears
        // startad; the flashing and the urgent mark end here.
        Minimeradloop->sattPa(false);
        skrivbord().sattBradskande(this, false);
    }
}

// Opens the film and halts it at once, so that it stands ready in Panel1 for the start button. Any
// failure on the way, a film missing from the catalogue included, ends in the same catch.
void TOvningsform::StartaVideo() {
    MediaPlayer1->stang();
    StartButton->show();
    StartButton->setEnabled(true);
    StartButton->setFocus();
    try {
        // A film that the catalogue does not hold has no length or size to run with.
        if (!filmFinns_)
            throw Rastfel(
                QStringLiteral("Filmen %1 finns inte i katalogen.").arg(Parametrar.Nuvarandeovning));
        MediaPlayer1->oppna(sokvag::hitta(videofil_), Panel1);
        MediaPlayer1->spela();
        MediaPlayer1->pausa();
    } catch (const Rastfel&) {
        MediaPlayer1->stang();
        systemfel(kVideofel);
        // After a failure only closing or postponing is left. The focus moves to AvbrytButton,
        // since a disabled button cannot keep it.
        StartButton->setEnabled(false);
        AvbrytButton->setFocus();
    }
}

// One button switches between running and paused. A pause releases the tick but leaves the gauge
// alone, so the next start goes on from the same progress.
void TOvningsform::StartButtonClick() {
    if (stangd_)
        return;
    const QString text = StartButton->text();
    if (text == kStarta) {
        StartButton->setText(kPaus);
        StartButton->setToolTip(QStringLiteral("Klicka för att göra paus i övning"));
        // Off for good once the exercise has been started: a pause does not turn it on again, so a
        // paused window waits without a limit.
        Autostangning->sattPa(false);
        MediaPlayer1->ateruppta();
        MediaPlayer1->spela();
        ovningstimer = tjanster().timers->skapa();
        ovningstimer->sattIntervall(100);
        ovningstimer->sattHandlare([this] { OvningsTick(); });
        ovningstimer->sattPa(true);
        AvbrytButton->setFocus();
        // A started exercise can no longer be postponed, not even while it is paused.
        NastaButton->setEnabled(false);
    } else if (text == kPaus) {
        StartButton->setToolTip(QStringLiteral("Klicka för att fortsätta övning"));
        MediaPlayer1->pausa();
        StartButton->setText(kStarta);
        // The timer can be released here because this is a button's click; OvningsTick, which runs
        // inside the timer, just switches it off.
        ovningstimer.reset();
    }
}

void TOvningsform::OvningsTick() {
    // Ignores a tick that arrives after the window has closed or the timer has been switched off.
    if (stangd_ || !ovningstimer || !ovningstimer->pa())
        return;
    // The gauge is the exercise's only clock: its progress goes into the rule and the answer is
    // written back after the actions.
    const ovning::Tickutfall u = ovning::tick(aktuellfilm, Gauge1->progress());
    for (ovning::Handling h : u.handlingar) {
        switch (h) {
        case ovning::Handling::Pausa:
            MediaPlayer1->pausa();
            break;
        case ovning::Handling::Spela:
            MediaPlayer1->spela();
            break;
        case ovning::Handling::Pip:
            if (tjanster().ljud)
                tjanster().ljud->pip();
            break;
        }
    }
    Gauge1->sattProgress(u.progress);
    if (u.klar) {
        MediaPlayer1->stoppa();
        MediaPlayer1->stang();
        repaint();
        Hjalptext->hide();
        startad = false;
        // Stopped, not released: this is the timer's own tick.
        ovningstimer->sattPa(false);
        done(QDialog::Accepted);
    }
}

// Minimizes instead of closing, and turns the automatic close off so that the window can wait.
// With startad false, the paint after a restore opens the film again.
void TOvningsform::NastaButtonClick() {
    if (stangd_)
        return;
    showMinimized();
    MediaPlayer1->stang();
    startad = false;
    Minimeradloop->sattPa(true);
    Autostangning->sattPa(false);
}

void TOvningsform::MinimeradloopTimer() {
    if (stangd_)
        return;
    // Each tick flashes the window once: its taskbar button turns urgent and back, second by second.
    ++blinkningar_;
    skrivbord().sattBradskande(this, blinkningar_ % 2 == 1);
    QApplication::alert(this, 500);
}

void TOvningsform::AutostangningTimer() {
    if (stangd_)
        return;
    ++stangraknare;
    // Sixty ticks of a second give about a minute. Neither avbrytserie nor Minimeradloop is
    // normally set then, so done() records kStangd.
    if (stangraknare >= 60)
        done(QDialog::Rejected);
}

void TOvningsform::AvbrytButtonClick() {
    if (stangd_)
        return;
    // Set before done(), which reads it to record kAvbruten.
    avbrytserie = true;
    done(QDialog::Rejected);
}

void TOvningsform::Image1Click() {
    if (tjanster().webb)
        tjanster().webb->oppna(QUrl(QStringLiteral(RASTINO_WEBBPLATS)));
}

void TOvningsform::keyPressEvent(QKeyEvent* e) {
    // Escape in the window, the text view or a button ends only this exercise.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TOvningsform::done(int resultat) {
    // The order of the cases decides: a full gauge first, then a broken series, then a postponed
    // window, recognized by Minimeradloop still being on. It must therefore be read before the
    // timers are stopped below. A second call keeps the first outcome.
    if (!stangd_)
        historik::ovningsutfall = resultat == QDialog::Accepted ? historik::kKlar
                                  : avbrytserie                 ? historik::kAvbruten
                                  : Minimeradloop->pa()         ? historik::kUppskjuten
                                                                : historik::kStangd;
    // Set before QDialog::done, so that paints, clicks and ticks that come during the closing
    // return at once.
    stangd_ = true;
    if (ovningstimer)
        ovningstimer->sattPa(false);
    Autostangning->sattPa(false);
    Minimeradloop->sattPa(false);
    skrivbord().sattBradskande(this, false);
    QDialog::done(resultat);
}

void TOvningsform::systemfel(const QString& text) {
    ruta::visaOverst(QStringLiteral("Allvarligt Systemfel!"), text, Ikon::Fel, this);
}
