/*
 * Builds the settings dialog in code, fills it from Parametrar and the exercise catalogue, and
 * writes checked values back. The constructor creates the pages and connects the controls; the
 * values come with the first show. OK and Verkställ share one path: both lists must have a tick,
 * then KontrolleraOchSpara corrects the numbers, stores the settings and saves the exercise file.
 * Some handlers change Parametrar before anything is saved, so closing reloads the stored
 * settings. While the dialog fills itself, fyller_ silences the handlers meant for the user's own
 * page switches, selections and ticks.
 */
#include "config/ConfigUnit.h"

#include "config/uppner.h"
#include "core/arbetstid.h"
#include "core/fonsterfabrik.h"
#include "core/globalaparametrar.h"
#include "core/sokvag.h"
#include "core/tjanster.h"
#include "fonsterkit/komponent.h"
#include "fonsterkit/tillganglighet.h"
#include "platform/felrapport.h"
#include "platform/meddelanden.h"
#include "platform/skrivbord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>

using namespace installningar;
using namespace komponent;

namespace {

// The side of a preview picture in pixels; Panel1 is 112 wide and high to leave one pixel around
// it for the frame.
constexpr int kBildsida = 110;

QGroupBox* grupp(QWidget* agare, const char* namn, const QRect& plats, const QString& rubrik) {
    return placera(new QGroupBox(rubrik, agare), namn, plats);
}

// A small "?" named after the help it opens; made last in its group, it comes last in its tab order.
QPushButton* hjalpknapp(QWidget* g, const char* namn, const QRect& plats, const QString& amne) {
    auto* k = placera(new QPushButton(QStringLiteral("?"), g), namn, plats);
    k->setCursor(Qt::WhatsThisCursor);
    // In a dialog an auto-default button can be pressed by Enter from another control; without
    // this, Enter in a number field could open a help text.
    k->setAutoDefault(false);
    namnge(k, QStringLiteral("Hjälp om ") + amne);
    return k;
}

// At the right edge of its group near the bottom.
QPushButton* hjalpknapp(QGroupBox* g, const char* namn, const QString& amne) {
    // Reads the group's size, so the group must have its geometry first. A group of 297 x 118 puts
    // the button at x = 277, y = 96.
    return hjalpknapp(g, namn, QRect(g->width() - 14 - 6, g->height() - 16 - 6, 14, 16), amne);
}

// A numeric field with its up/down pair beside it.
QLineEdit* talfalt(QWidget* agare, const char* namn, const QRect& plats) {
    return placera(new QLineEdit(agare), namn, plats);
}

// Shares the field's parent, so the field's geometry can be used as it is. QRect::right() is the
// last pixel inside: a field at x = 124 with width 40 ends at 163 and the arrows start at 164.
Uppner* uppner(QLineEdit* falt, const char* namn, Stegomrade omrade) {
    const QRect f = falt->geometry();
    return placera(new Uppner(falt, omrade, falt->parentWidget()), namn,
                   QRect(f.right() + 1, f.top(), 16, f.height()));
}

QListWidget* checklista(QWidget* agare, const char* namn) {
    auto* l = placera(new QListWidget(agare), namn, QRect(4, 4, 137, 175));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// A preview picture of its file; an empty picture when the file is missing or unreadable, so that
// rows and pictures stay paired.
QPixmap lasForhandsbild(quint16 nummer) {
    QPixmap bild(kBildsida, kBildsida);
    bild.fill(Qt::transparent);
    QImage fil(sokvag::hitta(QStringLiteral("preview\\%1.bmp").arg(nummer)));
    // The transparent square is returned instead of a null picture, so each listed exercise still
    // adds one entry to Previewlist.
    if (fil.isNull())
        return bild;
    // Scaled to fit with its proportions kept, then centred: a file of 220 x 110 becomes 110 x 55
    // and is drawn at y = 27.
    if (fil.size() != bild.size())
        fil = fil.scaled(bild.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&bild);
    p.drawImage((kBildsida - fil.width()) / 2, (kBildsida - fil.height()) / 2, fil);
    return bild;
}

// Gives -1 when nothing is selected, which the callers test before they use the row.
int valdRad(const QListWidget* lista) {
    const QList<QListWidgetItem*> valda = lista->selectedItems();
    return valda.isEmpty() ? -1 : lista->row(valda.first());
}

// An empty list counts as nothing ticked, so the checks before saving also refuse when no exercise
// is listed.
bool nagonMarkerad(const QListWidget* lista) {
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

// A key that types a character into a field, as opposed to one that moves, deletes or leaves.
bool skrivTecken(const QKeyEvent* k) {
    if (k->text().isEmpty())
        return false;
    // These keys can carry text of their own, such as a carriage return, so the test for empty
    // text does not catch them. Backspace is not among them: where it carries text, tillatetTecken
    // decides.
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        return true;
    }
}

// Sets a flag for the life of a scope.
struct Flagga {
    bool& f;
    // The earlier value is put back rather than false, so a nested Flagga does not end the silence
    // of an outer one.
    bool forra;
    explicit Flagga(bool& flagga)
        : f(flagga)
        , forra(flagga) {
        f = true;
    }
    ~Flagga() { f = forra; }
};

} // namespace

// Creates and connects the controls but reads no settings; FormShow does that at the first show.
TConfigform::TConfigform(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Configform"));
    setWindowTitle(QStringLiteral("Rastino - Inställningar "));
    setFixedSize(321, 401);
    setFont(komponent::typsnitt());

    tillganglighet::installera();
    PageControl1 = placera(new QTabWidget(this), "PageControl1", rect());
    namnge(PageControl1, QStringLiteral("Inställningar"));
    // Created without a parent: addTab hands the pages over to the tab widget, which then owns
    // them.
    Tab1 = new QWidget;
    Tab1->setObjectName(QStringLiteral("Tab1"));
    Tab2 = new QWidget;
    Tab2->setObjectName(QStringLiteral("Tab2"));
    Tab4 = new QWidget;
    Tab4->setObjectName(QStringLiteral("Tab4"));
    // The order of these calls gives the page indexes that FormShow and PageControl1Change compare
    // with the Sida constants, so a page cannot be moved here alone.
    PageControl1->addTab(Tab1, QStringLiteral("Påminnelse"));
    PageControl1->addTab(Tab2, QStringLiteral("Övningar"));
    PageControl1->addTab(Tab4, QStringLiteral("Avancerat"));
    TabArbetstid = new QWidget;
    TabArbetstid->setObjectName(QStringLiteral("TabArbetstid"));
    PageControl1->addTab(TabArbetstid, QStringLiteral("Arbetstid"));
    // The order matters: byggTab4 also sets properties on two buttons that byggTab2 creates.
    byggTab1();
    byggTab2();
    byggTab4();
    byggArbetstid();

    // Along the bottom edge, over the pages' lower margin.
    OK = placera(new QPushButton(QStringLiteral("OK"), this), "OK", QRect(78, 368, 75, 25));
    Avbryt = placera(new QPushButton(QStringLiteral("Avbryt"), this), "Avbryt", QRect(159, 368, 75, 25));
    Verkstall =
        placera(new QPushButton(QStringLiteral("Verkställ"), this), "Verkstall", QRect(240, 368, 75, 25));
    for (QPushButton* k : {OK, Avbryt, Verkstall}) {
        // Keeps Enter in a field from pressing one of these, which could save and close the dialog
        // in the middle of an entry.
        k->setAutoDefault(false);
        k->raise();
    }
    // Enabled by the change handlers, and disabled again once the shown values match the saved
    // ones.
    Verkstall->setEnabled(false);

    // Last, because it connects and filters controls from all pages and would meet null pointers
    // earlier.
    koppla();
}

TConfigform::~TConfigform() = default;

void TConfigform::byggTab1() {
    GroupBox1 = grupp(Tab1, "GroupBox1", QRect(8, 8, 297, 118), QStringLiteral("Intervall för övning"));
    Label1 = etikett(GroupBox1, "Label1", QStringLiteral("Jag vill öva efter:"), QRect(12, 24, 110, 16));
    ovningsintervall = talfalt(GroupBox1, "ovningsintervall", QRect(124, 21, 40, 22));
    ovningUpDown = uppner(ovningsintervall, "ovningUpDown", kOvningsomrade);
    Label2 = etikett(GroupBox1, "Label2", QStringLiteral("minuter"), QRect(186, 24, 80, 16));
    Label3 = etikett(GroupBox1, "Label3", QStringLiteral("Tiden ska räknas:"), QRect(12, 52, 200, 16));
    // The two radio buttons share a parent, which makes them exclude each other without a button
    // group.
    Timertyp_1 = placera(new QRadioButton(QStringLiteral("med anpassning efter hur jag jobbar"), GroupBox1),
                         "Timertyp_1", QRect(20, 70, 255, 18));
    Timertyp_2 = placera(new QRadioButton(QStringLiteral("endast efter klockan"), GroupBox1), "Timertyp_2",
                         QRect(20, 90, 255, 18));
    namngeFalt(ovningsintervall, Label1, Label2);
    help_B_Mainintervall =
        hjalpknapp(GroupBox1, "help_B_Mainintervall", QStringLiteral("övningsintervallet"));

    GroupBox2 = grupp(Tab1, "GroupBox2", QRect(8, 134, 297, 76), QStringLiteral("Intervall för mikropaus"));
    Label4 =
        etikett(GroupBox2, "Label4", QStringLiteral("Jag vill göra paus efter:"), QRect(12, 22, 260, 16));
    mikrointervall = talfalt(GroupBox2, "mikrointervall", QRect(12, 42, 40, 22));
    mikroupdown = uppner(mikrointervall, "mikroupdown", kMikroomrade);
    Label5 =
        etikett(GroupBox2, "Label5", QStringLiteral("minuters intensivt arbete"), QRect(74, 45, 190, 16));
    namngeFalt(mikrointervall, Label4, Label5);
    help_B_Mikrointervall = hjalpknapp(GroupBox2, "help_B_Mikrointervall", QStringLiteral("mikropauser"));

    GroupBox3 = grupp(Tab1, "GroupBox3", QRect(8, 218, 297, 74), QStringLiteral("Förvarning"));
    Label7 =
        etikett(GroupBox3, "Label7", QStringLiteral("Jag vill bli förvarnad med:"), QRect(12, 22, 260, 16));
    signal =
        placera(new QCheckBox(QStringLiteral("Ljudsignal"), GroupBox3), "signal", QRect(20, 42, 110, 18));
    varningsfonster = placera(new QCheckBox(QStringLiteral("Blinksignal"), GroupBox3), "varningsfonster",
                              QRect(136, 42, 120, 18));
    help_B_forv = hjalpknapp(GroupBox3, "help_B_forv", QStringLiteral("förvarning"));
}

void TConfigform::byggTab2() {
    GroupBox4 = grupp(Tab2, "GroupBox4", QRect(8, 4, 297, 262), QStringLiteral("Urval av övningar"));
    byggOvningsval(GroupBox4);

    GroupBox5 = grupp(Tab2, "GroupBox5", QRect(8, 272, 297, 68), QStringLiteral("Övningstillfälle"));
    Label8 = etikett(GroupBox5, "Label8", QStringLiteral("Vid varje övningstillfälle vill jag göra:"),
                     QRect(12, 20, 270, 16));
    antalpergang = talfalt(GroupBox5, "antalpergang", QRect(12, 38, 40, 22));
    antalpergangupdown = uppner(antalpergang, "antalpergangupdown", kAntalomrade);
    Label9 = etikett(GroupBox5, "Label9", QStringLiteral("st övningar"), QRect(74, 41, 120, 16));
    namngeFalt(antalpergang, Label8, Label9);
    help_B_Antalovningar = hjalpknapp(GroupBox5, "help_B_Antalovningar", QStringLiteral("antal övningar"));
}

void TConfigform::byggOvningsval(QWidget* g) {
    PageControl2 = placera(new QTabWidget(g), "PageControl2", QRect(8, 20, 266, 208));
    Val = new QWidget;
    Val->setObjectName(QStringLiteral("Val"));
    Prioritet = new QWidget;
    Prioritet->setObjectName(QStringLiteral("Prioritet"));
    PageControl2->addTab(Val, QStringLiteral("Val"));
    PageControl2->addTab(Prioritet, QStringLiteral("Prioritet"));

    Ovn = checklista(Val, "Ovn");
    namnge(Ovn, QStringLiteral("Valda övningar"));
    Label6 = etikett(Val, "Label6", QStringLiteral("Exempel på rörelse"), QRect(146, 122, 114, 16));
    Forhandsvisa = placera(new QPushButton(QStringLiteral("Förhandsvisa Övning"), Val), "Forhandsvisa",
                           QRect(142, 146, 116, 25));
    // Enabled by OvnClick when a row is selected, since the preview needs an exercise to show.
    Forhandsvisa->setEnabled(false);

    OvnPrio = checklista(Prioritet, "OvnPrio");
    l1 = etikett(Prioritet, "l1", QStringLiteral("Prioriterad övning visas"), QRect(146, 120, 114, 16));
    l14 = etikett(Prioritet, "l14", QStringLiteral("oftare än andra."), QRect(146, 136, 114, 16));
    namnge(OvnPrio, QStringLiteral("Prioriterade övningar"), l1->text() + QLatin1Char(' ') + l14->text());
    Resetovn =
        placera(new QPushButton(QStringLiteral("Återställ"), Prioritet), "Resetovn", QRect(146, 154, 80, 25));

    // Over both inner pages, at the right of the lists.
    Panel1 = panel(g, "Panel1", QRect(160, 48, 112, 112));
    Previewbild = placera(new QLabel(Panel1), "Previewbild", QRect(1, 1, kBildsida, kBildsida));
    namnge(Previewbild, QStringLiteral("Förhandsbild av den valda övningen"));

    Label12 = etikett(g, "Label12", QStringLiteral("Val av modell"), QRect(12, 236, 90, 16));
    Modellval = placera(new QComboBox(g), "Modellval", QRect(104, 232, 150, 22));
    Modellval->setEditable(true);
    // Enter in the edit field does not add the typed text to the list of models.
    Modellval->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is the model name, letter by letter.
    Modellval->setCompleter(nullptr);
    // The first entry, there even without a catalogue; FyllModellval appends the catalogue's
    // models after it.
    Modellval->addItem(kSlumpmassig);
    namngeFalt(Modellval, Label12);
    help_B_urval =
        hjalpknapp(g, "help_B_urval", QRect(277, 212, 14, 16), QStringLiteral("urval av övningar"));
}

void TConfigform::byggTab4() {
    GroupBox6 = grupp(Tab4, "GroupBox6", QRect(8, 8, 297, 132), QStringLiteral("Mikropausinställningar"));
    Musbelastning =
        placera(new QCheckBox(QStringLiteral("Jag vill göra mikropauser under musarbete"), GroupBox6),
                "Musbelastning", QRect(10, 22, 282, 18));
    Keybelastning = placera(
        new QCheckBox(QStringLiteral("Jag vill göra mikropauser under tangentbordsarbete"), GroupBox6),
        "Keybelastning", QRect(10, 42, 282, 18));
    Label10 = etikett(GroupBox6, "Label10", QStringLiteral("Nollställ timer efter:"), QRect(12, 70, 260, 16));
    Mikronoll = talfalt(GroupBox6, "Mikronoll", QRect(12, 90, 40, 22));
    Mikronollupdown = uppner(Mikronoll, "Mikronollupdown", kKanslighetsomrade);
    Label11 = etikett(GroupBox6, "Label11", QStringLiteral("sekunders inaktivitet"), QRect(74, 93, 190, 16));
    namngeFalt(Mikronoll, Label10, Label11);
    help_B_Mikroinstallning =
        hjalpknapp(GroupBox6, "help_B_Mikroinstallning", QStringLiteral("mikropausinställningar"));

    GroupBox7 = grupp(Tab4, "GroupBox7", QRect(8, 148, 297, 92), QStringLiteral("Övrigt"));
    VisaSplash = placera(new QCheckBox(QStringLiteral("Visa startmeddelande (Splashscreen)"), GroupBox7),
                         "VisaSplash", QRect(10, 22, 282, 18));
    VantaHelskarm =
        placera(new QCheckBox(QStringLiteral("Vänta med pauser när ett program visas i helskärm"), GroupBox7),
                "VantaHelskarm", QRect(10, 42, 282, 18));
    VantaSamtal =
        placera(new QCheckBox(QStringLiteral("Vänta med pauser under samtal och skärmdelning"), GroupBox7),
                "VantaSamtal", QRect(10, 62, 282, 18));

    Label13 =
        etikett(Tab4, "Label13", QStringLiteral("Klicka nedan för att återställa alla grundinställningar"),
                QRect(12, 256, 293, 16));
    Aterstall =
        placera(new QPushButton(QStringLiteral("Återställ"), Tab4), "Aterstall", QRect(12, 276, 80, 25));
    Aterstall->setAutoDefault(false);
    // These buttons sit on the exercise page; they are handled here together with Aterstall for
    // the same reason, to keep Enter from pressing them.
    for (QPushButton* k : {Forhandsvisa, Resetovn})
        k->setAutoDefault(false);
}

void TConfigform::byggArbetstid() {
    GroupBox8 = grupp(TabArbetstid, "GroupBox8", QRect(8, 8, 297, 250), QStringLiteral("Arbetstid"));
    Arbetstid = placera(new QCheckBox(QStringLiteral("Påminn mig bara under arbetstid"), GroupBox8),
                        "Arbetstid", QRect(10, 22, 282, 18));
    // Monday comes first. The same index 0 to 6 is used for the check boxes, the times, the days
    // read in FormShow and the seven time settings written in KontrolleraOchSpara.
    const char* const dagar[] = {"Måndag", "Tisdag", "Onsdag", "Torsdag", "Fredag", "Lördag", "Söndag"};
    for (int i = 0; i < 7; ++i) {
        // Rows stand 27 pixels apart, from y = 52 for Monday to 214 for Sunday. Object names count
        // from 1, so Monday's box is Arbetsdag1.
        const int y = 52 + i * 27;
        const QByteArray n = QByteArray::number(i + 1);
        Arbetsdag.append(placera(new QCheckBox(QString::fromUtf8(dagar[i]), GroupBox8),
                                 QByteArray("Arbetsdag" + n).constData(), QRect(10, y, 100, 20)));
        const auto klocka = [&](const char* namn, int x) {
            auto* t =
                placera(new QTimeEdit(GroupBox8), QByteArray(namn + n).constData(), QRect(x, y - 1, 64, 22));
            t->setDisplayFormat(QStringLiteral("HH:mm"));
            // The column decides the spoken name: the dash stands at x = 190, so the field at 120
            // is the start and the one at 206 the end.
            namnge(t, QString::fromUtf8(dagar[i]) +
                          (x < 190 ? QStringLiteral(" från") : QStringLiteral(" till")));
            return t;
        };
        Arbetefran.append(klocka("Arbetefran", 120));
        etikett(GroupBox8, QByteArray("Arbetestreck" + n).constData(), QStringLiteral("–"),
                QRect(190, y + 2, 12, 16));
        Arbetetill.append(klocka("Arbetetill", 206));
    }
}

void TConfigform::koppla() {
    // Every handler runs under the top-level error report: an error ends the handler, not the dialog.
    const auto skyddad = [this](void (TConfigform::*handlare)()) {
        return [this, handlare] { felrapport::skyddat([&] { (this->*handlare)(); }); };
    };
    connect(OK, &QPushButton::clicked, this, skyddad(&TConfigform::OKClick));
    connect(Verkstall, &QPushButton::clicked, this, skyddad(&TConfigform::VerkstallClick));
    connect(Avbryt, &QPushButton::clicked, this, skyddad(&TConfigform::AvbrytClick));
    connect(Aterstall, &QPushButton::clicked, this, skyddad(&TConfigform::AterstallClick));
    connect(help_B_Mainintervall, &QPushButton::clicked, this,
            skyddad(&TConfigform::help_B_MainintervallClick));
    connect(help_B_Mikrointervall, &QPushButton::clicked, this,
            skyddad(&TConfigform::help_B_MikrointervallClick));
    connect(help_B_forv, &QPushButton::clicked, this, skyddad(&TConfigform::help_B_forvClick));
    connect(help_B_Antalovningar, &QPushButton::clicked, this,
            skyddad(&TConfigform::help_B_AntalovningarClick));
    connect(help_B_Mikroinstallning, &QPushButton::clicked, this,
            skyddad(&TConfigform::help_B_MikroinstallningClick));
    connect(help_B_urval, &QPushButton::clicked, this, skyddad(&TConfigform::help_B_urvalClick));
    connect(Forhandsvisa, &QPushButton::clicked, this, skyddad(&TConfigform::ForhandsvisaClick));
    connect(Resetovn, &QPushButton::clicked, this, skyddad(&TConfigform::ResetovnClick));

    // Not held back by fyller_: setting these texts from code also enables Verkstall, which is why
    // FormShow disables it as its last step.
    for (QLineEdit* f : {ovningsintervall, mikrointervall, Mikronoll})
        connect(f, &QLineEdit::textChanged, this, skyddad(&TConfigform::signalClick));
    for (QAbstractButton* k : std::initializer_list<QAbstractButton*>{
             signal, varningsfonster, Timertyp_1, Timertyp_2, Musbelastning, Keybelastning, VisaSplash,
             VantaHelskarm, VantaSamtal})
        connect(k, &QAbstractButton::toggled, this, skyddad(&TConfigform::signalClick));
    // Has a handler of its own because a zero is answered while the user types, not first on
    // saving.
    connect(antalpergang, &QLineEdit::textChanged, this, skyddad(&TConfigform::antalpergangChange));
    connect(Arbetstid, &QAbstractButton::toggled, this, skyddad(&TConfigform::signalClick));
    for (int i = 0; i < 7; ++i) {
        connect(Arbetsdag[i], &QAbstractButton::toggled, this, skyddad(&TConfigform::signalClick));
        connect(Arbetefran[i], &QTimeEdit::timeChanged, this, skyddad(&TConfigform::signalClick));
        connect(Arbetetill[i], &QTimeEdit::timeChanged, this, skyddad(&TConfigform::signalClick));
    }

    // Only the user's page switches and edits reach these; the dialog's own filling does not.
    const auto anvandare = [this, skyddad](void (TConfigform::*handlare)()) {
        return [this, h = skyddad(handlare)] {
            // Read when the signal arrives, not when it is connected, so the same connection is
            // silent during a filling and active afterwards.
            if (!fyller_)
                h();
        };
    };
    connect(PageControl1, &QTabWidget::currentChanged, this, anvandare(&TConfigform::PageControl1Change));
    connect(Modellval, &QComboBox::editTextChanged, this, anvandare(&TConfigform::ModellvalChange));
    connect(Ovn, &QListWidget::itemSelectionChanged, this, anvandare(&TConfigform::OvnClick));
    connect(OvnPrio, &QListWidget::itemSelectionChanged, this, anvandare(&TConfigform::OvnPrioClick));
    connect(Ovn, &QListWidget::itemChanged, this, anvandare(&TConfigform::OvnClickCheck));
    connect(OvnPrio, &QListWidget::itemChanged, this, anvandare(&TConfigform::OvnPrioClickCheck));

    // Controls in this list ask before Escape closes the dialog. For the others, such as the time
    // fields and the help buttons, Escape ends in keyPressEvent without effect.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ovningsintervall, mikrointervall, antalpergang, Mikronoll, signal, varningsfonster,
             Musbelastning, Keybelastning, VisaSplash, VantaHelskarm, VantaSamtal, Aterstall, Avbryt, Ovn,
             OvnPrio, Modellval, Forhandsvisa})
        w->installEventFilter(this);
    if (Modellval->lineEdit())
        Modellval->lineEdit()->installEventFilter(this);
}

