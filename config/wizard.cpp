/*
 * Builds a five-page setup dialog and turns its answers into the global Parametrar. The
 * constructor makes every page up front at the same spot, and sida decides which one VisaSida
 * leaves visible; Button1Click and Button2Click move that number and keep the buttons in step with
 * it. The lists and radio buttons hold the answers while the user goes back and forth, and
 * Button4Click reads them at the end. That ending and a confirmed Button3Click both run
 * SattGrundvarden, save and close with accept(), so the dialog's result does not tell them apart.
 */
#include "config/wizard.h"

#include "core/installningsregler.h"
#include "fonsterkit/ikoner.h"
#include "fonsterkit/komponent.h"
#include "info/webbplats.h"
#include "platform/felrapport.h"
#include "platform/meddelanden.h"
#include "platform/skrivbord.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace komponent;

namespace wizardregler {

// Copies the factory values field by field instead of the whole struct, so a setting not listed
// here keeps what it had. `wizard` is the one field that does not come from kFabriksvarden: it
// becomes true whichever way the user ended the dialog.
void grundvarden(TParametrar& p) {
    const TParametrar& f = kFabriksvarden;
    p.pagecontrol = f.pagecontrol;
    p.signal = f.signal;
    p.varningsfonster = f.varningsfonster;
    p.Nuvarandeovning = f.Nuvarandeovning;
    p.wizard = true;
    p.keykontroll = f.keykontroll;
    p.muskontroll = f.muskontroll;
    p.mikrokanslighet = f.mikrokanslighet;
    p.showsplash = f.showsplash;
    p.vantahelskarm = f.vantahelskarm;
    p.vantasamtal = f.vantasamtal;
    p.timertyp = f.timertyp;
}

// Covers the same four settings that Button4Click takes from the lists and radio buttons, plus
// timertyp. A new question in the wizard needs its field here too, or Avbryt would leave the old
// value standing.
void standardval(TParametrar& p) {
    const TParametrar& f = kFabriksvarden;
    p.intervall = f.intervall;
    p.antalpergang = f.antalpergang;
    p.mikrointervall = f.mikrointervall;
    p.modellnamn = f.modellnamn;
    p.timertyp = f.timertyp;
}

QString rubrik(int sida) {
    switch (sida) {
    case 1:
        return QStringLiteral("Inledning (sida 1 av 5)");
    case 2:
        return QStringLiteral("Övningar (sida 2 av 5)");
    case 3:
        return QStringLiteral("Mikropaus (sida 3 av 5)");
    case 4:
        return QStringLiteral("Modellval (sida 4 av 5)");
    case 5:
        return QStringLiteral("Användning (sida 5 av 5)");
    }
    return {};
}

// The number of entries sets the height of the text field in sidtextfalt, so long sentences are
// divided by hand, and a sentence that continues on the next line keeps its trailing blank.
QStringList sidtext(int sida) {
    switch (sida) {
    case 1:
        return {
            QStringLiteral("Denna guide hjälper dig att anpassa Rastino så att programmet passar dina "),
            QStringLiteral("behov."),
            QString(),
            QStringLiteral("Svara på frågorna och tryck sedan på knappen 'Nästa'"),
            QString(),
            QStringLiteral("OBS! Du kan när som helst ändra dina inställningar genom att klicka på Rastino "),
            QStringLiteral("ikonen som du finner i systemfönstret längst ner till höger på din dator.")};
    case 2:
        return {
            QStringLiteral("När du suttit vid datorn en tid kommer Rastino att rekommendera dig ett antal "),
            QStringLiteral("enkla fysiska övningar")};
    case 3:
        return {
            QStringLiteral("När du arbetat extra intensivt en tid kommer Rastino att föreslå att du tar en "),
            QStringLiteral("mikropaus. "), QString(),
            QStringLiteral("Mikropausen är ett kort avbrott som är anpassat för att minska risken för "),
            QStringLiteral("förslitningsskador vid intensiva arbetspass med mus och tangentbord.")};
    case 4:
        return {
            QStringLiteral("I Rastino finns från början två modeller som förevisar övningarna. Vem vill du "),
            QStringLiteral("skall visa övningarna?"), QString(),
            QStringLiteral("Obs! Du har alltid möjlighet att välja flera modeller genom att besöka "),
            QStringLiteral("Rastinos hemsida ") + webbplatsUtanSchema() + QLatin1Char('.')};
    case 5:
        return {QStringLiteral("Rastino syns endast som en ikon nere vid klockan."), QString(),
                QStringLiteral("Önskar du ändra någon inställning i Rastino så klicka på denna ikon.")};
    }
    return {};
}

} // namespace wizardregler

