/*
 * Drives the dialog for recommending the program to a friend through its fields and buttons, and
 * checks the rules behind it directly. A press on Button1 goes through the address check, then an
 * advice given once, then a web address that carries name, address and greeting; the fakes in f
 * record the message boxes and the addresses opened. Whether the advice has been given is held in
 * bekraftat, outside the window, so it lasts from one window to the next and the fixture clears it
 * for each test. Entering a field can clear it, so setFocus() comes before setting a text.
 */
#include "info/tips.h"
#include "info/webbplats.h"
#include "tests/support/falska_tjanster.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Par = QPair<QString, QString>;

const QString kBas = QStringLiteral(RASTINO_WEBBPLATS);

class Tipsa : public ::testing::Test {
protected:
    Tipsa() {
        bekraftat = false;
        oppna();
    }
    // Replaces w with a new window and leaves bekraftat as it is, which lets a test see what
    // carries over. It is a method of its own because ASSERT_TRUE returns from its function and
    // cannot stand in a constructor; a failure here ends only oppna().
    void oppna() {
        w = std::make_unique<TTipsa>();
        w->show();
        // Keyboard focus goes to the fields of an active window, and the tests rely on their focus
        // events.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The query is split at its delimiters before the parts are decoded, so an encoded & inside a
    // value does not start a new pair.
    QList<Par> fragor(const QUrl& u) const { return QUrlQuery(u).queryItems(QUrl::FullyDecoded); }

    // Declared before w, so that the window is destroyed while the fakes still exist.
    FalskaTjanster f;
    std::unique_ptr<TTipsa> w;
};

TEST_F(Tipsa, LayoutAndInitialTexts) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tipsa en vän om Rastino"));
    EXPECT_EQ(w->size(), QSize(261, 288));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->Panel2->geometry(), QRect(8, 16, 245, 265));
    EXPECT_EQ(w->Panel2->palette().color(QPalette::Window), QColor(0, 100, 100));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("Namn"));
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("namn@adress"));
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("Egen Text"));
    EXPECT_EQ(w->Edit1->geometry(), QRect(16, 40, 121, 19));
    EXPECT_EQ(w->Memo1->geometry(), QRect(16, 144, 209, 73));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Ditt Namn"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("Vännens E-postadress"));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("Hälsning"));
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Skicka"));
    EXPECT_EQ(w->Button2->text(), QStringLiteral("Avbryt"));
    EXPECT_EQ(w->Memo2->toPlainText(),
              QStringLiteral("Denna \nfunktion \nkräver att \ndu har \ntillgång till \n"
                             "en internet-\nanslutning"));
    EXPECT_TRUE(w->Memo2->isReadOnly());
    EXPECT_FALSE(w->Memo2->focusPolicy() & Qt::TabFocus);
    // Each line must fit the box in the font in use, or it would wrap and break the fixed lines.
    for (const QString& rad : w->Memo2->toPlainText().split('\n'))
        EXPECT_LE(QFontMetrics(w->Memo2->font()).horizontalAdvance(rad), w->Memo2->width());
    EXPECT_EQ(w->Panel7->text(), QStringLiteral("Tipsa en vän om Rastino"));
    EXPECT_EQ(w->Panel7->geometry(), QRect(18, 8, 147, 18));

    // Tab order from the name field on; the name field has the focus and keeps its text.
    EXPECT_EQ(QApplication::focusWidget(), w->Edit1);
    QStringList ordning;
    QWidget* v = w->Edit1;
    for (int i = 0; i < 5; ++i, v = v->nextInFocusChain()) {
        // The chain also holds widgets that Tab skips, such as Memo2, so step past them.
        while (!(v->focusPolicy() & Qt::TabFocus))
            v = v->nextInFocusChain();
        ordning.append(v->objectName());
    }
    EXPECT_EQ(ordning, (QStringList{"Edit1", "Edit3", "Memo1", "Button1", "Button2"}));
}

TEST_F(Tipsa, FirstEntryClearsTheAddressAndTheGreetingOnce) {
    w->Edit1->setFocus();
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("Namn"));

    w->Edit3->setFocus();
    EXPECT_TRUE(w->Edit3->text().isEmpty());
    EXPECT_TRUE(w->rensatadress);
    QTest::keyClicks(w->Edit3, QStringLiteral("kalle@exempel.se"));
    w->Memo1->setFocus();
    EXPECT_TRUE(w->Memo1->toPlainText().isEmpty());
    QTest::keyClicks(w->Memo1, QStringLiteral("Hej"));

    // A second visit to both fields must leave the typed text alone, since only the first entry
    // clears them.
    w->Edit3->setFocus();
    w->Memo1->setFocus();
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("kalle@exempel.se"));
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("Hej"));
}

