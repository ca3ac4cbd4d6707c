/*
 * Turns a name with either kind of slash into a path by walking its components, taking an exact
 * match first and one that differs in case second. The walk keeps two paths: bas is where the
 * search looks, while ut is the result and stays relative for a relative name.
 */
#include "core/sokvag.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace sokvag {

QString hitta(const QString& namn) {
    QString normal = namn;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool absolut = QDir::isAbsolutePath(normal);
    const QStringList delar = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    QString bas = absolut ? QDir::rootPath() : QDir::currentPath();
    QString ut = absolut ? QDir::rootPath() : QString();
    bool finns = true;
    for (const QString& del : delar) {
        QString val = del;
        if (finns && del != QLatin1String(".") && del != QLatin1String("..")) {
            const QString direkt = bas + QLatin1Char('/') + del;
            if (!QFileInfo::exists(direkt)) {
                const QStringList poster = QDir(bas).entryList(QDir::AllEntries | QDir::Hidden |
                                                               QDir::System | QDir::NoDotAndDotDot);
                val.clear();
                for (const QString& post : poster) {
                    if (post.compare(del, Qt::CaseInsensitive) == 0) {
                        val = post;
                        break;
                    }
                }
                if (val.isEmpty()) {
                    val = del;
                    finns = false;
                }
            }
        }
        bas += QLatin1Char('/') + val;
        // An empty ut gets no slash, which would make a relative name absolute, and a root that
        // ends in one gets no second.
        if (!ut.isEmpty() && !ut.endsWith(QLatin1Char('/')))
            ut += QLatin1Char('/');
        ut += val;
    }
    return ut;
}

} // namespace sokvag
