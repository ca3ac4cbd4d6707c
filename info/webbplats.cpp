/*
 * Keeps the web address in one build macro and derives the host, the scheme-less form and full
 * URLs from it.
 */
#include "info/webbplats.h"

QString webbplats() {
    return QStringLiteral(RASTINO_WEBBPLATS);
}

QString webbplatsdoman() {
    return QUrl(webbplats()).host();
}

QString webbplatsUtanSchema() {
    const QString w = webbplats();
    const qsizetype slut = w.indexOf(QLatin1String("://"));
    return slut < 0 ? w : w.mid(slut + 3);
}

QUrl webbadress(const QString& sokvag) {
    return QUrl(webbplats() + sokvag);
}
