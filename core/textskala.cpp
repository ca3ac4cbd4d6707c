#include "core/textskala.h"

#include <QList>
#include <QString>
#include <algorithm>

namespace textskala {

double standardpunkter(QStringView skrivbord) {
    // The defaults each desktop ships: Plasma's font settings (Noto Sans 10), the desktops' GSettings
    // schemas (GNOME Cantarell 11, MATE Sans 10, Cinnamon Sans 9), XFCE's xsettings (Sans 10). Qt's
    // generic and built-in GNOME themes give Sans Serif 9 whatever the user chose.
    static const struct {
        const char* namn;
        double punkter;
    } kanda[] = {{"KDE", 10}, {"GNOME", 11}, {"XFCE", 10}, {"MATE", 10}, {"X-CINNAMON", 9}, {"CINNAMON", 9}};
    for (const QStringView del : skrivbord.split(u':', Qt::SkipEmptyParts))
        for (const auto& k : kanda)
            if (del.trimmed().compare(QLatin1String(k.namn), Qt::CaseInsensitive) == 0)
                return k.punkter;
    return 9;
}

double faktor(double punkter, double standard) {
    if (!(punkter > 0) || !(standard > 0))
        return 1;
    return std::clamp(punkter / standard, 1.0, kStorstaFaktor);
}

} // namespace textskala
