/*
 * Runs the tell-a-friend dialog, which ends in a web address opened in the browser; no mail is
 * sent from here. The functions in tipsregler decide which characters, addresses and query strings
 * are acceptable, without touching the window. One event filter on the fields and buttons feeds
 * key presses, composed text and focus changes to them and to the handlers. Button1Click checks
 * the address, gives a reminder once per run through the global bekraftat, and opens the address
 * at a later press.
 */
#include "info/tips.h"

#include "core/teckenkod.h"
#include "core/tjanster.h"
#include "fonsterkit/komponent.h"
#include "info/webbplats.h"
#include "platform/felrapport.h"
#include "platform/meddelanden.h"
#include "platform/skrivbord.h"
#include "platform/webboppnare.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

bool bekraftat = false;

namespace tipsregler {

// In Windows-1252 64 is '@' and 246 is 'ö', so the letters a to z, å, ä and ö pass, while a comma
// (44) or 'ü' (252) does not. Code 8 is there because Backspace arrives as a typed character too.
bool tillatenKod(int kod) {
    return kod == 8 || kod == 32 || kod == 46 || (kod >= 48 && kod <= 57) || (kod >= 64 && kod <= 246);
}

bool tillatetTecken(QChar c) {
    const int kod = teckenkod::byteFor(c.unicode());
    return kod >= 0 && tillatenKod(kod);
}

bool giltigAdress(const QString& adress) {
    return adress != kPlatshallare && adress.contains(QLatin1Char('@')) &&
           !adress.contains(QLatin1Char(',')) && adress.contains(QLatin1Char('.'));
}

QString halsning(const QString& text) {
    // Splitting an empty string gives one empty part, so without this return an empty greeting
    // would go out as a lone line break.
    if (text.isEmpty())
        return {};
    QString ut;
    // "a\nb" becomes "a\r\nb\r\n": the last line gets its line break as well.
    for (const QString& rad : text.split(QLatin1Char('\n')))
        ut += rad + QStringLiteral("\r\n");
    return ut;
}

QUrl maladress(const QString& namn, const QString& adress, const QString& text) {
    const auto varde = [](const QString& v) { return QUrl::toPercentEncoding(v); };
    // The greeting "Hej" leaves here as c=Hej%0D%0A.
    const QByteArray adr = webbplats().toUtf8() + "/tips/post.asp?ver=1&a=" + varde(namn) +
                           "&b=" + varde(adress) + "&c=" + varde(halsning(text));
    // The values are already percent-encoded, so the bytes are parsed as encoded text; StrictMode
    // makes a malformed address invalid instead of mending it.
    return QUrl::fromEncoded(adr, QUrl::StrictMode);
}

} // namespace tipsregler

using namespace komponent;

TTipsa::TTipsa(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Tipsa"));
    setWindowTitle(QStringLiteral("Tipsa en vän om Rastino"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(261, 288);
    grund(this, Qt::white);

    Panel2 = panel(this, "Panel2", {8, 16, 245, 265}, kPanelfarg);
    Label1 = etikett(Panel2, "Label1", QStringLiteral("Ditt Namn"), {16, 24, 0, 0}, Qt::white);
    Edit1 = skapa<QLineEdit>(Panel2, "Edit1", 16, 40, 121, 19);
    Edit1->setText(QStringLiteral("Namn"));
    Label3 = etikett(Panel2, "Label3", QStringLiteral("Vännens E-postadress"), {16, 80, 0, 0}, Qt::white);
    Edit3 = skapa<QLineEdit>(Panel2, "Edit3", 16, 96, 121, 19);
    Edit3->setText(tipsregler::kPlatshallare);
    Label4 = etikett(Panel2, "Label4", QStringLiteral("Hälsning"), {16, 128, 0, 0}, Qt::white);
    Memo1 = skapa<QPlainTextEdit>(Panel2, "Memo1", 16, 144, 209, 73);
    Memo1->setPlainText(QStringLiteral("Egen Text"));
    // Tab would otherwise be taken as text for the greeting instead of moving on to Button1.
    Memo1->setTabChangesFocus(true);
    namngeFalt(Edit1, Label1);
    namngeFalt(Edit3, Label3);
    namngeFalt(Memo1, Label4);
    Button1 = skapa<QPushButton>(Panel2, "Button1", 16, 224, 75, 25);
    Button1->setText(QStringLiteral("Skicka"));
    Button2 = skapa<QPushButton>(Panel2, "Button2", 152, 224, 75, 25);
    Button2->setText(QStringLiteral("Avbryt"));

    Memo2 = lastext(Panel2, "Memo2",
                    QStringLiteral("Denna \nfunktion \nkräver att \ndu har \ntillgång till \nen internet-\n"
                                   "anslutning"),
                    {176, 40, 57, 97}, kPanelfarg);
    textfarg(Memo2, Qt::white);
    // The line breaks made for the narrow box are removed from the name: "internet-\nanslutning"
    // becomes "internetanslutning", and the other breaks become single spaces.
    namnge(Memo2, Memo2->toPlainText().replace(QStringLiteral("-\n"), QString()).simplified());
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->document()->setDocumentMargin(0);
    passaIn(Memo2, QStringLiteral("tillgång till "), Memo2->width() - 2);
    passaIn(Memo2, QStringLiteral("en internet-"), Memo2->width() - 2);

    Panel7 = titelflik(this, "Panel7", QStringLiteral("Tipsa en vän om Rastino"), {18, 8, 147, 18});

    setTabOrder(Edit1, Edit3);
    setTabOrder(Edit3, Memo1);
    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Button2);

    // The filter sees the events before the widgets do. Memo2 takes no typing and is in the list
    // only so that Escape asks the question there too.
    for (QWidget* w :
         {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Memo1),
          static_cast<QWidget*>(Memo2), static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2)})
        w->installEventFilter(this);
    // This signal also comes for pasted text, which the key filter lets through, so the length
    // limit holds there as well.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { begransaHalsning(); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { felrapport::skyddat([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    Edit1->setFocus();
    FormCreate();
    centreraVidPekaren(this);
}

