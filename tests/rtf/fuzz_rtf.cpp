// Any bytes: the reader never fails, never hangs and yields no more text than it was given.
#include "platform/rtf/rikttextvy.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const rtf::Dokument d = rtf::tolka(bytes);
    if (d.stycken.isEmpty() || d.text().size() > bytes.size() + d.stycken.size())
        std::abort();
    QTextDocument dokument;
    rtf::fyll(d, dokument);
    if (dokument.blockCount() != d.stycken.size())
        std::abort();
    rtf::lasInnehall(bytes, dokument);
    return 0;
}