namespace {

const QColor kGra(212, 208, 200);
const QColor kMorkgra(128, 128, 128);

// A raised or sunken edge of one pixel, as the taskbar's elements have.
void kant(QPainter& p, const QRect& r, bool upphojd) {
    p.setPen(upphojd ? Qt::white : kMorkgra);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // The bottom and right edges are drawn last and so take the two corners they share with the
    // light or dark lines above, bottom left and top right.
    p.setPen(upphojd ? QColor(64, 64, 64) : Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// The desktop above a grey taskbar.
QPixmap aktivitetsfalt() {
    // The size is that of the labels Image2 and Image3 in byggSida; change them together.
    QPixmap bild(83, 38);
    bild.fill(QColor(58, 110, 165));
    QPainter p(&bild);
    // The bar starts at row 8, which leaves eight rows of desktop colour above it. The white
    // highlight lies at row 9, one row inside the bar.
    p.fillRect(QRect(0, 8, 83, 30), kGra);
    p.setPen(Qt::white);
    p.drawLine(0, 9, 82, 9);
    return bild;
}

// The left end of the taskbar with its start button.
QPixmap startknappsbild() {
    QPixmap bild = aktivitetsfalt();
    QPainter p(&bild);
    // The one-pixel edge has to fall on whole pixels, so smoothing is off for kant and comes on
    // again for the round emblem.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect knapp(2, 13, 56, 22);
    kant(p, knapp, true);
    p.setRenderHint(QPainter::Antialiasing);
    // A small round emblem of our own in place of a maker's logo.
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.setBrush(QColor(60, 170, 60));
    // The circle's centre is 6.5 + 6 = 12.5 across and 17.5 + 6 = 23.5 down, the point where the
    // two white strokes below cross.
    p.drawEllipse(QRectF(6.5, 17.5, 12, 12));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 20), QPointF(12.5, 27));
    p.drawLine(QPointF(9, 23.5), QPointF(16, 23.5));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(21, 13, 36, 22), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Start"));
    return bild;
}

// The notification area at the right end of the taskbar: the program's icon beside the clock.
QPixmap systemfaltsbild() {
    QPixmap bild = aktivitetsfalt();
    QPainter p(&bild);
    const QRect falt(14, 13, 66, 22);
    kant(p, falt, false);
    // The 16-pixel icon at row 16 has three pixels of the 22-pixel field, rows 13 to 34, free
    // above and below it.
    p.drawPixmap(19, 16, ikoner::rita(ikoner::Variant::Program, 16));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(38, 13, 40, 22), Qt::AlignCenter, QStringLiteral("12:00"));
    return bild;
}

// A model's picture: a click, or Space with the focus on it, chooses the model as its radio button does.
QLabel* modellbild(QFrame* sida, const char* namn, int x, const QString& modell, QRadioButton* val) {
    auto* b = skapa<Klickbar>(sida, namn, x, 141, 80, 100);
    // The lambda keeps the bare pointer, so the radio button must exist before the picture is made
    // and live as long as it. Both are children of the same page.
    b->vidKlick = [val] {
        val->setChecked(true);
        val->setFocus();
    };
    b->setCursor(Qt::PointingHandCursor);
    // Tab reaches the picture but a mouse click does not focus it; the click handler gives the
    // focus to the radio button instead.
    b->setFocusPolicy(Qt::TabFocus);
    namnge(b, modell + QStringLiteral(", bild av modellen"), QStringLiteral("Väljer ") + modell);
    return b;
}

