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
        if (avslut::begart())
            return r.knappar == Knappar::JaNej ? Svar::Nej : Svar::OK;
        // The program's texts break lines with carriage returns.
        QString text = r.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox box(qtIkon(r.ikon), r.rubrik, text, QMessageBox::NoButton);
        gorAgd(box, r);
        QPushButton* ja = nullptr;
        if (r.knappar == Knappar::JaNej) {
            ja = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
            box.setDefaultButton(ja);
            box.setEscapeButton(box.addButton(QStringLiteral("Nej"), QMessageBox::NoRole));
        } else {
            box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
        }
        avslut::registrera(&box, [&box] { box.done(QDialog::Rejected); });
        box.exec();
        avslut::avregistrera(&box);
        if (r.knappar == Knappar::JaNej)
            return box.clickedButton() == ja ? Svar::Ja : Svar::Nej;
        return Svar::OK;
    }
};

} // namespace

std::unique_ptr<Meddelanden> skapaMeddelanderutor() {
    return std::make_unique<Meddelanderutor>();
}
