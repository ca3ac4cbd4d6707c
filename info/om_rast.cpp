#include "info/om_rast.h"

#include "fonsterkit/komponent.h"
#include "platform/skrivbord.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace komponent;

namespace {

// The people and organisations of this program; all of them made up for it.
const char* const kTack = "Testgruppen\n"
                          "***********\n"
                          "Karin Ekholm\n"
                          "Olof Strandvik\n"
                          "Sara Lindblad\n"
                          "Jonas Hägerström\n"
                          "\n"
                          "Sjukgymnaster\n"
                          "*************\n"
                          "Eva Holmqvist\n"
                          "Per Aspelund\n"
                          "\n"
                          "Modeller\n"
                          "********\n"
                          "Nicke och Lotta\n"
                          "\n"
                          "Vi vill också tacka följande företag och organisationer för deras "
                          "utvärderingar och tester:\n"
                          "\n"
                          "Norrskens Kontorsservice AB\n"
                          "Tallbacka Verkstäder HB\n"
                          "Föreningen Friska Händer\n"
                          "Bergsjö Datakonsult\n"
                          "\n"
                          "...och alla andra som tagit en paus tillsammans med oss!";

} // namespace

TOmrast::TOmrast(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Omrast"));
    setWindowTitle(QStringLiteral("Om Rastino"));
    grund(this, Qt::white);
    // The outer size is 253 x 391; the frame takes its share of it. One size only: the layout is
    // placed by pixel, and a larger window would leave it in a corner of white.
    setFixedSize(245, 361);

    p2 = panel(this, "p2", {4, 19, 237, 302}, kPanelfarg);
    l2 = etikett(p2, "l2", QStringLiteral("Utvecklingsansvarig"), {8, 32, 0, 0}, Qt::white);
    l3 = etikett(p2, "l3", QStringLiteral("Maria Sandell"), {8, 48, 0, 0}, Qt::white);
    l4 = etikett(p2, "l4", QStringLiteral("Marknadsansvarig"), {8, 72, 0, 0}, Qt::white);
    l5 = etikett(p2, "l5", QStringLiteral("Henrik Dalgren"), {8, 88, 0, 0}, Qt::white);
    l1 = etikett(p2, "l1", QStringLiteral("Ett stort och varmt  tack till:"), {8, 120, 0, 0}, Qt::white);
    m1 = skapa<QPlainTextEdit>(p2, "m1", 8, 136, 217, 153);
    m1->setPlainText(QString::fromUtf8(kTack));
    m1->setReadOnly(true);
    namnge(m1, l1->text().simplified().chopped(1));
    m1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    p7 = titelflik(this, "p7", QStringLiteral("Utvecklat av"), {14, 11, 75, 18});
    b4 = skapa<QPushButton>(this, "b4", 80, 328, 75, 25);
    b4->setText(QStringLiteral("Stäng"));
    connect(b4, &QPushButton::clicked, this, [this] { b4Click(); });
    centreraVidPekaren(this);
}

void TOmrast::b4Click() {
    accept();
}

void TOmrast::keyPressEvent(QKeyEvent* e) {
    // The window has no key handler of its own: Escape closes nothing here.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
