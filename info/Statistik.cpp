/*
 * Shows a stretch of exercise history as stacked bars with a line over them, and writes the same
 * stretch to a CSV file. The dialog's constructor reads the events once into handelser_; after
 * that a choice of period only regroups that list and hands the sums to the chart, and an export
 * only filters it. The radio buttons are the sole record of the chosen period, so drawing and
 * exporting both ask them. Every period is counted back from nu_, which stays fixed while the
 * window is open.
 */
#include "info/Statistik.h"

#include "core/sparfil.h"
#include "fonsterkit/komponent.h"
#include "platform/meddelanden.h"
#include "platform/skrivbord.h"
#include "platform/utseende.h"

#include <QFileDialog>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <algorithm>

using namespace komponent;

namespace {

// Forklaring names the bar colours in words, so a change here needs a change of that text. kAktiv
// also colours the right-hand scale, which ties it to the line.
const QColor kGjord(0, 140, 70);
const QColor kUppskjuten(230, 170, 0);
const QColor kAvbruten(200, 40, 40);
const QColor kAktiv(0, 70, 160);

// Sets how far back events are read as well as the longest period shown. The texts on the button
// and for the screen reader have the 12 written out and do not follow it.
constexpr int kVeckor = 12;

} // namespace

Stapeldiagram::Stapeldiagram(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Diagram"));
    setFont(typsnitt());
}

// The new sums are in place on return, so staplar() can be read at once; the painting itself comes
// later, from the event loop.
void Stapeldiagram::visa(std::vector<historik::Summa> staplar, bool veckor) {
    staplar_ = std::move(staplar);
    veckor_ = veckor;
    update();
}

void Stapeldiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int n = static_cast<int>(staplar_.size());
    // With no bars only the white ground is drawn, and the division by n further down is never
    // reached.
    if (n == 0)
        return;
    // The side margins of 28 pixels hold the numbers of the two scales, the bottom one a row of
    // labels.
    const QRect yta = rect().adjusted(28, 8, -28, -fm.height() - 6);
    // The scales start at 4 exercises and 60 minutes. This keeps both divisors above zero in an
    // empty period, and a single exercise fills a quarter of the height, not all of it.
    int hogst = 4;
    int hogstAktiv = 60;
    for (const historik::Summa& s : staplar_) {
        hogst = std::max(hogst, s.gjorda + s.uppskjutna + s.avbrutna);
        hogstAktiv = std::max(hogstAktiv, s.aktivMinuter);
    }
    // Rounded up to whole hours so that the label is exact: 61 minutes give 120 and "2 h", while
    // 60 stay 60.
    hogstAktiv = (hogstAktiv + 59) / 60 * 60;
    // The axes: exercises on the left, active hours on the right.
    p.setPen(QColor(160, 160, 160));
    p.drawLine(yta.bottomLeft(), yta.bottomRight());
    p.drawLine(yta.topLeft(), yta.bottomLeft());
    p.setPen(Qt::black);
    p.drawText(QRect(0, yta.top() - 6, yta.left() - 4, fm.height()), Qt::AlignRight, QString::number(hogst));
    p.drawText(QRect(0, yta.bottom() - fm.height() + 6, yta.left() - 4, fm.height()), Qt::AlignRight,
               QStringLiteral("0"));
    p.setPen(kAktiv);
    p.drawText(QRect(yta.right() + 4, yta.top() - 6, 26, fm.height()), Qt::AlignLeft,
               QStringLiteral("%1 h").arg(hogstAktiv / 60));

    // Kept as a fraction so that rounding does not add up across the chart: 440 pixels for 30 days
    // give slots of 14.67 and bars of 8.
    const double bredd = static_cast<double>(yta.width()) / n;
    const int stapel = std::max(2, static_cast<int>(bredd * 0.6));
    // Labels are thinned out when slots are narrow. If "00 " is 18 pixels wide and a slot 14, 18 /
    // 14 + 1 = 2, so every second slot gets one.
    const int etikettvar =
        std::max(1, fm.horizontalAdvance(QStringLiteral("00 ")) / std::max(1, static_cast<int>(bredd)) + 1);
    QPolygonF linje;
    for (int i = 0; i < n; ++i) {
        const historik::Summa& s = staplar_[static_cast<size_t>(i)];
        const int x = yta.left() + static_cast<int>(bredd * i + (bredd - stapel) / 2);
        int y = yta.bottom();
        // Stacked from the bottom up: y is the top of what has been drawn so far, and each part
        // with a height moves it.
        for (const auto& [antal, farg] : {std::pair{s.gjorda, kGjord}, std::pair{s.uppskjutna, kUppskjuten},
                                          std::pair{s.avbrutna, kAvbruten}}) {
            // Multiplied before dividing, as 3 / 4 would be 0 in whole numbers: 3 of 4 at a height
            // of 180 give 135. Each part is rounded down, so a stack cannot rise above the chart.
            const int h = antal * yta.height() / hogst;
            if (h > 0) {
                p.fillRect(x, y - h, stapel, h, farg);
                y -= h;
            }
        }
        // The point sits in the middle of the slot and is measured against the hours scale, not
        // against the exercises.
        linje << QPointF(yta.left() + bredd * (i + 0.5),
                         yta.bottom() - static_cast<double>(s.aktivMinuter) * yta.height() / hogstAktiv);
        // The last slot gets a label whatever the step is.
        if (i % etikettvar == 0 || i == n - 1) {
            p.setPen(Qt::black);
            const QString text =
                veckor_ ? QStringLiteral("v%1").arg(s.fran.weekNumber()) : QString::number(s.fran.day());
            // The box reaches 10 pixels beyond the slot on both sides, which leaves room for a
            // text wider than its slot.
            p.drawText(QRectF(yta.left() + bredd * i - 10, yta.bottom() + 3, bredd + 20, fm.height()),
                       Qt::AlignHCenter, text);
        }
    }
    // The line comes after all the bars so that none of them covers it.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kAktiv, 2));
    p.drawPolyline(linje);
    for (const QPointF& q : linje)
        p.drawEllipse(q, 2, 2);
}

