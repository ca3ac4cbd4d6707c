/*
 * Turns RTF or plain Windows-1252 bytes into the content of a QTextDocument and shows it in a
 * read-only view. A file is read whole, its bytes are tested for RTF, and either the parsed
 * paragraphs are written through a cursor or the decoded text is set as it is. Both ways replace
 * what the document held. The view adds only the file handling and its errors, so the rtf
 * functions also work on a document without a widget.
 */
#include "platform/rtf/rikttextvy.h"

#include "core/rastfel.h"
#include "core/sokvag.h"
#include "core/teckenkod.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace rtf {
namespace {

Qt::Alignment qtJustering(Justering j) {
    switch (j) {
    case Justering::Centrerad:
        return Qt::AlignHCenter;
    case Justering::Hoger:
        return Qt::AlignRight;
    case Justering::Marginaler:
        return Qt::AlignJustify;
    case Justering::Vanster:
        break;
    }
    // Left is also the answer for a value outside the enumeration; with no default label, a
    // compiler can warn when a new enumerator is not handled.
    return Qt::AlignLeft;
}

QFont::StyleHint stilTips(Familj f) {
    switch (f) {
    case Familj::Serif:
        return QFont::Serif;
    case Familj::Sans:
        return QFont::SansSerif;
    case Familj::Fast:
        return QFont::Monospace;
    case Familj::Skript:
        return QFont::Cursive;
    case Familj::Dekor:
        return QFont::Decorative;
    case Familj::Okand:
        break;
    }
    return QFont::AnyStyle;
}

// Sets only the properties that the run states; the rest stay unset, so that the document's
// default font shows through.
QTextCharFormat qtFormat(const Teckenformat& f) {
    QTextCharFormat q;
    if (f.fet)
        q.setFontWeight(QFont::Bold);
    if (f.kursiv)
        q.setFontItalic(true);
    if (f.understruken)
        q.setFontUnderline(true);
    // RTF counts font sizes in half points: 21 gives 10.5 points, which an integer division would
    // cut to 10. Zero or less leaves the size unset.
    if (f.halvpunkter > 0)
        q.setFontPointSize(f.halvpunkter / 2.0);
    if (!f.typsnitt.isEmpty()) {
        q.setFontFamilies({f.typsnitt});
        // The hint guides Qt to a similar font when the named one is not installed.
        q.setFontStyleHint(stilTips(f.familj));
    }
    if (f.farg)
        q.setForeground(QColor(f.farg->r, f.farg->g, f.farg->b));
    return q;
}

} // namespace

void fyll(const Dokument& dokument, QTextDocument& ut) {
    ut.clear();
    QTextCursor markor(&ut);
    markor.beginEditBlock();
    bool forsta = true;
    for (const Stycke& s : dokument.stycken) {
        QTextBlockFormat block;
        block.setAlignment(qtJustering(s.justering));
        // A cleared document already holds one empty block. The first paragraph formats that
        // block; inserting one would leave a blank line at the top. Later blocks start with an
        // empty character format, so that the previous paragraph's does not carry over.
        if (forsta)
            markor.setBlockFormat(block);
        else
            markor.insertBlock(block, QTextCharFormat());
        forsta = false;
        for (const Textbit& b : s.bitar)
            markor.insertText(b.text, qtFormat(b.format));
    }
    markor.endEditBlock();
}

void lasRtf(const QByteArray& data, QTextDocument& ut) {
    fyll(tolka(data), ut);
}

void lasText(const QByteArray& data, QTextDocument& ut) {
    QString text = teckenkod::franCp1252(data);
    // The pair must go first: were lone CRs replaced before it, "a\r\nb" would become two line
    // ends instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ut.clear();
    ut.setPlainText(text);
}

void lasInnehall(const QByteArray& data, QTextDocument& ut) {
    if (arRtf(data))
        lasRtf(data, ut);
    else
        lasText(data, ut);
}

} // namespace rtf

Rikttextvy::Rikttextvy(QWidget* parent)
    : QTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(true);
}

void Rikttextvy::laddaFil(const QString& namn) {
    const QString sokvag = sokvag::hitta(namn);
    QFile fil(sokvag);
    if (QFileInfo(sokvag).isDir() || !fil.open(QIODevice::ReadOnly))
        throw Rastfel(QStringLiteral("Filen %1 kunde inte öppnas.").arg(namn));
    // Everything is read before the document is touched, so a failed read leaves the old content.
    // readAll reports no failure itself; error() tells a broken read from an empty file.
    const QByteArray data = fil.readAll();
    if (fil.error() != QFileDevice::NoError)
        throw Rastfel(QStringLiteral("Filen %1 kunde inte läsas.").arg(namn));
    laddaInnehall(data);
}

void Rikttextvy::laddaInnehall(const QByteArray& data) {
    rtf::lasInnehall(data, *document());
}