TEST_F(Tipsa, TheTypingFilterByCode) {
    // Many samples sit at the edges of what is accepted: 47 and 58 are refused on either side of
    // the digits 48 to 57, and 246 passes while 247 does not. Code 8 must pass for Backspace to
    // work, and 13 is refused so that Enter adds no line.
    const struct {
        int kod;
        bool tillaten;
    } koder[] = {{0, false},   {8, true},    {9, false},  {10, false}, {13, false}, {27, false}, {31, false},
                 {32, true},   {33, false},  {38, false}, {45, false}, {46, true},  {47, false}, {48, true},
                 {57, true},   {58, false},  {61, false}, {63, false}, {64, true},  {65, true},  {95, true},
                 {122, true},  {126, true},  {127, true}, {128, true}, {160, true}, {229, true}, {246, true},
                 {247, false}, {248, false}, {255, false}};
    for (const auto& c : koder)
        EXPECT_EQ(tipsregler::tillatenKod(c.kod), c.tillaten) << c.kod;

    // Characters through Windows-1252: one the code page lacks is refused.
    const struct {
        // In Windows-1252 € is 128 and ö is 246, both accepted above, while ÷ is 247 and ø is 248,
        // both refused.
        char16_t tecken;
        bool tillaten;
    } tecken[] = {{u'&', false}, {u'?', false}, {u'=', false}, {u'-', false}, {u'/', false}, {u'#', false},
                  {u'%', false}, {u'+', false}, {u',', false}, {u'å', true},  {u'ä', true},  {u'ö', true},
                  {u'Å', true},  {u'Ö', true},  {u'@', true},  {u'_', true},  {u'€', true},  {u'÷', false},
                  {u'ø', false}, {u'ł', false}, {u'\r', false}};
    for (const auto& c : tecken)
        EXPECT_EQ(tipsregler::tillatetTecken(QChar(c.tecken)), c.tillaten) << int(c.tecken);

    // In the window: refused characters never reach the three fields; Enter adds no line.
    w->Edit1->setFocus();
    // End puts the cursor after Namn and drops any selection, so the typing is appended. Of the
    // nine characters typed next, the five signs are dropped and the space and Åsa stay.
    QTest::keyClick(w->Edit1, Qt::Key_End); // moving keys pass
    QTest::keyClicks(w->Edit1, QStringLiteral("&?=-/ Åsa"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("Namn Åsa"));
    QTest::keyClick(w->Edit1, Qt::Key_Backspace);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("Namn Ås"));
    w->Edit3->setFocus();
    QTest::keyClicks(w->Edit3, QStringLiteral("a&b?c=d-e/f@g.se"));
    EXPECT_EQ(w->Edit3->text(), QStringLiteral("abcdef@g.se"));
    w->Memo1->setFocus();
    // The ! is code 33 and is refused, as is Enter, so the two pieces join on one line.
    QTest::keyClicks(w->Memo1, QStringLiteral("Hej!"));
    QTest::keyClick(w->Memo1, Qt::Key_Return);
    QTest::keyClicks(w->Memo1, QStringLiteral("på dig"));
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("Hejpå dig"));
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    EXPECT_TRUE(w->isVisible()) << "Enter sends nothing";
}

TEST_F(Tipsa, TheGreetingHoldsAtMost200Characters) {
    w->Memo1->setFocus();
    // Focus has emptied the field, so the count starts at 0. Of the 80 characters inserted next,
    // 50 fit within the 200; the rest is cut off, and the insertion is not refused as a whole.
    w->Memo1->insertPlainText(QString(150, 'a'));
    w->Memo1->insertPlainText(QString(80, 'b')); // pasted
    EXPECT_EQ(w->Memo1->toPlainText(), QString(150, 'a') + QString(50, 'b'));
    QTest::keyClicks(w->Memo1, QStringLiteral("c"));
    EXPECT_EQ(w->Memo1->toPlainText().size(), 200);
}