TStatistik::TStatistik(historik::Historiklager* lager, const QDateTime& nu, QWidget* parent)
    : QDialog(parent)
    , lager_(lager)
    , nu_(nu) {
    setObjectName(QStringLiteral("Statistik"));
    setWindowTitle(QStringLiteral("Statistik"));
    grund(this, Qt::white);
    setFixedSize(520, 340);

    const QDate idag = nu_.date();
    if (lager_) {
        // The Monday eleven weeks before this week's Monday: on a Wednesday 1 - 3 - 77 = -79 days.
        // That is at least 77 days back, so the 7 and 30 day periods are covered by the same read.
        // periodstart() has the same formula and must stay in step.
        const QDate forsta = idag.addDays(1 - idag.dayOfWeek() - 7 * (kVeckor - 1));
        handelser_ =
            lager_->las(forsta.startOfDay(nu_.timeZone()), idag.addDays(1).startOfDay(nu_.timeZone()));
    }

    // front() needs perDag to return an entry even for a day without events.
    Idag = etikett(this, "Idag", historik::idagText(historik::perDag(handelser_, idag, 1).front()),
                   {12, 12, 0, 0});
    Dagar7 = skapa<QRadioButton>(this, "Dagar7", 12, 36, 90, 20);
    Dagar7->setText(QStringLiteral("&7 dagar"));
    Dagar30 = skapa<QRadioButton>(this, "Dagar30", 104, 36, 90, 20);
    Dagar30->setText(QStringLiteral("&30 dagar"));
    Veckor12 = skapa<QRadioButton>(this, "Veckor12", 196, 36, 100, 20);
    Veckor12->setText(QStringLiteral("12 &veckor"));
    // Checked before the signals are connected, since VisningClick uses Diagram, which does not
    // exist yet. The first drawing is the explicit call at the end.
    Dagar7->setChecked(true);
    for (QRadioButton* r : {Dagar7, Dagar30, Veckor12}) {
        r->setFont(typsnitt());
        // A switch toggles two buttons, one off and one on; reacting only to the one turned on
        // draws the chart once.
        connect(r, &QRadioButton::toggled, this, [this](bool pa) {
            if (pa)
                VisningClick();
        });
    }
    Diagram = placera(new Stapeldiagram(this), "Diagram", {12, 62, 496, 220});
    Forklaring =
        etikett(this, "Forklaring",
                QStringLiteral("Gröna: gjorda · gula: uppskjutna · röda: avbrutna · linjen: aktiva timmar"),
                {12, 286, 0, 0});
    Exportera = skapa<QPushButton>(this, "Exportera", 332, 306, 88, 25);
    Exportera->setText(QStringLiteral("&Exportera…"));
    Stang = skapa<QPushButton>(this, "Stang", 428, 306, 80, 25);
    Stang->setText(QStringLiteral("Stäng"));
    Stang->setDefault(true);
    connect(Exportera, &QPushButton::clicked, this, [this] { ExporteraClick(); });
    connect(Stang, &QPushButton::clicked, this, &QDialog::accept);

    // Cancelling the file dialog gives an empty string, which ExporteraClick takes as no export.
    valjFil = [this] {
        const QString forslag = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                QStringLiteral("/rastino-%1.csv").arg(nu_.date().toString(Qt::ISODate));
        return QFileDialog::getSaveFileName(this, QStringLiteral("Exportera historiken"), forslag,
                                            QStringLiteral("CSV-filer (*.csv)"));
    };
    VisningClick();
    centreraVidPekaren(this);
}

