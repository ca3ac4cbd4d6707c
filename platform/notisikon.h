#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QMenu;

// What happened over the notification-area icon.
enum class Ikonhandelse { Rorelse, VansterNer, HogerNer, Annan };

// The notification-area icon: added once, modified for every change, deleted at the end.
class Notisikon {
public:
    virtual ~Notisikon() = default;
    virtual void laggTill(const QIcon& ikon, const QString& tips) = 0;
    virtual void byt(const QIcon& ikon, const QString& tips) = 0;
    virtual void taBort() = 0;

    // The menu for a tray that shows it itself (a StatusNotifierItem host); an XEmbed tray never
    // gets it: there the program opens its menu on a click.
    virtual void sattMeny(QMenu* meny) = 0;
    // A StatusNotifierItem host shows the tooltip without asking: the program keeps it current.
    virtual bool exporterad() const = 0;
    // Some tray shows the icon now.
    virtual bool iSystemfalt() const = 0;
    // The icon blinks for attention with bild as its second picture (Manuell with a pre-warning
    // waiting): a StatusNotifierItem host is told so, and shows the picture itself.
    virtual void sattUppmarksamhet(bool pa, const QIcon& bild) {
        (void)pa;
        (void)bild;
    }

    // Where on the screen the last click was, when the tray said so (a StatusNotifierItem host
    // asking the item to activate); else the pointer shows where.
    virtual std::optional<QPoint> klickpunkt() const { return std::nullopt; }

    void sattHandlare(std::function<void(Ikonhandelse)> f) { handlare_ = std::move(f); }

protected:
    void handelse(Ikonhandelse h) {
        if (handlare_)
            handlare_(h);
    }

private:
    std::function<void(Ikonhandelse)> handlare_;
};
