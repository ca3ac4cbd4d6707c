#pragma once

#include "platform/systemfalt/dbustyper.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class QAction;
class QMenu;

namespace systemfalt {

// A caption with its access key as dbusmenu writes it: "&" marks the key as "_" does there, so a
// literal "_" is doubled and "&&" is a literal "&".
QString menyetikett(const QString& text);

// The properties of one entry as a host reads them; icon-data is the PNG of the action's picture.
QVariantMap postegenskaper(const QAction* a);

// The keys that differ between what a host was sent and what holds now: changed or new ones with
// their values, and the names of those that are gone.
struct Skillnad {
    QVariantMap andrade;
    QStringList borta;
    bool tom() const { return andrade.isEmpty() && borta.isEmpty(); }
};
Skillnad skillnad(const QVariantMap& fore, const QVariantMap& efter);

} // namespace systemfalt

// A QMenu exported as com.canonical.dbusmenu. Entry 0 is the root, entry 1 a disabled line with the
// countdown (a host may show no tooltip); the actions follow with ids of their own. Actions marked
// with the property "nedrakning" are the tray menu's own countdown line and are left out: the first
// line says the same.
class Menyexport : public QObject {
    Q_OBJECT
public:
    explicit Menyexport(QObject* foralder = nullptr);

    void sattMeny(QMenu* meny);
    void sattNedrakning(const QString& text);
    // Called when a host is about to show the menu, before the countdown line is read.
    void sattForeVisning(std::function<void()> f) { foreVisning_ = std::move(f); }
    // Registers the object and its interface at the path; false when the bus refuses it.
    bool exportera(QDBusConnection buss, const QString& sokvag);

    uint revision() const { return revision_; }
    uint layout(int foralder, int djup, const QStringList& namn, Menynod& ut);
    QList<Postegenskaper> gruppegenskaper(const QList<int>& idn, const QStringList& namn);
    QVariant egenskap(int id, const QString& namn);
    // An event from the host; false when the entry is unknown.
    bool handelse(int id, const QString& typ);
    // The host is about to show the entry's submenu: true when the host should read it again.
    bool visas(int id);
    bool finns(int id) const { return id == 0 || id == kNedrakning || aktion(id); }

Q_SIGNALS:
    void layoutAndrad(uint revision, int foralder);
    void egenskaperAndrade(const QList<Postegenskaper>& andrade, const QList<Postnycklar>& borta);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    static constexpr int kNedrakning = 1;

    int idFor(QAction* a);
    QAction* aktion(int id) const;
    QMenu* menyFor(int id) const;
    QList<QAction*> poster(QMenu* m);
    QVariantMap egenskaperFor(int id);
    Menynod nod(int id, int djup, const QStringList& namn);
    void bevaka(QMenu* m);
    void layoutSenare(int foralder);
    void skickaOmAndrad(int id);

    QPointer<QMenu> meny_;
    QString nedrakning_;
    std::function<void()> foreVisning_;
    QHash<QAction*, int> idn_;
    QHash<int, QPointer<QAction>> aktioner_;
    QSet<QMenu*> bevakade_;
    // What each entry's properties were when a host last read them.
    QHash<int, QVariantMap> skickat_;
    int nastaId_ = kNedrakning + 1;
    uint revision_ = 1;
    bool layoutVantar_ = false;
    int vantandeForalder_ = 0;
};