// Today counts as a day of the period, hence 6 and 29 days back for 7 and 30. The choice must
// match the one in VisningClick, or the export would differ from the bars.
QDateTime TStatistik::periodstart() const {
    const QDate idag = nu_.date();
    const QDate forsta = Dagar7->isChecked()    ? idag.addDays(-6)
                         : Dagar30->isChecked() ? idag.addDays(-29)
                                                : idag.addDays(1 - idag.dayOfWeek() - 7 * (kVeckor - 1));
    return forsta.startOfDay(nu_.timeZone());
}

void TStatistik::VisningClick() {
    const QDate idag = nu_.date();
    if (Veckor12->isChecked())
        Diagram->visa(historik::perVecka(handelser_, idag, kVeckor), true);
    else
        Diagram->visa(historik::perDag(handelser_, idag, Dagar7->isChecked() ? 7 : 30), false);
    // A screen reader cannot see the bars: the chart says its period and its figures in words.
    const QString period = Veckor12->isChecked() ? QStringLiteral("de senaste 12 veckorna")
                           : Dagar7->isChecked() ? QStringLiteral("de senaste 7 dagarna")
                                                 : QStringLiteral("de senaste 30 dagarna");
    // Must follow visa(), because the words are made from the sums the chart now holds.
    namnge(Diagram, QStringLiteral("Diagram över ") + period, historik::periodText(Diagram->staplar()));
}

void TStatistik::ExporteraClick() {
    // Calling an empty std::function would throw, so an unset valjFil counts as a cancelled
    // choice.
    const QString fil = valjFil ? valjFil() : QString();
    if (fil.isEmpty())
        return;
    std::vector<historik::Handelse> urval;
    const QDateTime fran = periodstart();
    // A lower limit is enough, as the list was read only up to the end of today.
    std::copy_if(handelser_.begin(), handelser_.end(), std::back_inserter(urval),
                 [&](const historik::Handelse& h) { return h.tid >= fran; });
    const Sparresultat r = sparfil::spara(fil, historik::csv(urval));
    // Success is silent. Both values go into one arg() call, so a "%2" in the file name is not
    // taken for a placeholder.
    if (r.fel != Sparfel::Inget)
        ruta::visa(QStringLiteral("Rastino"),
                   QStringLiteral("Historiken kunde inte sparas i %1: %2").arg(fil, r.orsak), Ikon::Fel,
                   this);
}
