#pragma once

#include "core/fonsterfabrik.h"

#include <QList>
#include <QPixmap>

// The program's windows, each created, shown modally and released by its method.
class RiktigFonsterfabrik : public Fonsterfabrik {
public:
    void visaUppstartwizard() override;
    void visaSplash() override;
    void visaBlinkfonster(bool stannakvar, std::function<void()> hoppaOver) override;
    void visaOvningsfonster() override;
    void visaMikropaus(std::function<qint64()> sedanTangent) override;
    void visaInstallningar() override;
    void visaTipsa() override;
    void visaOnline() override;
    void visaOm() override;
    void visaStatistik() override;

    // The model pictures the windows show, 0 "Nicke" and 1 "Lotta", 80 x 100; read at the first use.
    const QList<QPixmap>& Modeller();

private:
    QList<QPixmap> modeller_;
};
