#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, byte for byte, for file records and RTF escapes. The five bytes that the code page
// leaves unassigned map to U+0081, U+008D, U+008F, U+0090 and U+009D and back, so every byte survives
// a round trip. Characters outside the code page are written as '?'.
namespace teckenkod {

QString franCp1252(const QByteArray& bytes);
QString franCp1252(const char* data, qsizetype langd);
char16_t tecken(unsigned char byte);
QByteArray tillCp1252(const QString& text);
// The byte for one character, or -1 when the code page has none.
int byteFor(char16_t tecken);

} // namespace teckenkod