void TTipsa::FormCreate() {
    rensatadress = false;
    rensattext = false;
}

// Clears the sample text at the first visit only; the flag protects what the user has written when
// focus comes back.
void TTipsa::Edit3Enter() {
    if (rensatadress)
        return;
    Edit3->clear();
    rensatadress = true;
}

// Works as Edit3Enter does, with a flag of its own, so each field loses its sample text
// independently.
void TTipsa::Memo1Enter() {
    if (rensattext)
        return;
    Memo1->clear();
    rensattext = true;
}

bool TTipsa::Edit1KeyPress(QKeyEvent* e) {
    // Only typed characters are filtered: moving keys and shortcuts (paste included) carry none that
    // the field would insert, and Tab moves the focus.
    if (e->text().isEmpty() || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab ||
        (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return true;
    // One refused character discards the whole key press. Enter carries "\r" (13), which is
    // refused, so a typed Enter adds no line to the greeting.
    for (const QChar c : e->text())
        if (!tipsregler::tillatetTecken(c))
            return false;
    return true;
}

bool TTipsa::Button2KeyDown(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape)
        return false;
    // Whatever the answer, the key counts as handled, so Escape never reaches the widget or
    // QDialog.
    if (ruta::fraga(QStringLiteral("Är du säker på att du vill avbryta?"), this))
        reject();
    return true;
}

// The address is checked before the reminder, so a faulty address does not use up the one reminder
// of the run.
void TTipsa::Button1Click() {
    const QString adress = Edit3->text();
    if (!tipsregler::giltigAdress(adress)) {
        ruta::visaOverst(QStringLiteral("Ett fel har uppstått!"),
                         QStringLiteral("Var vänlig kontrollera angiven epostadress."), Ikon::Fel, this);
        Edit3->setFocus();
        return;
    }
    if (!bekraftat) {
        bekraftat = true;
        ruta::visaOverst(QStringLiteral("För säkerhets skull"),
                         QStringLiteral("Kontrollera epostadressen för säkerhets skull. "), Ikon::Information,
                         this);
        Edit3->setFocus();
        return;
    }
    tjanster().webb->oppna(tipsregler::maladress(Edit1->text(), adress, Memo1->toPlainText()));
    accept();
}

// The button rejects at once; the question belongs to the Escape key.
void TTipsa::Button2Click() {
    reject();
}

// Returning true discards the event before the widget gets it. Escape is tried first, for all the
// watched widgets, and the character filter only for the three input fields. A composed text with
// one refused character is dropped whole. Focus events are passed on after the clearing, since the
// widget needs them itself.
bool TTipsa::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (Button2KeyDown(k))
            return true;
        if ((o == Edit1 || o == Edit3 || o == Memo1) && !Edit1KeyPress(k))
            return true;
    } else if (e->type() == QEvent::InputMethod && (o == Edit1 || o == Edit3 || o == Memo1)) {
        // Composed characters (dead keys, input methods) pass the same filter.
        for (const QChar c : static_cast<QInputMethodEvent*>(e)->commitString())
            if (!tipsregler::tillatetTecken(c))
                return true;
    } else if (e->type() == QEvent::FocusIn) {
        if (o == Edit3)
            Edit3Enter();
        else if (o == Memo1)
            Memo1Enter();
    }
    return QDialog::eventFilter(o, e);
}

void TTipsa::keyPressEvent(QKeyEvent* e) {
    // Only the fields and buttons answer Escape, with the question; Enter sends nothing by itself.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Accepted without calling the base class, where Escape would reject the dialog and Enter
        // could press a default button.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// With 205 characters and a limit of 200, over is 5 and five characters are removed. The removal
// sends textChanged again, but the nested call finds over at 0 and returns.
void TTipsa::begransaHalsning() {
    const int over = static_cast<int>(Memo1->toPlainText().size()) - tipsregler::kMaxHalsning;
    if (over <= 0)
        return;
    // What does not fit is dropped from what was just inserted, before the cursor.
    QTextCursor c = Memo1->textCursor();
    if (c.position() >= over)
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, over);
    else {
        // Fewer than over characters stand before the cursor, so the cut is made at the end of the
        // text instead.
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, over);
    }
    c.removeSelectedText();
}
