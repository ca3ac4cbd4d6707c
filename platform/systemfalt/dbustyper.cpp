/*
 * Converts the tray protocols' structures to and from D-Bus messages and makes them known to
 * QtDBus. The two operators of a pair stream the same fields in the same order, because a message
 * carries values without field names and a swap on one side would misread them. registreraTyper
 * hands the operators to Qt's metatype system, which lets QtDBus call them when such a value is an
 * argument of a slot or signal.
 */
#include "platform/systemfalt/dbustyper.h"

#include <QDBusMetaType>

// QtDBus derives the signature from what this operator writes, so the field types are the wire
// format: bredd as a qint64 would turn (iiay) into (xiay).
QDBusArgument& operator<<(QDBusArgument& a, const Ikonbild& b) {
    a.beginStructure();
    a << b.bredd << b.hojd << b.data;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, Ikonbild& b) {
    a.beginStructure();
    a >> b.bredd >> b.hojd >> b.data;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const Verktygstips& t) {
    a.beginStructure();
    a << t.ikonnamn << t.bilder << t.rubrik << t.text;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, Verktygstips& t) {
    a.beginStructure();
    a >> t.ikonnamn >> t.bilder >> t.rubrik >> t.text;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const Menynod& n) {
    a.beginStructure();
    a << n.id << n.egenskaper;
    // av: every child as a variant, also when there is none.
    a.beginArray(qMetaTypeId<QDBusVariant>());
    for (const QVariant& barn : n.barn)
        a << QDBusVariant(barn);
    a.endArray();
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, Menynod& n) {
    a.beginStructure();
    a >> n.id >> n.egenskaper;
    // The loop below appends, so a node that already had children would otherwise keep them.
    n.barn.clear();
    a.beginArray();
    while (!a.atEnd()) {
        QDBusVariant v;
        a >> v;
        // A nested structure arrives as a QDBusArgument inside the variant, so a child needs
        // qdbus_cast<Menynod> before its fields can be read.
        n.barn.append(v.variant());
    }
    a.endArray();
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const Postegenskaper& p) {
    a.beginStructure();
    a << p.id << p.egenskaper;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, Postegenskaper& p) {
    a.beginStructure();
    a >> p.id >> p.egenskaper;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const Postnycklar& p) {
    a.beginStructure();
    a << p.id << p.nycklar;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, Postnycklar& p) {
    a.beginStructure();
    a >> p.id >> p.nycklar;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const Menyhandelse& h) {
    a.beginStructure();
    a << h.id << h.typ << h.data << h.tid;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, Menyhandelse& h) {
    a.beginStructure();
    a >> h.id >> h.typ >> h.data >> h.tid;
    a.endStructure();
    return a;
}

namespace systemfalt {

void registreraTyper() {
    // The initializer runs once per process, however many exporters are made. Element types come
    // before their lists, since an array's signature builds on that of its element.
    static const bool klart = [] {
        qDBusRegisterMetaType<Ikonbild>();
        qDBusRegisterMetaType<Ikonbilder>();
        qDBusRegisterMetaType<Verktygstips>();
        qDBusRegisterMetaType<Menynod>();
        qDBusRegisterMetaType<Postegenskaper>();
        qDBusRegisterMetaType<QList<Postegenskaper>>();
        qDBusRegisterMetaType<Postnycklar>();
        qDBusRegisterMetaType<QList<Postnycklar>>();
        qDBusRegisterMetaType<Menyhandelse>();
        qDBusRegisterMetaType<QList<Menyhandelse>>();
        return true;
    }();
    (void)klart;
}

} // namespace systemfalt
