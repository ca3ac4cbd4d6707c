/*
 * Converts between Windows-1252 bytes and UTF-16, one unit at a time. Decoding looks up 0x80..0x9F
 * in a table and takes other bytes as they are; encoding searches the same table backwards.
 */
#include "core/teckenkod.h"

#include <array>

namespace teckenkod {
namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHoga = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t tecken(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHoga[byte - 0x80];
    return byte;
}

QString franCp1252(const char* data, qsizetype langd) {
    QString ut;
    ut.resize(langd);
    for (qsizetype i = 0; i < langd; ++i)
        ut[i] = QChar(tecken(static_cast<unsigned char>(data[i])));
    return ut;
}

QString franCp1252(const QByteArray& bytes) {
    return franCp1252(bytes.constData(), bytes.size());
}

// U+0080..U+009F do not pass straight through: U+0081 is found at index 1 and gives 0x81, but
// U+0080 is not in the table and gives -1.
int byteFor(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kHoga.size(); ++i)
        if (kHoga[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

QByteArray tillCp1252(const QString& text) {
    QByteArray ut;
    ut.reserve(text.size());
    for (QChar c : text) {
        const int b = byteFor(c.unicode());
        ut.append(static_cast<char>(b < 0 ? '?' : b));
    }
    return ut;
}

} // namespace teckenkod
