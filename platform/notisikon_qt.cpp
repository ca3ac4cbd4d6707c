#include "platform/notisikon.h"
#include "platform/riktiga.h"

#include <QEvent>
#include <QSystemTrayIcon>

namespace {

// Qt's tray icon. A pointer resting on the icon arrives as a tooltip event: that is the move event,
// handled before the tooltip is shown so that it can be refreshed.
class Systemfaltsikon : public QObject, public Notisikon {
public:
    Systemfaltsikon() {
        ikon_.installEventFilter(this);
        QObject::connect(&ikon_, &QSystemTrayIcon::activated, this,
                         [this](QSystemTrayIcon::ActivationReason r) {
                             switch (r) {
                             case QSystemTrayIcon::Trigger:
                                 handelse(Ikonhandelse::VansterNer);
                                 break;
                             case QSystemTrayIcon::Context:
                                 handelse(Ikonhandelse::HogerNer);
                                 break;
                             default:
                                 handelse(Ikonhandelse::Annan);
                                 break;
                             }
                         });
    }

    void laggTill(const QIcon& ikon, const QString& tips) override {
        andra(ikon, tips);
        ikon_.show();
    }
    void andra(const QIcon& ikon, const QString& tips) override {
        if (ikon.cacheKey() != ikon_.icon().cacheKey())
            ikon_.setIcon(ikon);
        if (tips != ikon_.toolTip())
            ikon_.setToolTip(tips);
    }
    void taBort() override { ikon_.hide(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == &ikon_ && e->type() == QEvent::ToolTip)
            handelse(Ikonhandelse::Rorelse);
        return QObject::eventFilter(o, e);
    }

private:
    QSystemTrayIcon ikon_;
};

} // namespace

std::unique_ptr<Notisikon> skapaSystemfaltsikon() {
    return std::make_unique<Systemfaltsikon>();
}
