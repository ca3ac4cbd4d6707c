#include "platform/klocka.h"
#include "platform/riktiga.h"

#include <QThread>
#include <QTime>

namespace {

class Vaggklocka : public Klocka {
public:
    double nu() const override { return QTime::currentTime().msecsSinceStartOfDay() / tid::kMsPerDygn; }
    void sov(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
};

} // namespace

std::unique_ptr<Klocka> skapaVaggklocka() {
    return std::make_unique<Vaggklocka>();
}
