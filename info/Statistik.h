#pragma once

#include "core/historik.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

// The bars of one period: exercises done, put off and cancelled stacked, active hours as a line.
class Stapeldiagram : public QWidget {
public:
    explicit Stapeldiagram(QWidget* parent);
    // veckor: the labels are week numbers, else days of the month.
    void visa(std::vector<historik::Summa> staplar, bool veckor);
    const std::vector<historik::Summa>& staplar() const { return staplar_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<historik::Summa> staplar_;
    bool veckor_ = false;
};

// The history: today in numbers, the last 7 days, 30 days or 12 weeks as bars, and the events of the
// period shown exported as CSV.
class TStatistik : public QDialog {
public:
    // Reads the events of the last 12 weeks from lager (none: an empty history) up to idag.
    TStatistik(historik::Historiklager* lager, const QDateTime& nu, QWidget* parent = nullptr);

    void VisningClick();
    void ExporteraClick();

    // Asks where the CSV goes; an empty answer exports nothing. Tests replace it.
    std::function<QString()> valjFil;

    QLabel* Idag = nullptr;
    QRadioButton* Dagar7 = nullptr;
    QRadioButton* Dagar30 = nullptr;
    QRadioButton* Veckor12 = nullptr;
    Stapeldiagram* Diagram = nullptr;
    QLabel* Forklaring = nullptr;
    QPushButton* Exportera = nullptr;
    QPushButton* Stang = nullptr;

private:
    // The first moment of the period shown.
    QDateTime periodstart() const;
    historik::Historiklager* lager_;
    QDateTime nu_;
    std::vector<historik::Handelse> handelser_;
};
