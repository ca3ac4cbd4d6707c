#pragma once

#include "core/rtftolkare.h"

#include <QByteArray>
#include <QString>
#include <QTextEdit>

class QTextDocument;

namespace rtf {

// Replaces the whole content of the document with the read RTF. Text that the RTF does not format
// keeps the document's default font.
void fyll(const Dokument& dokument, QTextDocument& ut);
void lasRtf(const QByteArray& data, QTextDocument& ut);
// Plain text in Windows-1252; CR LF, CR and LF end a line.
void lasText(const QByteArray& data, QTextDocument& ut);
// RTF when the bytes start as RTF, else plain text.
void lasInnehall(const QByteArray& data, QTextDocument& ut);

} // namespace rtf

// The read-only rich-text view of the break windows: no frame, no undo; the windows set its font,
// colours and size.
class Rikttextvy : public QTextEdit {
public:
    explicit Rikttextvy(QWidget* parent = nullptr);

    // Loads a file, replacing the whole content: RTF when it starts as RTF ("{\rtf"), else plain
    // text. The name is written the program's way ("Mikrotext\3.rtf") and found without regard to
    // letter case relative to the current directory. Throws Rastfel when the file cannot be read;
    // the content is then left as it was.
    void laddaFil(const QString& namn);
    // The same from bytes already read.
    void laddaInnehall(const QByteArray& data);
};
