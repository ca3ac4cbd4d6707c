/*
 * Builds a fixed-size dialog whose links open pages of the web site in the browser. A click runs
 * the link's vidKlick, which calls the matching method here, and that passes a path to oppna() to
 * be turned into a full address. Opening a page leaves the dialog open. Escape is caught before
 * QDialog sees it and asks a question first, while the close button accepts at once.
 */
#include "info/UOnline.h"

#include "core/tjanster.h"
#include "fonsterkit/komponent.h"
#include "info/webbplats.h"
#include "platform/meddelanden.h"
#include "platform/skrivbord.h"
#include "platform/webboppnare.h"

#include <QKeyEvent>
#include <QPushButton>

using namespace komponent;

namespace {

// A link: white, underlined, with a hand cursor; reached by Tab and opened by Enter or Space as well,
// named by its address and what it opens.
Klickbar* lank(QWidget* far, const char* namn, const QString& text, int x, int y, const QString& oppnar) {
    auto* l = etikett<Klickbar>(far, namn, text, {x, y, 0, 0}, Qt::white);
    // Changing a copy of the label's own font keeps its typeface and size.
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setCursor(Qt::PointingHandCursor);
    // A plain label takes no focus. With TabFocus the keyboard reaches the link, but a mouse click
    // does not move the focus to it.
    l->setFocusPolicy(Qt::TabFocus);
    namnge(l, text, QStringLiteral("Öppnar ") + oppnar + QStringLiteral(" i webbläsaren"));
    return l;
}

void oppna(const QString& sokvag) {
    tjanster().webb->oppna(webbadress(sokvag));
}

} // namespace

TOnline::TOnline(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Online"));
    setWindowTitle(QStringLiteral("Rastino - Online"));
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be given again. It also hides a
    // visible window, which does no harm before the first show.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(246, 361);
    grund(this, Qt::white);

    // What lies in the panel is placed relative to it: Label1 at 24, 32 appears at 28, 51 in the
    // window.
    Panel2 = panel(this, "Panel2", {4, 19, 237, 302}, kPanelfarg);
    Label1 = etikett(Panel2, "Label1", webbplatsdoman() + QStringLiteral(" innehåller allt om Rastino"),
                     {24, 32, 0, 0}, Qt::white);
    StaticText1 = lank(Panel2, "StaticText1", webbplats(), 40, 48, QStringLiteral("Rastinos webbplats"));
    Label2 = etikett(Panel2, "Label2", QStringLiteral("Behöver du hjälp eller råd kring "), {24, 96, 0, 0},
                     Qt::white);
    Label3 = etikett(Panel2, "Label3", QStringLiteral("användningen av Rastino"), {24, 112, 0, 0}, Qt::white);
    StaticText2 = lank(Panel2, "StaticText2", webbplats() + QStringLiteral("/support"), 40, 128,
                       QStringLiteral("hjälp och råd kring användningen av Rastino"));
    Label4 = etikett(Panel2, "Label4", QStringLiteral("Du kan ladda hem de senaste övningarna"),
                     {24, 176, 0, 0}, Qt::white);
    Label5 =
        etikett(Panel2, "Label5", QStringLiteral("och de nyaste modellerna här"), {24, 192, 0, 0}, Qt::white);
    StaticText3 = lank(Panel2, "StaticText3", webbplats() + QStringLiteral("/update"), 40, 208,
                       QStringLiteral("de senaste övningarna och de nyaste modellerna"));
    // A child of the window, not of the panel, so that it can cross the panel's top edge: it spans
    // 11 to 29, and the panel begins at 19.
    Panel7 = titelflik(this, "Panel7", QStringLiteral("Rastino Online "), {22, 11, 91, 18});
    Button4 = skapa<QPushButton>(this, "Button4", 80, 328, 75, 25);
    Button4->setText(QStringLiteral("Stäng"));

    StaticText1->vidKlick = [this] { StaticText1Click(); };
    StaticText2->vidKlick = [this] { StaticText2Click(); };
    StaticText3->vidKlick = [this] { StaticText3Click(); };
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    centreraVidPekaren(this);
}

void TOnline::FormShow() {
    // Puts the focus on the close button, so no link is selected when the window opens.
    Button4->setFocus();
}

void TOnline::StaticText1Click() {
    oppna({});
}

// The captions lack the trailing slash that the addresses have.
void TOnline::StaticText2Click() {
    oppna(QStringLiteral("/support/"));
}

void TOnline::StaticText3Click() {
    oppna(QStringLiteral("/update/"));
}

void TOnline::Button4Click() {
    accept();
}

// Escape counts as handled whatever the answer is; a no simply leaves the window open.
bool TOnline::Button4KeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape)
        return false;
    if (ruta::fraga(QStringLiteral("Är du säker på att du vill avbryta?"), this))
        reject();
    return true;
}

void TOnline::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // the focus then stays where the user left it.
    if (!e->spontaneous())
        FormShow();
}

void TOnline::keyPressEvent(QKeyEvent* e) {
    // Keys not taken by the button reach the window.
    if (Button4KeyDown(e)) {
        e->accept();
        return;
    }
    // Escape must not get this far, as QDialog would close without asking. Other keys keep their
    // usual effect in a dialog.
    QDialog::keyPressEvent(e);
}
