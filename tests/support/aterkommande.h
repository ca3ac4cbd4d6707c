#pragma once

#include "core/globalaparametrar.h"

#include <QMap>
#include <QString>

// The [Config] group of a returning user, as stored text: the factory values, the first run done and
// no splash. The settings added later (those with a value of their own when missing) are left out, as
// a store of the first version lacks them. `andra` overrides or adds (names as written).
inline QMap<QString, QString> aterkommandeAnvandare(const QMap<QString, QString>& andra = {}) {
    QMap<QString, QString> v;
    for (const Installning& i : kInstallningar)
        if (!i.saknas)
            v[QString::fromLatin1(i.namn)] = QString::fromUtf8(i.fabrik);
    v[QStringLiteral("wizard")] = QStringLiteral("1");
    v[QStringLiteral("showsplash")] = QStringLiteral("0");
    for (auto it = andra.begin(); it != andra.end(); ++it)
        v[it.key()] = it.value();
    return v;
}
