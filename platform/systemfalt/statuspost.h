#pragma once

#include "platform/systemfalt/dbustyper.h"

#include <QDBusObjectPath>
#include <QObject>

class QIcon;
class QImage;

namespace systemfalt {

// The sizes hosts draw items at.
inline constexpr int kIkonstorlekar[] = {16, 22, 24, 32, 48};

// One picture as an item sends it: scaled to storlek × storlek, ARGB32, each pixel A R G B.
Ikonbild ikonbild(const QImage& bild, int storlek);
// The icon at every size of kIkonstorlekar; none for a null icon.
Ikonbilder ikonbilder(const QIcon& ikon);

// What the item shows.
struct Postlage {
    QString status = QStringLiteral("Active");
    QString titel = QStringLiteral("Rastino");
    Ikonbilder ikon;
    Ikonbilder uppmarksamhet;
    Verktygstips tips;
    QString beskrivning;
    QString uppmarksamhetsbeskrivning;
};

// What the program shows on its icon now.
struct Ikonvisning {
    Ikonbilder ikon;
    Ikonbilder uppmarksamhet;
    // Blinking for attention, and whether ikon is the attention picture of the blinking.
    bool blinkar = false;
    bool ikonenArUppmarksamhet = false;
    QString tips;
};
// The item's state for it. While it blinks the host shows the attention picture itself, so the
// item's own picture stays what it was: no change once a second.
Postlage nyttLage(const Postlage& fore, const Ikonvisning& v);

// The change signals a new state calls for: only those whose value really changed.
enum Postsignal : unsigned {
    NyIkon = 1,
    NyUppmarksamhetsikon = 2,
    NyttTips = 4,
    NyStatus = 8,
    NyTitel = 16,
};
unsigned postsignaler(const Postlage& fore, const Postlage& efter);

} // namespace systemfalt

// The item, org.kde.StatusNotifierItem: its properties are a Postlage, its menu is ItemIsMenu.
class Statuspost : public QObject {
    Q_OBJECT
public:
    explicit Statuspost(const QDBusObjectPath& meny, QObject* foralder = nullptr);

    const systemfalt::Postlage& lage() const { return lage_; }
    QDBusObjectPath meny() const { return meny_; }
    // Takes the new state; the signals go out for what changed.
    void satt(const systemfalt::Postlage& lage);
    bool exportera(QDBusConnection buss, const QString& sokvag);

Q_SIGNALS:
    // The host's calls, with the point the host gives.
    void aktiverad(int x, int y);
    void sekundart(int x, int y);
    void kontextmeny(int x, int y);

    // The interface's change signals.
    void nyIkon();
    void nyUppmarksamhetsikon();
    void nyttTips();
    void nyStatus(const QString& status);
    void nyTitel();

private:
    systemfalt::Postlage lage_;
    QDBusObjectPath meny_;
};