// The height of 10 given at first is provisional. The real one needs the field's own font, so it
// is set afterwards: with three lines and a line spacing of 15 it becomes 3 * 15 + 8 = 53 pixels.
QPlainTextEdit* sidtextfalt(QFrame* sida, const char* namn, const QStringList& rader) {
    auto* m = lastext(sida, namn, rader.join(QLatin1Char('\n')), {8, 38, 465, 10},
                      sida->palette().color(QPalette::Window));
    m->document()->setDocumentMargin(2);
    m->resize(465, static_cast<int>(rader.size()) * m->fontMetrics().lineSpacing() + 8);
    return m;
}

} // namespace

// The order matters: byggSida must have filled the list, radio button and picture members before
// the event filters are installed on them and before FormCreate puts pixmaps in the pictures.
TUppstartwizard::TUppstartwizard(QList<QPixmap> modeller, QWidget* parent)
    : QDialog(parent)
    , modeller_(std::move(modeller)) {
    setObjectName(QStringLiteral("Uppstartwizard"));
    setWindowTitle(QStringLiteral("Uppstart av Rastino"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(497, 316);
    grund(this, Qt::white);

    for (int s = 1; s <= 5; ++s)
        byggSida(s);

    Button3 = skapa<QPushButton>(this, "Button3", 8, 283, 75, 25);
    Button3->setText(QStringLiteral("Avbryt"));
    Button2 = skapa<QPushButton>(this, "Button2", 246, 283, 75, 25);
    Button2->setText(QStringLiteral("Föregående"));
    // The buttons start in the state that belongs to page 1: nothing to go back to, and Slutför
    // closed until page 5 is reached.
    Button2->setEnabled(false);
    Button1 = skapa<QPushButton>(this, "Button1", 328, 283, 75, 25);
    Button1->setText(QStringLiteral("Nästa"));
    Button4 = skapa<QPushButton>(this, "Button4", 414, 283, 75, 25);
    Button4->setText(QStringLiteral("Slutför"));
    Button4->setEnabled(false);

    // Every button's handler runs inside felrapport::skyddat, as does the same action when Escape
    // starts it in Button3KeyDown.
    const auto koppla = [this](QPushButton* b, void (TUppstartwizard::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { felrapport::skyddat([&] { (this->*h)(); }); });
    };
    koppla(Button1, &TUppstartwizard::Button1Click);
    koppla(Button2, &TUppstartwizard::Button2Click);
    koppla(Button3, &TUppstartwizard::Button3Click);
    koppla(Button4, &TUppstartwizard::Button4Click);

    QList<QWidget*> tangentmottagare = {Button1,      Button2,      Button3,   Button4,
                                        ComboBox1,    ComboBox2,    ComboBox3, RadioButton1,
                                        RadioButton2, RadioButton5, Image5,    Image1};
    // An event filter sees just the events sent to the object it is installed on, so the line edit
    // inside an editable list is added as an object of its own.
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3})
        tangentmottagare.append(c->lineEdit());
    for (QWidget* w : tangentmottagare)
        w->installEventFilter(this);

    // Tab follows the buttons from left to right on the screen, Avbryt, Föregående, Nästa,
    // Slutför, which is not the order of their numbers.
    setTabOrder(Button3, Button2);
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, Button4);
    Button1->setFocus();

    FormCreate();
    centreraVidPekaren(this);
}