// Finds the control that a correction from kontrollera belongs to. Antalpergang leaves the switch
// and is returned below, so that the function has a value to return on every path.
QLineEdit* TConfigform::falt(Falt f) const {
    switch (f) {
    case Falt::Mikrointervall:
        return mikrointervall;
    case Falt::Ovningsintervall:
        return ovningsintervall;
    case Falt::Mikronoll:
        return Mikronoll;
    case Falt::Antalpergang:
        break;
    }
    return antalpergang;
}

// Returning true swallows the key. The handlers run inside skyddat and report through stoppad,
// which starts as false: a key that nobody stops goes on to its control.
bool TConfigform::eventFilter(QObject* objekt, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objekt, e);
    auto* k = static_cast<QKeyEvent*>(e);
    bool stoppad = false;
    felrapport::skyddat([&] {
        if (k->key() == Qt::Key_Escape) {
            // Taken whether the user answers yes or no, so Escape does not travel on to the
            // control.
            stoppad = AvbrytKeyDown(k->key());
            return;
        }
        const bool talfalt = objekt == ovningsintervall || objekt == mikrointervall ||
                             objekt == antalpergang || objekt == Mikronoll;
        // The order of the tests is needed: skrivTecken has already refused an empty text when
        // front() is called. Only the first character is judged.
        if (talfalt && skrivTecken(k))
            stoppad = !ovningsintervallKeyPress(k->text().front());
    });
    return stoppad || QDialog::eventFilter(objekt, e);
}

