/*
 * Runs a dialog to its result while avslut holds a closure that rejects it.
 */
#include "platform/modal.h"

#include "platform/avslut.h"

int visaModalt(QDialog& dialog) {
    if (avslut::begart())
        return QDialog::Rejected;
    dialog.setWindowModality(Qt::WindowModal);
    avslut::registrera(&dialog, [&dialog] { dialog.done(QDialog::Rejected); });
    // Unregisters on every way out of exec, exceptions included.
    struct Avregistrera {
        QDialog* d;
        ~Avregistrera() { avslut::avregistrera(d); }
    } vakt{&dialog};
    return dialog.exec();
}