// Makes one page, s from 1 to 5: first the frame, heading and text that the pages have in common,
// then in the switch the members and controls of that page. The name tables are indexed with s - 1
// and have no range check.
void TUppstartwizard::byggSida(int s) {
    static const char* const paneler[] = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5"};
    static const char* const rubriker[] = {"Label1", "Label2", "Label3", "Label4", "Label5"};
    static const char* const texter[] = {"Memo1", "Memo2", "Memo3", "Memo4", "Memo5"};

    auto* p = skapa<QFrame>(this, paneler[s - 1], 8, 8, 481, 265);
    auto* r = etikett(p, rubriker[s - 1], wizardregler::rubrik(s), {8, 6, 0, 0}, QColor(0, 0, 128));
    QFont rf = r->font();
    rf.setPixelSize(21);
    r->setFont(rf);
    // The heading was created with no size of its own, so it is fitted again once the larger font
    // is in place; otherwise the text would be cut off.
    r->adjustSize();
    QPlainTextEdit* m = sidtextfalt(p, texter[s - 1], wizardregler::sidtext(s));
    namnge(m, r->text());
    // The pages lie on top of one another. Page 1 alone starts visible, matching the initial value
    // of sida, so the constructor need not call VisaSida.
    p->setVisible(s == 1);

    switch (s) {
    case 1:
        Panel1 = p, Label1 = r, Memo1 = m;
        break;
    case 2:
        Panel2 = p, Label2 = r, Memo2 = m;
        // The label is made empty, since lucklista writes the sentence into it and then measures
        // it to place the list.
        Label6 = skapa<QLabel>(p, "Label6", 16, 104);
        ComboBox1 = lucklista(p, "ComboBox1", Label6, QStringLiteral("Jag vill öva efter"), 16,
                              {"5", "10", "20", "25", "30", "35", "40", "45", "50", "55", "60", "65", "70",
                               "75", "80", "85", "90", "95", "100"},
                              QStringLiteral("45"));
        Label7 = skapa<QLabel>(p, "Label7", 16, 144);
        ComboBox2 =
            lucklista(p, "ComboBox2", Label7, QStringLiteral("Vid varje övningstillfälle vill jag göra"), 16,
                      {"1", "2", "3", "4", "5"}, QStringLiteral("1"));
        break;
    case 3:
        Panel3 = p, Label3 = r, Memo3 = m;
        Label8 = skapa<QLabel>(p, "Label8", 16, 154);
        ComboBox3 = lucklista(p, "ComboBox3", Label8, QStringLiteral("Jag vill ha mikropaus efter"), 17,
                              {"5", "10", "15", "20", "25", "30", "35", "40"}, QStringLiteral("15"));
        break;
    case 4: {
        Panel4 = p, Label4 = r, Memo4 = m;
        // Radio buttons with the same parent exclude one another in Qt, so the three need no
        // button group as long as they stay direct children of this page. The random choice is
        // preselected, which means one of them is checked when Button4Click looks.
        RadioButton1 = skapa<QRadioButton>(p, "RadioButton1", 16, 142, 200, 20);
        RadioButton1->setText(QStringLiteral("Slumpvis vald (alla)"));
        RadioButton1->setChecked(true);
        RadioButton2 = skapa<QRadioButton>(p, "RadioButton2", 16, 166, 200, 20);
        RadioButton2->setText(QStringLiteral("Nicke"));
        RadioButton5 = skapa<QRadioButton>(p, "RadioButton5", 16, 190, 200, 20);
        RadioButton5->setText(QStringLiteral("Lotta"));
        // The frame is made before its picture because a later sibling is stacked on top. The
        // picture is 80 by 100 at (263, 141) inside a frame of 82 by 102 at (262, 140), which
        // leaves a border of one pixel all round.
        Shape1 = komponent::panel(p, "Shape1", {262, 140, 82, 102});
        Image5 = modellbild(p, "Image5", 263, QStringLiteral("Nicke"), RadioButton2);
        Shape2 = komponent::panel(p, "Shape2", {356, 140, 82, 102});
        Image1 = modellbild(p, "Image1", 357, QStringLiteral("Lotta"), RadioButton5);
        break;
    }
    case 5:
        Panel5 = p, Label5 = r, Memo5 = m;
        Image2 = skapa<QLabel>(p, "Image2", 16, 108, 83, 38);
        Image2->setPixmap(startknappsbild());
        namnge(Image2, QStringLiteral("Aktivitetsfältets startknapp"));
        Image3 = skapa<QLabel>(p, "Image3", 115, 108, 83, 38);
        Image3->setPixmap(systemfaltsbild());
        namnge(Image3, QStringLiteral("Rastinos ikon i systemfältet bredvid klockan"));
        Label9 =
            etikett(p, "Label9", QStringLiteral("Du är nu redo att börja använda Rastino"), {16, 162, 0, 0});
        break;
    }
}

