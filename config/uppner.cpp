/*
 * Steps the number in a line edit through two stacked arrow buttons. Clicks and the Up and Down
 * keys pressed in the field all end in stega, which passes the field's text, the held position and
 * the range to installningar::stega and keeps the position it returns.
 */
#include "config/uppner.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

Uppner::Uppner(QLineEdit* falt, installningar::Stegomrade omrade, QWidget* parent)
    : QWidget(parent)
    , falt_(falt)
    , omrade_(omrade)
    , position_(omrade.min)
    , upp_(new QToolButton(this))
    , ner_(new QToolButton(this)) {
    for (QToolButton* k : {upp_, ner_}) {
        // As the platform's pair: no keyboard focus of its own, repeats while held down.
        k->setFocusPolicy(Qt::NoFocus);
        k->setAutoRepeat(true);
    }
    upp_->setObjectName(QStringLiteral("upp"));
    ner_->setObjectName(QStringLiteral("ner"));
    // Else Qt names the pair after the group box around it, as if it were the group.
    setAccessibleName(QStringLiteral("Öka eller minska"));
    upp_->setAccessibleName(QStringLiteral("Öka"));
    ner_->setAccessibleName(QStringLiteral("Minska"));
    upp_->setArrowType(Qt::UpArrow);
    ner_->setArrowType(Qt::DownArrow);
    connect(upp_, &QToolButton::clicked, this, [this] { stega(1); });
    connect(ner_, &QToolButton::clicked, this, [this] { stega(-1); });
    falt_->installEventFilter(this);
}

// Changes only the held position; the field's text stays as it was, so a caller that wants both
// must set the text too.
void Uppner::sattPosition(qint64 varde) {
    position_ = installningar::begransa(varde, omrade_);
}

void Uppner::stega(int riktning) {
    const installningar::Steg s = installningar::stega(falt_->text(), position_, omrade_, riktning);
    // Kept even when skrivText is false and the field is left untouched.
    position_ = s.position;
    if (s.skrivText)
        falt_->setText(QString::number(position_));
}

bool Uppner::eventFilter(QObject* objekt, QEvent* e) {
    if (objekt == falt_ && e->type() == QEvent::KeyPress) {
        const int tangent = static_cast<QKeyEvent*>(e)->key();
        if (tangent == Qt::Key_Up || tangent == Qt::Key_Down) {
            stega(tangent == Qt::Key_Up ? 1 : -1);
            // Returning true consumes the key, so the line edit never receives it.
            return true;
        }
    }
    return QWidget::eventFilter(objekt, e);
}

void Uppner::resizeEvent(QResizeEvent*) {
    // An odd height gives the spare pixel to the lower button: 25 splits into 12 and 13.
    const int h = height() / 2;
    upp_->setGeometry(0, 0, width(), h);
    ner_->setGeometry(0, h, width(), height() - h);
}
