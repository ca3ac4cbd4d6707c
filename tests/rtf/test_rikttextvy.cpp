/*
 * Reads RTF and plain text into a QTextDocument, by rtf::lasRtf() directly and by
 * Rikttextvy::laddaFil() from files in a temporary environment. The results are read back from the
 * document as text, blocks and character formats. The file tests put a text in the view first, so
 * that they can tell whether a load replaced it or, on an error, left it alone.
 */
#include "core/rastfel.h"
#include "platform/rtf/rikttextvy.h"
#include "tests/support/skrivare.h"
#include "tests/support/tempmiljo.h"

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

// Readable failures.

namespace {

// The character format at the start of the first occurrence of a text.
QTextCharFormat formatVid(QTextDocument& d, const QString& text) {
    QTextCursor c = d.find(text);
    // EXPECT and not ASSERT, as the function returns a value. With a text that is not found the
    // cursor is null and the format returned is an empty one.
    EXPECT_FALSE(c.isNull()) << text.toStdString();
    // charFormat() describes the character before the cursor. At the start of the match that would
    // be the preceding character, so the cursor steps one past it.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
}

} // namespace

TEST(Rikttextvy, RtfBecomesFormattedText) {
    QTextDocument d;
    rtf::lasRtf(
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green100\\blue100;}"
        "\\qc{\\b fet}\\par\\pard{\\i kursiv} {\\ul under} {\\cf1 farg} {\\fs32 stor} {\\f0 arial}\\line ny}",
        d);
    // \line is a line break inside the paragraph.
    EXPECT_EQ(d.toRawText(), QStringLiteral("fet\u2029kursiv under farg stor arial\u2028ny"));
    ASSERT_EQ(d.blockCount(), 2);
    // The alignment may also carry vertical flags; the mask leaves the horizontal part to compare.
    EXPECT_EQ(d.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(d.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(formatVid(d, QStringLiteral("fet")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatVid(d, QStringLiteral("kursiv")).fontItalic());
    EXPECT_FALSE(formatVid(d, QStringLiteral("kursiv")).fontUnderline());
    EXPECT_TRUE(formatVid(d, QStringLiteral("under")).fontUnderline());
    // The empty entry before the first semicolon is colour 0, so \cf1 is the first one with
    // values.
    EXPECT_EQ(formatVid(d, QStringLiteral("farg")).foreground().color(), QColor(0, 100, 100));
    // The colour ended with its group. The property must be absent, not set to black.
    EXPECT_FALSE(formatVid(d, QStringLiteral("stor")).hasProperty(QTextFormat::ForegroundBrush));
    // \fs counts half points: 32 / 2 = 16.
    EXPECT_DOUBLE_EQ(formatVid(d, QStringLiteral("stor")).fontPointSize(), 16.0);
    EXPECT_EQ(formatVid(d, QStringLiteral("arial")).fontFamilies().toStringList(), QStringList{"Arial"});
    // What the text leaves open stays with the view's own font.
    EXPECT_FALSE(formatVid(d, QStringLiteral("kursiv")).hasProperty(QTextFormat::FontPointSize));
    // The font table alone sets nothing: without \deff0 a run has a family only after an \f.
    EXPECT_FALSE(formatVid(d, QStringLiteral("kursiv")).hasProperty(QTextFormat::FontFamilies));
}

TEST(Rikttextvy, LoadsAFileAndReplacesTheContent) {
    Tempmiljo miljo;
    // Folder and file differ in case from the name asked for below, which also has a backslash;
    // laddaFil() has to find the file all the same.
    miljo.skrivFil(QStringLiteral("mikrotext/3.RTF"), "{\\rtf1\\ansi Str\\'e4ck p\\'e5 dig\\par}");
    // Without the RTF beginning the file is plain text: {\b} stays as written, the bytes are
    // Windows-1252, and both \r\n and a lone \r end a line.
    miljo.skrivFil(QStringLiteral("mikrotext/4.rtf"), "Vanlig text\r\nmed \xe5\xe4\xf6 {\\b}\rslut");

    Rikttextvy vy;
    vy.setPlainText(QStringLiteral("Hjalptext"));
    vy.laddaFil(QStringLiteral("Mikrotext\\3.rtf"));
    // The closing \par opens an empty last paragraph, hence the line end.
    EXPECT_EQ(vy.toPlainText(), QStringLiteral("Sträck på dig\n"));

    vy.laddaFil(QStringLiteral("Mikrotext\\4.rtf"));
    EXPECT_EQ(vy.toPlainText(), QStringLiteral("Vanlig text\nmed åäö {\\b}\nslut"));
    EXPECT_EQ(vy.document()->blockCount(), 3);

    EXPECT_TRUE(vy.isReadOnly());
    EXPECT_EQ(vy.frameShape(), QFrame::NoFrame);
}

TEST(Rikttextvy, AFileThatCannotBeOpenedIsAnError) {
    Tempmiljo miljo;
    // This name exists but cannot be opened as a file, while 1.rtf does not exist at all. Both
    // must give the same error.
    QDir().mkpath(QStringLiteral("mikrotext/9.rtf")); // a folder by the name
    Rikttextvy vy;
    vy.setPlainText(QStringLiteral("kvar"));
    for (const QString& namn : {QStringLiteral("Mikrotext\\1.rtf"), QStringLiteral("Mikrotext\\9.rtf")}) {
        try {
            vy.laddaFil(namn);
            ADD_FAILURE() << "inget fel för " << namn.toStdString();
        } catch (const Rastfel& e) {
            // The message holds the name as the caller gave it, backslash included.
            EXPECT_EQ(e.text(), QStringLiteral("Filen %1 kunde inte öppnas.").arg(namn));
        }
        // The file must be opened before the view is touched, or the old text would be lost on an
        // error.
        EXPECT_EQ(vy.toPlainText(), QStringLiteral("kvar"));
    }
}

TEST(Rikttextvy, AnEmptyFileIsAnEmptyText) {
    Tempmiljo miljo;
    miljo.skrivFil(QStringLiteral("tom.rtf"), {});
    Rikttextvy vy;
    vy.setPlainText(QStringLiteral("kvar"));
    // No bytes is not an error: the old text gives way to an empty one.
    vy.laddaFil(QStringLiteral("tom.rtf"));
    EXPECT_EQ(vy.toPlainText(), QString());
}
