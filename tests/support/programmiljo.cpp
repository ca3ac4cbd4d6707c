/*
 * Runs the real main window and lends its scheduler to the base class through schema.
 */
#include "tests/support/programmiljo.h"

Programmiljo::~Programmiljo() {
    // schema points into the window, so it is cleared before the window goes.
    schema = nullptr;
    mf.reset();
}

void Programmiljo::starta() {
    mf = std::make_unique<TMainform>();
    schema = &mf->schema;
    mf->visaPopup = [this](QMenu*) { f.fonster.oppnade.append(QStringLiteral("PopupMenu1")); };
    mf->FormCreate();
}
