#pragma once

#include <QIcon>
#include <QString>
#include <functional>

// What happened over the notification-area icon.
enum class Ikonhandelse { Rorelse, VansterNer, HogerNer, Annan };

// The notification-area icon: added once, modified for every change, deleted at the end.
class Notisikon {
public:
    virtual ~Notisikon() = default;
    virtual void laggTill(const QIcon& ikon, const QString& tips) = 0;
    virtual void andra(const QIcon& ikon, const QString& tips) = 0;
    virtual void taBort() = 0;

    void sattHandlare(std::function<void(Ikonhandelse)> f) { handlare_ = std::move(f); }

protected:
    void handelse(Ikonhandelse h) {
        if (handlare_)
            handlare_(h);
    }

private:
    std::function<void(Ikonhandelse)> handlare_;
};
