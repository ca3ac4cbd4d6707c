#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Our RTF reader, in two steps: the bytes are read into a plain value (paragraphs of formatted text
// runs, Qt Core only, so tools and tests can check texts without widgets), which the rich-text view
// then turns into a QTextDocument (rikttextvy.h). It reads what word processors write: groups,
// character and paragraph formatting, the font and colour tables, \'hh in Windows-1252, \uN with its
// fallback, and it skips the destinations it does not show. Malformed input never fails: the reader
// keeps what it could read and notes what was wrong.
namespace rtf {

enum class Justering { Vanster, Centrerad, Hoger, Marginaler };

// The generic family of a font-table entry (\froman, \fswiss, ...), for a stand-in where the named
// font is missing.
enum class Familj { Okand, Serif, Sans, Fast, Skript, Dekor };

struct Farg {
    quint8 r = 0, g = 0, b = 0;
    bool operator==(const Farg&) const = default;
};

struct Teckenformat {
    bool fet = false;
    bool kursiv = false;
    bool understruken = false;
    int halvpunkter = 0; // \fs; 0 when the text does not say (the view's own size applies)
    QString typsnitt;    // from the font table; empty when the text does not say
    Familj familj = Familj::Okand;
    std::optional<Farg> farg; // from the colour table; none for \cf0 (automatic)

    bool operator==(const Teckenformat&) const = default;
};

// A run of text in one format. \line is U+2028 (QChar::LineSeparator), \tab is '\t'.
struct Textbit {
    QString text;
    Teckenformat format;
    bool operator==(const Textbit&) const = default;
};

struct Stycke {
    Justering justering = Justering::Vanster;
    QList<Textbit> bitar;

    QString text() const;
};

struct Dokument {
    // Always at least one paragraph; a text that ends with \par ends with an empty one, as it does
    // in a word processor.
    QList<Stycke> stycken;
    // What was wrong with the input (unbalanced braces, a truncated escape, ...); empty when the
    // input was well-formed. In Swedish, with the byte offset.
    QStringList anmarkningar;

    // The text alone, paragraphs separated by '\n'.
    QString text() const;
};

// True when the bytes start as RTF ("{\rtf").
bool arRtf(const QByteArray& data);

// Never throws; reads at most kMaxDjup nested groups (deeper groups are skipped).
Dokument tolka(const QByteArray& data);

inline constexpr int kMaxDjup = 100;

} // namespace rtf