// A sentence whose middle is a run of blanks, with the list standing over that gap.
QComboBox* TUppstartwizard::lucklista(QFrame* sida, const char* namn, QLabel* mening, const QString& fore,
                                      int blanka, const QStringList& poster, const QString& forval) {
    // The end of each sentence is looked up by the list's object name. Renaming a list without
    // changing this table would silently drop the words after the gap and the description given to
    // namnge.
    static const QHash<QString, QString> efter = {
        {QStringLiteral("ComboBox1"), QStringLiteral("minuters arbete (45-60 min rekommenderas)")},
        {QStringLiteral("ComboBox2"), QStringLiteral("st övningar (1-2 Rekommenderas)")},
        {QStringLiteral("ComboBox3"), QStringLiteral("minuters intensivt arbete (15 min rek.)")}};
    const QString blankt(blanka, QLatin1Char(' '));
    mening->setText(fore + blankt + efter.value(QString::fromLatin1(namn)));
    mening->adjustSize();

    const QFontMetrics fm = mening->fontMetrics();
    // The gap is measured in the label's own font, so the list follows whatever font is in use. If
    // a blank is 4 pixels wide, 16 of them make a gap of 64 and a list of 60.
    const int lucka = fm.horizontalAdvance(blankt);
    auto* c = skapa<QComboBox>(sida, namn, 0, 0);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr); // the text stays as the user types it
    c->addItems(poster);
    // The preselected text must be among the entries; if it were not, indexOf would give -1 and
    // the list would start without a choice.
    c->setCurrentIndex(static_cast<int>(poster.indexOf(forval)));
    namnge(c, fore, efter.value(QString::fromLatin1(namn)));
    // On Linux Qt names a drop-down list by its value; its label reaches a screen reader as the
    // sentence it stands in.
    mening->setBuddy(c);
    // Two pixels clear of the words on either side; the narrowest list still shows "100" beside its arrow.
    const int bredd = std::max(lucka - 4, 40);
    const int hojd = c->sizeHint().height();
    // Centres the list over the gap and on the sentence's height. When the minimum width wins, the
    // offset turns negative: a gap of 32 with a list of 40 gives -4, so it reaches 4 pixels over
    // each side.
    c->setGeometry(mening->x() + fm.horizontalAdvance(fore) + (lucka - bredd) / 2,
                   mening->y() + (mening->height() - hojd) / 2, bredd, hojd);
    return c;
}

// Maps a page number to its frame, with null outside 1 to 5. The const_cast merely removes the
// const that the local array added; the members point to non-const frames.
QFrame* TUppstartwizard::panel(int s) const {
    const QFrame* const paneler[] = {Panel1, Panel2, Panel3, Panel4, Panel5};
    return s >= 1 && s <= 5 ? const_cast<QFrame*>(paneler[s - 1]) : nullptr;
}

void TUppstartwizard::FormCreate() {
    sida = 1;
    // Both pictures are set or neither. The numbering is crossed: the first picture goes to Image5
    // and the second to Image1.
    if (modeller_.size() >= 2) {
        Image1->setPixmap(modeller_.at(1));
        Image5->setPixmap(modeller_.at(0));
    }
}

void TUppstartwizard::FormShow() {}

// Must be called after each change of sida. It leaves the buttons alone; their state is the click
// handlers' task.
void TUppstartwizard::VisaSida() {
    for (int s = 1; s <= 5; ++s)
        panel(s)->setVisible(s == sida);
}

// Goes one page forward. Nothing checks the upper limit here: it holds because Nästa is disabled
// on page 5, so a direct call from there would leave no page visible. The answers are not examined
// until Slutför.
void TUppstartwizard::Button1Click() {
    ++sida;
    if (sida == 5) {
        // Slutför takes the focus before Nästa goes: a disabled button hands it to the next one on.
        Button4->setEnabled(true);
        Button4->setFocus();
        Button1->setEnabled(false);
    }
    Button2->setEnabled(true);
    VisaSida();
}

