// installningsgrupp [NAMN=VÄRDE...]: prints the [Config] group of a returning user's settings file,
// from the program's own table of settings, with the given values overriding or added, so that
// end-to-end tests never restate the factory values.

#include "tests/support/aterkommande.h"

#include <cstdio>

int main(int argc, char** argv) {
    QMap<QString, QString> andra;
    for (int n = 1; n < argc; ++n) {
        const QString par = QString::fromLocal8Bit(argv[n]);
        const qsizetype lika = par.indexOf(u'=');
        if (lika < 0) {
            std::fprintf(stderr, "installningsgrupp: '%s' är inte NAMN=VÄRDE\n", argv[n]);
            return 2;
        }
        andra[par.left(lika)] = par.mid(lika + 1);
    }
    const QMap<QString, QString> v = aterkommandeAnvandare(andra);
    std::fputs("[Config]\n", stdout);
    for (auto it = v.begin(); it != v.end(); ++it)
        std::fputs((it.key() + u'=' + it.value() + u'\n').toUtf8().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
