/*
 * Builds and runs a QMessageBox for each Ruta. byggRuta makes the box and has gorAgd tie it to its
 * owner's window; visa runs it and turns the clicked button into a Svar. While exec runs, avslut
 * holds a closure that rejects the box.
 */
#include "platform/meddelanden.h"

#include "platform/avslut.h"
#include "platform/riktiga.h"

#include <QMessageBox>
#include <QPushButton>

void gorAgd(QDialog& box, const Ruta& r) {
    QWidget* fonster = r.agare ? r.agare->window() : nullptr;
    // A hidden owner (the main window) would put the box at its own place, the top left corner.
    if (fonster && !fonster->isVisible())
        fonster = nullptr;
    // The flags are passed along because setParent without them resets the window flags, and the
    // box would no longer be a window of its own.
    box.setParent(fonster, box.windowFlags());
    if (r.systemmodal || (fonster && fonster->windowFlags().testFlag(Qt::WindowStaysOnTopHint)))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Window-modal blocks only the owner's chain: the tray menu stays usable while the box waits.
    box.setWindowModality(Qt::WindowModal);
}

namespace {

QMessageBox::Icon qtIkon(Ikon i) {
    switch (i) {
    case Ikon::Information:
        return QMessageBox::Information;
    case Ikon::Fraga:
        return QMessageBox::Question;
    case Ikon::Varning:
        return QMessageBox::Warning;
    case Ikon::Fel:
        return QMessageBox::Critical;
    case Ikon::Ingen:
        break;
    }
    return QMessageBox::NoIcon;
}

class Meddelanderutor : public Meddelanden {
public:
    Svar visa(const Ruta& r) override {
        // Once the end is requested no box opens, and a question counts as answered Nej.
        if (avslut::begart())
            return r.knappar == Knappar::JaNej ? Svar::Nej : Svar::OK;
        const std::unique_ptr<QMessageBox> box = byggRuta(r);
        QMessageBox* b = box.get();
        avslut::registrera(b, [b] { b->done(QDialog::Rejected); });
        box->exec();
        avslut::avregistrera(b);
        // Only a click on the YesRole button gives Ja; a box rejected without a click gives Nej.
        if (r.knappar == Knappar::JaNej)
            return box->buttonRole(box->clickedButton()) == QMessageBox::YesRole ? Svar::Ja : Svar::Nej;
        return Svar::OK;
    }
};

} // namespace

std::unique_ptr<QMessageBox> byggRuta(const Ruta& r) {
    // The program's texts break lines with carriage returns.
    QString text = r.text;
    // The pair goes first: "a\r\nb" becomes "a\nb", where replacing the single \r first would
    // leave two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto box = std::make_unique<QMessageBox>(qtIkon(r.ikon), r.rubrik, text, QMessageBox::NoButton);
    gorAgd(*box, r);
    if (r.knappar == Knappar::JaNej) {
        box->setDefaultButton(box->addButton(QStringLiteral("Ja"), QMessageBox::YesRole));
        // Escape or closing the window counts as Nej, while Enter picks the default, Ja.
        box->setEscapeButton(box->addButton(QStringLiteral("Nej"), QMessageBox::NoRole));
    } else {
        box->setDefaultButton(box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    }
    return box;
}

std::unique_ptr<Meddelanden> skapaMeddelanderutor() {
    return std::make_unique<Meddelanderutor>();
}
