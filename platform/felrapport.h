#pragma once

#include <QString>

// The top-level error report: an error that a handler does not catch ends that handler, is shown in
// a message box with its text, and the program runs on.
namespace felrapport {

void visa(const QString& text);
// Inside a catch block: shows the error being handled.
void visaFangat();
// Runs a handler under the report.
template <class F> void skyddat(F&& f) {
    try {
        f();
    } catch (...) {
        visaFangat();
    }
}

} // namespace felrapport
