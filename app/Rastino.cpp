#include "app/Main1.h"
#include "app/avslutssignaler.h"
#include "app/fonster.h"
#include "platform/felrapport.h"
#include "platform/instanslas.h"
#include "platform/riktiga.h"
#include "platform/tjanster.h"

#include <QApplication>

int main(int argc, char** argv) {
    // A second instance ends at once, silently.
    Instanslas las;
    if (!las.ta(QStringLiteral("Rastino_1")))
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rastino"));
    QApplication::setQuitOnLastWindowClosed(false);

    RiktigaTjanster riktiga;
    RiktigFonsterfabrik fonster;
    tjanster().fonster = &fonster;
    fangaAvslutssignaler();

    TMainform mainform;
    QApplication::setWindowIcon(mainform.windowIcon());
    felrapport::skyddat([&] { mainform.FormCreate(); });
    const int kod = QApplication::exec();
    mainform.FormDestroy();
    return kod;
}
