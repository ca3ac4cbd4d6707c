#include "platform/felrapport.h"

#include "platform/meddelanden.h"

#include <QApplication>
#include <exception>

namespace felrapport {

// An error of a handler of an open dialog or break window is that window's box.
void visa(const QString& text) {
    ruta::visa(QCoreApplication::applicationName(), text, Ikon::Fel, QApplication::activeModalWidget());
}

void visaFangat() {
    try {
        throw;
    } catch (const std::exception& e) {
        visa(QString::fromStdString(e.what()));
    } catch (...) {
        visa(QStringLiteral("Ett okänt fel har inträffat."));
    }
}

} // namespace felrapport