// Goes one page back; the lower limit holds in the same way, through Föregående being disabled on
// page 1.
void TUppstartwizard::Button2Click() {
    --sida;
    if (sida == 1)
        Button2->setEnabled(false);
    // Nästa is enabled before it can be given the focus, and the focus is moved before Slutför is
    // disabled. In another order Qt would pick the next widget itself.
    Button1->setEnabled(true);
    if (focusWidget() == Button4)
        Button1->setFocus();
    Button4->setEnabled(false);
    VisaSida();
}

// Answering no leaves settings and page untouched. After a yes the values are already saved when
// the information box opens, so they stand however long it stays up.
void TUppstartwizard::Button3Click() {
    if (!ruta::fraga(
            QStringLiteral("Att avbryta denna konfiguration innebär att Rastino körs med "
                           "standardinställningar som inte är anpassade för just dig. Är du säker på "
                           "att du vill avbryta?"),
            this))
        return;
    wizardregler::standardval(Parametrar);
    SattGrundvarden();
    SparaInstallningar();
    ruta::visaOverst(
        QStringLiteral("Upplysning"),
        QStringLiteral("Du kan ändra de inställningar som gjorts, under INSTÄLLNINGAR i huvudmenyn"),
        Ikon::Information, this);
    accept();
}

void TUppstartwizard::Button4Click() {
    // The order of the rows decides what an unreadable text leaves behind. With "30" in the first
    // list and "abc" in the second, intervall becomes 30 while the other two fields keep their old
    // values, and the dialog stays open.
    struct Val {
        QComboBox* lista;
        quint16* falt;
    } const val[] = {{ComboBox1, &Parametrar.intervall},
                     {ComboBox2, &Parametrar.antalpergang},
                     {ComboBox3, &Parametrar.mikrointervall}};
    // Each value is stored as soon as its text is converted; the first text that is no number ends
    // Slutför with what came before it changed in memory and nothing saved.
    for (const Val& v : val) {
        const QString text = v.lista->currentText();
        // Any 32-bit number, no range check: the lists take a number as it is.
        const std::optional<qint32> tal = installningar::tolkaHeltal(text);
        if (!tal) {
            ruta::visa(QStringLiteral("Rastino"), installningar::ogiltigtHeltal(text), Ikon::Fel, this);
            return;
        }
        *v.falt = static_cast<quint16>(*tal);
    }
    // The random choice is stored as the constant kSlumpmassig, not as the button's text, whereas
    // the two names are stored as written here.
    if (RadioButton1->isChecked())
        Parametrar.modellnamn = kSlumpmassig;
    if (RadioButton2->isChecked())
        Parametrar.modellnamn = QStringLiteral("Nicke");
    if (RadioButton5->isChecked())
        Parametrar.modellnamn = QStringLiteral("Lotta");
    // Touches none of the four answers above, but has to come before the saving so that the
    // `wizard` mark is stored with them.
    SattGrundvarden();
    SparaInstallningar();
    accept();
}

// Escape counts as handled even when the user answers no to the question, so the key goes no
// further.
bool TUppstartwizard::Button3KeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape)
        return false;
    felrapport::skyddat([this] { Button3Click(); });
    return true;
}

void TUppstartwizard::SattGrundvarden() {
    wizardregler::grundvarden(Parametrar);
}

bool TUppstartwizard::eventFilter(QObject* o, QEvent* e) {
    // The type is tested first because the cast holds for key events alone. Returning true keeps
    // the key from the widget that had the focus.
    if (e->type() == QEvent::KeyPress && Button3KeyDown(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(o, e);
}

void TUppstartwizard::keyPressEvent(QKeyEvent* e) {
    // Escape acts only in the buttons, lists and radio buttons; Enter in a list presses no button.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TUppstartwizard::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and are not a new opening.
    if (!e->spontaneous())
        FormShow();
}
