/*
 * Builds a complete RTF document from plain text: fran trims the lines, drops the empty ones and
 * wraps the rest in paragraph markup, with escape keeping braces and backslashes literal.
 */
#include "rtfskrivare.h"

#include <QStringList>

#include "core/teckenkod.h"

namespace rtfskrivare {

QByteArray escape(const QString& text) {
    QByteArray ut;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            ut += '\\';
            ut += static_cast<char>(u);
        } else if (u == u'\t') {
            // The space ends the control word and is not shown; without it, letters that follow
            // would join the name.
            ut += "\\tab ";
        } else if (u >= 0x20 && u < 0x7f) {
            ut += static_cast<char>(u);
        } else if (u < 0x20) {
            continue;
        } else if (const int b = teckenkod::byteFor(u); b >= 0x80) {
            ut += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            // \uN takes a signed 16-bit number; the '?' is the fallback that \uc1 skips.
            ut += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "?";
        }
    }
    return ut;
}

QByteArray fran(const QString& kalltext) {
    QStringList stycken;
    for (const QString& rad : kalltext.split(u'\n')) {
        const QString t = rad.trimmed();
        if (!t.isEmpty()) {
            stycken.append(t);
        }
    }
    QByteArray ut = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                    "{\\colortbl ;\\red0\\green100\\blue100;}\n";
    for (qsizetype i = 0; i < stycken.size(); ++i) {
        if (i == 0) {
            // \b0\cf0 is needed because later paragraphs set no style and would inherit the
            // heading's.
            ut += "\\pard\\f0\\cf1\\b " + escape(stycken[i]) + "\\b0\\cf0\\par\n";
        } else {
            ut += escape(stycken[i]) + "\\par\n";
        }
    }
    ut += "}\n";
    return ut;
}

} // namespace rtfskrivare
