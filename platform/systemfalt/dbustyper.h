#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The structures the tray protocols send, as QtDBus marshals them.

// One picture of an item, (iiay): ARGB32 pixels in network byte order.
struct Ikonbild {
    int bredd = 0;
    int hojd = 0;
    QByteArray data;
    bool operator==(const Ikonbild&) const = default;
};
using Ikonbilder = QList<Ikonbild>;

// An item's tooltip, (sa(iiay)ss).
struct Verktygstips {
    QString ikonnamn;
    Ikonbilder bilder;
    QString rubrik;
    QString text;
    bool operator==(const Verktygstips&) const = default;
};

// One entry of a menu's layout with its children, (ia{sv}av); each child is a variant holding
// another Menynod.
struct Menynod {
    int id = 0;
    QVariantMap egenskaper;
    QVariantList barn;
};

// The properties of one entry, (ia{sv}), and the names of properties it no longer has, (ias).
struct Postegenskaper {
    int id = 0;
    QVariantMap egenskaper;
};
struct Postnycklar {
    int id = 0;
    QStringList nycklar;
};

// One event of a group, (isvu).
struct Menyhandelse {
    int id = 0;
    QString typ;
    QDBusVariant data;
    uint tid = 0;
};

QDBusArgument& operator<<(QDBusArgument& a, const Ikonbild& b);
const QDBusArgument& operator>>(const QDBusArgument& a, Ikonbild& b);
QDBusArgument& operator<<(QDBusArgument& a, const Verktygstips& t);
const QDBusArgument& operator>>(const QDBusArgument& a, Verktygstips& t);
QDBusArgument& operator<<(QDBusArgument& a, const Menynod& n);
const QDBusArgument& operator>>(const QDBusArgument& a, Menynod& n);
QDBusArgument& operator<<(QDBusArgument& a, const Postegenskaper& p);
const QDBusArgument& operator>>(const QDBusArgument& a, Postegenskaper& p);
QDBusArgument& operator<<(QDBusArgument& a, const Postnycklar& p);
const QDBusArgument& operator>>(const QDBusArgument& a, Postnycklar& p);
QDBusArgument& operator<<(QDBusArgument& a, const Menyhandelse& h);
const QDBusArgument& operator>>(const QDBusArgument& a, Menyhandelse& h);

Q_DECLARE_METATYPE(Ikonbild)
Q_DECLARE_METATYPE(Verktygstips)
Q_DECLARE_METATYPE(Menynod)
Q_DECLARE_METATYPE(Postegenskaper)
Q_DECLARE_METATYPE(Postnycklar)
Q_DECLARE_METATYPE(Menyhandelse)

namespace systemfalt {
// Registers the structures with QtDBus; needed before an object that uses them is exported.
void registreraTyper();
} // namespace systemfalt
