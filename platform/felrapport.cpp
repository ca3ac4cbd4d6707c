#include "platform/felrapport.h"

#include "platform/meddelanden.h"

#include <QCoreApplication>
#include <exception>

namespace felrapport {

void visa(const QString& text) {
    ruta::visa(QCoreApplication::applicationName(), text, Ikon::Fel);
}

} // namespace felrapport
