#pragma once

#include <QString>
#include <exception>

// The top-level error report: an error that a handler does not catch ends that handler, is shown in
// a message box with its text, and the program runs on.
namespace felrapport {

void visa(const QString& text);
// Runs a handler under the report.
template <class F> void skyddat(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        visa(QString::fromStdString(e.what()));
    } catch (...) {
        visa(QStringLiteral("Ett okänt fel har inträffat."));
    }
}

} // namespace felrapport
