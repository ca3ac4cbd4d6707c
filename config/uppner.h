#pragma once

#include "core/installningsregler.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

// An up/down button pair beside a numeric field: each click steps the field's number within the
// range, without wrapping around. The arrow keys in the field step it as well.
class Uppner : public QWidget {
public:
    Uppner(QLineEdit* falt, installningar::Stegomrade omrade, QWidget* parent);

    // The position is always held within the range.
    void sattPosition(qint64 varde);
    int position() const { return position_; }
    const installningar::Stegomrade& omrade() const { return omrade_; }
    void stega(int riktning);

    QToolButton* upp() const { return upp_; }
    QToolButton* ner() const { return ner_; }

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QLineEdit* falt_;
    installningar::Stegomrade omrade_;
    int position_;
    QToolButton* upp_;
    QToolButton* ner_;
};
