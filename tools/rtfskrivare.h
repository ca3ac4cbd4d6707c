#pragma once

#include <QByteArray>
#include <QString>

// Texts for the rich-text views, written from plain sources: the first non-empty line is the
// heading (bold, in the program's teal), each further line a paragraph of its own; blank lines are
// dropped. Characters outside ASCII are written as \'hh in Windows-1252 (\uN for the few that the
// code page lacks), so that the files are plain 7-bit RTF.
namespace rtfskrivare {

QByteArray fran(const QString& kalltext);

// One run of text with RTF's special characters escaped.
QByteArray escape(const QString& text);

} // namespace rtfskrivare