void TConfigform::keyPressEvent(QKeyEvent* e) {
    // Escape reaches the dialog only from controls without the question: it does nothing there.
    if (e->key() == Qt::Key_Escape) {
        // Passed on to QDialog, Escape would reject the dialog and the user's changes would be
        // lost without a question.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TConfigform::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The values are filled in once. Filling them again when the window returns from being
    // minimized would overwrite edits not yet saved.
    if (visad_)
        return;
    visad_ = true;
    centreraVidPekaren(this);
    felrapport::skyddat([this] { FormShow(); });
}

// Both accept() and reject() end here. stangd_ is set first because KontrolleraOchSpara may still
// be waiting in a message box and must learn that the dialog has closed.
void TConfigform::done(int resultat) {
    stangd_ = true;
    QDialog::done(resultat);
    felrapport::skyddat([this] { FormClose(); });
}

// ---- Opening and closing ----

void TConfigform::FormShow() {
    TParametrar& p = Parametrar;
    ovningUpDown->sattPosition(p.intervall);
    mikroupdown->sattPosition(p.mikrointervall);
    Mikronollupdown->sattPosition(p.mikrokanslighet);
    // The text is taken from the position that the arrows hold after sattPosition, not directly
    // from the setting, so field and arrows agree.
    ovningsintervall->setText(QString::number(ovningUpDown->position()));
    mikrointervall->setText(QString::number(mikroupdown->position()));

    signal->setChecked(p.signal);
    varningsfonster->setChecked(p.varningsfonster);
    Musbelastning->setChecked(p.muskontroll);
    Keybelastning->setChecked(p.keykontroll);
    VisaSplash->setChecked(p.showsplash);
    VantaHelskarm->setChecked(p.vantahelskarm);
    VantaSamtal->setChecked(p.vantasamtal);
    const arbetstid::Arbetstid a = arbetstid::ur(p);
    Arbetstid->setChecked(a.pa);
    for (int i = 0; i < 7; ++i) {
        const arbetstid::Dag& d = a.dagar[static_cast<size_t>(i)];
        Arbetsdag[i]->setChecked(d.pa);
        Arbetefran[i]->setTime(d.fran);
        Arbetetill[i]->setTime(d.till);
    }

    {
        // Switching pages here must not run PageControl1Change, which would store the new page and
        // move the focus before the lists are filled.
        const Flagga f(fyller_);
        const Sidval val = sidaFor(p.pagecontrol);
        // val.sida may be empty; an empty optional equals none of the indexes, so it is
        // dereferenced only when it holds one.
        if (val.sida == SidaTab1 || val.sida == SidaTab2 || val.sida == SidaArbetstid)
            PageControl1->setCurrentIndex(*val.sida);
        (p.timertyp ? Timertyp_1 : Timertyp_2)->setChecked(true);
        if (val.sida == SidaTab4)
            PageControl1->setCurrentIndex(SidaTab4);
        // sidaFor asks for the first page to be stored; the name is corrected both in memory and
        // in the stored settings, without waiting for the user to save.
        if (val.skrivTab1) {
            p.pagecontrol = sidnamn(SidaTab1);
            SkrivText(kGrupp, QStringLiteral("pagecontrol"), p.pagecontrol);
        }
    }

    // The lists must be filled before forstaForhandsbild below, which shows the picture of row 0
    // from Previewlist.
    FyllOvningslistor();
    FyllModellval();

    antalpergang->setText(QString::number(p.antalpergang));

    raise();
    activateWindow();
    // The focus goes to a list only when its page is the one on show.
    if (PageControl1->currentIndex() == SidaTab2)
        fokusTillLista();
    forstaForhandsbild();

    Mikronoll->setText(QString::number(p.mikrokanslighet));
    {
        // Without the flag, setting the text would count as the user's choice: ModellvalChange
        // would overwrite the model name and build the lists once more.
        const Flagga f(fyller_);
        Modellval->setEditText(modellIBruk());
    }
    // Must stay last: the texts and ticks set above run signalClick or antalpergangChange, and
    // both enable this button though nothing has been edited.
    Verkstall->setEnabled(false);
}

// Runs after each closing, also after OK, where it reads back what was just saved. After a cancel
// it drops changes made directly in Parametrar, such as the model name from ModellvalChange and
// the page from PageControl1Change.
void TConfigform::FormClose() {
    LasInstallningar();
}

// ---- Buttons ----

void TConfigform::OKClick() {
    if (!MinstEnVald())
        return;
    if (!MinstEnPrioriterad())
        return;
    // Korrigerat means saved, but with a number changed on the way: the dialog then stays open so
    // that the user can see the corrected value.
    if (KontrolleraOchSpara() == Utfall::Sparat)
        accept();
}

void TConfigform::VerkstallClick() {
    if (!MinstEnVald())
        return;
    if (!MinstEnPrioriterad())
        return;
    if (KontrolleraOchSpara() == Utfall::Avbrutet)
        return;
    // Reached after Sparat and Korrigerat alike. It has to follow the saving, since a corrected
    // field has just enabled the button again through its change signal.
    Verkstall->setEnabled(false);
}

void TConfigform::AvbrytClick() {
    // The cancel button: it closes without saving; the closing reloads the settings.
    reject();
}

// Returns whether the key was Escape, not whether the dialog closed: after a no the key is still
// taken.
bool TConfigform::AvbrytKeyDown(int tangent) {
    if (tangent != Qt::Key_Escape)
        return false;
    if (ruta::fraga(text::kAvbrytaFraga, this))
        reject();
    return true;
}

TConfigform::Utfall TConfigform::KontrolleraOchSpara() {
    // The raw texts are judged together. The result carries the numbers to store, the corrections
    // to show and perhaps an error that stops the saving.
    const Kontrollresultat r = kontrollera(
        {mikrointervall->text(), ovningsintervall->text(), Mikronoll->text(), antalpergang->text()});
    for (const Rattelse& k : r.rattelser) {
        ruta::upplysning(k.meddelande, this);
        // Closed while the box waited (the end of the program): a closed dialog saves nothing.
        if (stangd_)
            return Utfall::Avbrutet;
        falt(k.falt)->setText(k.nyText);
    }
    // Returns before Parametrar is touched, so an error leaves the settings as they were;
    // corrections already shown stay in their fields.
    if (r.fel) {
        ruta::visa(QGuiApplication::applicationName(), r.felText, Ikon::Fel, this);
        return Utfall::Avbrutet;
    }

    TParametrar& p = Parametrar;
    p.signal = signal->isChecked();
    p.varningsfonster = varningsfonster->isChecked();
    p.keykontroll = Keybelastning->isChecked();
    // With neither button checked the setting keeps its value.
    if (Timertyp_1->isChecked())
        p.timertyp = true;
    else if (Timertyp_2->isChecked())
        p.timertyp = false;
    p.muskontroll = Musbelastning->isChecked();
    p.intervall = r.ovningsintervall;
    p.mikrointervall = r.mikrointervall;
    p.antalpergang = r.antalpergang;
    p.mikrokanslighet = r.mikrokanslighet;
    p.showsplash = VisaSplash->isChecked();
    p.vantahelskarm = VantaHelskarm->isChecked();
    p.vantasamtal = VantaSamtal->isChecked();
    p.arbetstid = Arbetstid->isChecked();
    p.arbetsdagar.clear();
    QString* tider[] = {&p.arbetstidman, &p.arbetstidtis, &p.arbetstidons, &p.arbetstidtor,
                        &p.arbetstidfre, &p.arbetstidlor, &p.arbetstidson};
    for (int i = 0; i < 7; ++i) {
        // Builds seven characters, Monday first: Monday to Friday ticked gives "1111100". The
        // times are stored for unticked days too, so they are there when the day is ticked again.
        p.arbetsdagar += Arbetsdag[i]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        *tider[i] = arbetstid::tidtext(Arbetefran[i]->time(), Arbetetill[i]->time());
    }

    // The settings are stored before the exercise file. If the file then fails, Avbrutet keeps the
    // dialog open, but the settings are already written.
    SparaInstallningar();
    if (!SparaOvningsval())
        return Utfall::Avbrutet;
    return r.korrigerat() ? Utfall::Korrigerat : Utfall::Sparat;
}

void TConfigform::AterstallClick() {
    if (!ruta::fraga(text::kAterstallFraga, this))
        return;
    // Every factory value; the wizard's flag and the mode are no settings to restore.
    TParametrar p = kFabriksvarden;
    p.wizard = Parametrar.wizard;
    p.mode = Parametrar.mode;
    // Nor is a pause that runs.
    p.pausatill = Parametrar.pausatill;
    // Replaced as a whole, so a setting added later is restored too unless it is copied back
    // above.
    Parametrar = p;
    SparaInstallningar();
    ruta::upplysning(text::kGrundinstallt, this);
    // The controls still show the old values, so the dialog is closed without saving them; done()
    // then reloads the factory values just stored.
    reject();
}

// ---- Changes ----

void TConfigform::signalClick() {
    Verkstall->setEnabled(true);
}

void TConfigform::antalpergangChange() {
    // Catches just the text "0". Setting "1" calls this handler again through the change signal,
    // and that call finds nothing to correct.
    if (antalpergang->text() == QLatin1String("0")) {
        ruta::upplysning(text::kNollOvningar, this);
        antalpergang->setText(QStringLiteral("1"));
    }
    Verkstall->setEnabled(true);
}

bool TConfigform::ovningsintervallKeyPress(QChar tecken) {
    return tillatetTecken(tecken);
}

void TConfigform::PageControl1Change() {
    // Changes the setting in memory only; nothing is stored here.
    Parametrar.pagecontrol = sidnamn(PageControl1->currentIndex());
    if (PageControl1->currentIndex() == SidaTab2) {
        // The page was hidden until now, so focus and preview are set when it comes into view. The
        // preview returns to row 0 even if another row is selected.
        fokusTillLista();
        forstaForhandsbild();
    }
}

void TConfigform::help_B_MainintervallClick() {
    ruta::upplysning(text::kHjalpMainintervall, this);
}

void TConfigform::help_B_MikrointervallClick() {
    ruta::upplysning(text::kHjalpMikrointervall, this);
}

void TConfigform::help_B_forvClick() {
    ruta::upplysning(text::kHjalpForv, this);
}

void TConfigform::help_B_AntalovningarClick() {
    ruta::upplysning(text::kHjalpAntalovningar, this);
}

void TConfigform::help_B_MikroinstallningClick() {
    ruta::upplysning(text::kHjalpMikroinstallning, this);
}

// ---- The exercise page ----

quint16 TConfigform::radnummer(int rad) const {
    // Idbox holds the exercise numbers as text, in the order of the list rows. A row outside it
    // yields an empty text and so the number 0.
    return Idbox.value(rad).toUShort();
}

void TConfigform::FyllOvningslistor() {
    // Clearing the lists, adding rows and setting ticks all send signals. Unsilenced,
    // OvnClickCheck and OvnPrioClickCheck would warn about missing ticks in the middle of the
    // filling.
    const Flagga f(fyller_);
    // Both lists, Previewlist and Idbox run in parallel: row i is the same exercise in all four.
    // They must be cleared and filled together, and the lists must not be sorted.
    Ovn->clear();
    Previewlist.clear();
    Idbox.clear();
    OvnPrio->clear();
    if (!Katalog)
        return;
    for (const TOvningspost& o : Katalog->Ovningslista()) {
        // Skips exercises that do not fit the model in use. The ticks come from the catalogue, so
        // ticks not yet saved do not survive a new filling.
        if (!listas(o, Katalog->Filmlista(), modellIBruk()))
            continue;
        // An item created with the list as its parent adds itself as the last row and is owned by
        // the list.
        auto* val = new QListWidgetItem(o.Namn, Ovn);
        val->setFlags(val->flags() | Qt::ItemIsUserCheckable);
        val->setCheckState(o.Vald != 0 ? Qt::Checked : Qt::Unchecked);
        auto* prio = new QListWidgetItem(o.Namn, OvnPrio);
        prio->setFlags(prio->flags() | Qt::ItemIsUserCheckable);
        prio->setCheckState(prioriterad(o.Prioritet) ? Qt::Checked : Qt::Unchecked);
        Idbox.append(QString::number(o.Nummer));
        Previewlist.append(lasForhandsbild(o.Nummer));
    }
}

void TConfigform::FyllModellval() {
    const Flagga f(fyller_);
    if (Katalog)
        Modellval->addItems(Katalog->Modellista());
}

bool TConfigform::MinstEnVald() {
    if (nagonMarkerad(Ovn))
        return true;
    ruta::visa(text::kVarning, text::kMinstEnVald, Ikon::Varning, this);
    return false;
}

bool TConfigform::MinstEnPrioriterad() {
    if (nagonMarkerad(OvnPrio))
        return true;
    ruta::visa(text::kVarning, text::kMinstEnPrioriterad, Ikon::Varning, this);
    return false;
}

bool TConfigform::SparaOvningsval() {
    if (!Katalog)
        return true;
    for (int i = 0; i < Ovn->count(); ++i)
        Katalog->SattVald(radnummer(i), Ovn->item(i)->checkState() == Qt::Checked ? 1 : 0);
    for (int i = 0; i < OvnPrio->count(); ++i)
        Katalog->SattPrioritet(radnummer(i), OvnPrio->item(i)->checkState() == Qt::Checked ? 1 : 2);
    return SparaOvningsfilen();
}

bool TConfigform::SparaOvningsfilen() {
    // Uses Katalog without a test; both callers have already returned if it is null.
    const Sparfel fel = Katalog->SparaOvningar();
    if (fel == Sparfel::Inget)
        return true;
    ruta::visa(text::kVarning, text::ejSparat(fel, sokvag::hitta(QStringLiteral("ovn.rsd"))), Ikon::Varning,
               this);
    return false;
}

void TConfigform::VisaForhandsbild(int n) {
    QPixmap duk(kBildsida, kBildsida);
    duk.fill(Qt::transparent);
    // A row outside the list leaves the picture transparent, so row 0 of an empty list clears the
    // preview instead of failing.
    if (n >= 0 && n < Previewlist.size()) {
        QPainter p(&duk);
        p.drawPixmap(0, 0, Previewlist.at(n));
    }
    Previewbild->setPixmap(duk);
}

void TConfigform::forstaForhandsbild() {
    VisaForhandsbild(0);
}

// Follows the inner tab on show, since the other list is hidden and cannot be typed in.
void TConfigform::fokusTillLista() {
    (PageControl2->currentWidget() == Prioritet ? OvnPrio : Ovn)->setFocus();
}

void TConfigform::OvnClick() {
    const int rad = valdRad(Ovn);
    // The selection can also become empty; the last picture then stays.
    if (rad < 0)
        return;
    Forhandsvisa->setEnabled(true);
    VisaForhandsbild(rad);
    Label6->setVisible(true);
}

void TConfigform::OvnClickCheck() {
    Verkstall->setEnabled(true);
    // Warns at once when the last tick is removed but does not put it back; OK and Verkställ
    // refuse until there is one again.
    MinstEnVald();
}

void TConfigform::OvnPrioClick() {
    const int rad = valdRad(OvnPrio);
    if (rad >= 0)
        VisaForhandsbild(rad);
}

void TConfigform::OvnPrioClickCheck() {
    Verkstall->setEnabled(true);
    MinstEnPrioriterad();
}

// Runs for each letter typed as well as for a choice from the list, so the exercise lists are
// rebuilt at each step.
void TConfigform::ModellvalChange() {
    // Stored before the refill below, whose filter asks modellIBruk(). Nothing is written to the
    // stored settings yet.
    Parametrar.modellnamn = Modellval->currentText();
    Verkstall->setEnabled(true);
    FyllOvningslistor();
    forstaForhandsbild();
    // The refill has removed the selected row, so there is no exercise to preview until the user
    // selects one.
    Forhandsvisa->setEnabled(false);
    Label6->setVisible(false);
}

void TConfigform::ForhandsvisaClick() {
    const int rad = valdRad(Ovn);
    if (rad < 0 || !Katalog)
        return;
    // The row gives an exercise, but the exercise window needs a film: the one that shows this
    // exercise with the model in use.
    const quint16 film = Katalog->HittaFilm(radnummer(rad), modellIBruk());
    // No film of the exercise for the model: there is nothing to play.
    if (film == kIngenFilm)
        return;
    // The preview borrows the setting that names the exercise window's film; it is put back also
    // when the window ends with an error.
    struct Aterstall {
        // Filled with the old number before the setting is changed below, and written back by the
        // destructor when this function is left.
        quint16 varde;
        ~Aterstall() { Parametrar.Nuvarandeovning = varde; }
    } vakt{Parametrar.Nuvarandeovning};
    Parametrar.Nuvarandeovning = film;
    tjanster().fonster->visaOvningsfonster();
}

void TConfigform::ResetovnClick() {
    if (!ruta::fraga(text::kResetovnFraga, this))
        return;
    if (!Katalog)
        return;
    // Goes through the whole catalogue, not just the listed rows, so exercises hidden by the model
    // filter are reset too. Those without a grundprioritet keep their value.
    const QList<TOvningspost>& lista = Katalog->Ovningslista();
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (const std::optional<quint16> p = grundprioritet(lista.at(i).Nummer))
            Katalog->SattPrioritetVid(i, *p);
    // Written to the file at once, without waiting for OK or Verkställ, so a later cancel does not
    // undo it.
    SparaOvningsfilen();
    // Shows the new priorities, whether or not the file could be written.
    FyllOvningslistor();
}

void TConfigform::help_B_urvalClick() {
    // The help is chosen by the title of the inner tab, so a title changed in byggOvningsval must
    // be changed here as well; with an unknown title nothing is shown.
    const QString sida = PageControl2->tabText(PageControl2->currentIndex());
    if (sida == QLatin1String("Prioritet"))
        ruta::upplysning(text::kHjalpUrvalPrioritet, this);
    else if (sida == QLatin1String("Val"))
        ruta::upplysning(text::kHjalpUrvalVal, this);
}
