#include "core/klocka.h"
#include "platform/riktiga.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTime>

namespace {

class Vaggklocka : public QObject, public Klocka {
    Q_OBJECT
public:
    Vaggklocka() {
        monoton_.start();
        // logind tells of every suspend on the system bus; without it the program sees the jump of
        // the wall clock at its next check.
        QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                             QStringLiteral("/org/freedesktop/login1"),
                                             QStringLiteral("org.freedesktop.login1.Manager"),
                                             QStringLiteral("PrepareForSleep"), this, SLOT(foreSomn(bool)));
    }
    double nu() const override { return tid::millisekunder(QTime::currentTime().msecsSinceStartOfDay()); }
    void sov(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
    qint64 monotonMs() const override { return monoton_.elapsed(); }

private Q_SLOTS:
    void foreSomn(bool somnar) {
        if (!somnar)
            uppvaknat();
    }

private:
    QElapsedTimer monoton_;
};

} // namespace

std::unique_ptr<Klocka> skapaVaggklocka() {
    return std::make_unique<Vaggklocka>();
}

#include "klocka_qt.moc"
