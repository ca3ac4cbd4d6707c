#include "platform/ljud.h"
#include "platform/riktiga.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTime>

#ifdef RASTINO_CANBERRA
#include <canberra.h>
#endif

// Each beep is logged under "rastino.ljud" (off unless QT_LOGGING_RULES turns it on), so that a test
// of the whole program can count the beeps it cannot hear.
Q_LOGGING_CATEGORY(ljudlogg, "rastino.ljud", QtWarningMsg)

namespace {

// The desktop's sound theme "bell"; the toolkit's beep where no sound theme can be played.
class Systemljud : public Ljud {
public:
    Systemljud() {
#ifdef RASTINO_CANBERRA
        if (ca_context_create(&ctx_) != CA_SUCCESS)
            ctx_ = nullptr;
#endif
    }
    ~Systemljud() override {
#ifdef RASTINO_CANBERRA
        if (ctx_)
            ca_context_destroy(ctx_);
#endif
    }

    void pip() override {
        qCInfo(ljudlogg).noquote() << "pip" << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
#ifdef RASTINO_CANBERRA
        if (ctx_ && ca_context_play(ctx_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Rastino",
                                    nullptr) == CA_SUCCESS)
            return;
#endif
        QApplication::beep();
    }

private:
#ifdef RASTINO_CANBERRA
    ca_context* ctx_ = nullptr;
#endif
};

} // namespace

std::unique_ptr<Ljud> skapaSystemljud() {
    return std::make_unique<Systemljud>();
}