TEST(Tipsregler, AddressChecks) {
    const struct {
        const char* adress;
        bool giltig;
    } fall[] = {{"namn@adress", false},
                {"kalle@exempel", false},
                {"kalle.exempel.se", false},
                {"kalle,@exempel.se", false},
                {"", false},
                {"kalle@exempel.se", true},
                {"a@b.c", true},
                {"namn@adress.se", true}};
    for (const auto& c : fall)
        EXPECT_EQ(tipsregler::giltigAdress(QString::fromUtf8(c.adress)), c.giltig) << c.adress;
}

TEST_F(Tipsa, InvalidAddressesAreRefusedWithTheFocusBackInTheAddress) {
    // Untouched: the address is the placeholder. Then no full stop, then a pasted comma.
    for (const char* adress :
         {static_cast<const char*>(nullptr), "kalle@exempel", "kalle,nisse@exempel.se"}) {
        f.meddelanden.visade.clear();
        if (adress) {
            w->Edit3->setFocus();
            // Setting the text passes by the key filter, as a paste does, which is how a comma can
            // get in.
            w->Edit3->setText(QString::fromUtf8(adress));
        }
        w->Button1->setFocus();
        w->Button1->click();
        ASSERT_EQ(f.meddelanden.visade.size(), 1);
        const Ruta& r = f.meddelanden.visade.first();
        EXPECT_EQ(r.rubrik, QStringLiteral("Ett fel har uppstått!"));
        EXPECT_EQ(r.text, QStringLiteral("Var vänlig kontrollera angiven epostadress."));
        EXPECT_EQ(r.ikon, Ikon::Fel);
        EXPECT_EQ(r.knappar, Knappar::OK);
        EXPECT_TRUE(r.systemmodal);
        EXPECT_EQ(r.agare, w.get());
        EXPECT_EQ(QApplication::focusWidget(), w->Edit3);
        EXPECT_TRUE(w->isVisible());
        // A refused press does not count as the first valid one, so the advice is still to come.
        EXPECT_FALSE(bekraftat);
    }
    EXPECT_TRUE(f.webb.adresser.isEmpty());
}

TEST_F(Tipsa, TheFirstValidPressOnlyAdvisesTheSecondSends) {
    w->Edit3->setFocus();
    QTest::keyClicks(w->Edit3, QStringLiteral("kalle@exempel.se"));
    w->Button1->setFocus();
    w->Button1->click();
    ASSERT_EQ(f.meddelanden.visade.size(), 1);
    const Ruta& r = f.meddelanden.visade.first();
    EXPECT_EQ(r.rubrik, QStringLiteral("För säkerhets skull"));
    EXPECT_EQ(r.text, QStringLiteral("Kontrollera epostadressen för säkerhets skull. "));
    EXPECT_EQ(r.ikon, Ikon::Information);
    EXPECT_TRUE(r.systemmodal);
    EXPECT_EQ(r.agare, w.get());
    EXPECT_TRUE(bekraftat);
    EXPECT_TRUE(f.webb.adresser.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->Edit3);

    w->Button1->click();
    EXPECT_EQ(f.meddelanden.visade.size(), 1);
    ASSERT_EQ(f.webb.adresser.size(), 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);

    // A later window in the same run sends at the first valid press.
    oppna();
    // bekraftat is still true from the first window, so one press is enough: the count of boxes
    // stays at 1 while the addresses go to 2.
    w->Edit3->setFocus();
    QTest::keyClicks(w->Edit3, QStringLiteral("lisa@exempel.se"));
    w->Button1->click();
    EXPECT_EQ(f.meddelanden.visade.size(), 1);
    ASSERT_EQ(f.webb.adresser.size(), 2);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Tipsa, TheTargetAddressOfAnUntouchedNameAndGreeting) {
    // Skips the advice, so that the first press sends.
    bekraftat = true;
    w->Edit3->setFocus();
    QTest::keyClicks(w->Edit3, QStringLiteral("kalle@exempel.se"));
    w->Button1->click();
    ASSERT_EQ(f.webb.adresser.size(), 1);
    const QUrl u = f.webb.adresser.first();
    EXPECT_EQ(u.toString(QUrl::RemoveQuery), kBas + QStringLiteral("/tips/post.asp"));
    EXPECT_EQ(fragor(u),
              (QList<Par>{{"ver", "1"}, {"a", "Namn"}, {"b", "kalle@exempel.se"}, {"c", "Egen Text\r\n"}}));
    // The exact bytes: @ becomes %40, a space becomes %20 and not +, and the line end becomes
    // %0D%0A.
    EXPECT_EQ(u.toEncoded(),
              kBas.toUtf8() + "/tips/post.asp?ver=1&a=Namn&b=kalle%40exempel.se&c=Egen%20Text%0D%0A");
}

