#include "platform/felrapport.h"

#include "platform/meddelanden.h"

#include <QCoreApplication>
#include <exception>

namespace felrapport {

void visa(const QString& text) { ruta::visa(QCoreApplication::applicationName(), text, Ikon::Fel); }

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