TEST_F(Tipsa, PastedDelimitersArriveEncoded) {
    bekraftat = true;
    w->Edit1->setText(QStringLiteral("Namn&a=x")); // pasted: the filter never sees it
    w->Edit3->setFocus();
    w->Edit3->setText(QStringLiteral("kalle@exempel.se&ver=2"));
    w->Memo1->setFocus();
    // Unencoded, # would start a fragment, % an escape, and + could be read as a space, so these
    // must be encoded to arrive as written. The line feed is sent as CR LF.
    w->Memo1->setPlainText(QStringLiteral("Rad ett #1 100%+\nRad två"));
    w->Button1->click();
    ASSERT_EQ(f.webb.adresser.size(), 1);
    const QUrl u = f.webb.adresser.first();
    EXPECT_EQ(fragor(u), (QList<Par>{{"ver", "1"},
                                     {"a", "Namn&a=x"},
                                     {"b", "kalle@exempel.se&ver=2"},
                                     {"c", "Rad ett #1 100%+\r\nRad två\r\n"}}));
    EXPECT_TRUE(u.fragment().isEmpty());
    const QByteArray kodad = u.toEncoded();
    // The &b= at the end shows that the whole pasted text stayed inside the value of a.
    EXPECT_TRUE(kodad.contains("a=Namn%26a%3Dx&b=")) << kodad.constData();
    EXPECT_TRUE(kodad.contains("Rad%20tv%C3%A5%0D%0A")) << "UTF-8: " << kodad.constData();
}

TEST(Tipsregler, TheGreetingLines) {
    const struct {
        const char* text;
        // Each line gets CR LF, the last one too. A text that ends in a line feed has an empty
        // last line, so it gets two line ends, while an empty text stays empty.
        const char* skickat;
    } fall[] = {{"Egen Text", "Egen Text\r\n"}, {"", ""}, {"a\nb", "a\r\nb\r\n"}, {"a\n", "a\r\n\r\n"}};
    for (const auto& c : fall)
        EXPECT_EQ(tipsregler::halsning(QString::fromUtf8(c.text)), QString::fromUtf8(c.skickat)) << c.text;
}

TEST_F(Tipsa, CancelQuestionAndAvbryt) {
    const QString fraga = QStringLiteral("Är du säker på att du vill avbryta?");
    // Escape must reach the dialog from each of these widgets, also from the text boxes, which
    // handle keys themselves. The casts give the list one element type.
    for (QWidget* mal : {static_cast<QWidget*>(w->Edit1), static_cast<QWidget*>(w->Edit3),
                         static_cast<QWidget*>(w->Memo1), static_cast<QWidget*>(w->Memo2),
                         static_cast<QWidget*>(w->Button1), static_cast<QWidget*>(w->Button2)}) {
        f.meddelanden.visade.clear();
        QTest::keyClick(mal, Qt::Key_Escape);
        ASSERT_EQ(f.meddelanden.visade.size(), 1) << mal->objectName().toStdString();
        const Ruta& r = f.meddelanden.visade.first();
        EXPECT_EQ(r.rubrik, QStringLiteral("Fråga!"));
        EXPECT_EQ(r.text, fraga);
        EXPECT_EQ(r.ikon, Ikon::Fraga);
        EXPECT_EQ(r.knappar, Knappar::JaNej);
        EXPECT_TRUE(r.systemmodal);
        EXPECT_EQ(r.agare, w.get());
        // No answer was set for the question, and the fake's own answer must leave the window
        // open.
        EXPECT_TRUE(w->isVisible());
    }
    f.meddelanden.sattNastaSvar(Svar::Ja);
    QTest::keyClick(w->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());

    oppna();
    f.meddelanden.visade.clear();
    // Unlike Escape, Button2 closes the window at once, without the question.
    w->Button2->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    EXPECT_TRUE(f.webb.adresser.isEmpty());
}

} // namespace
