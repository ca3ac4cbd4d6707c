#pragma once

#include "core/historik.h"
#include "core/periodtimer.h"

#include <QString>
#include <functional>
#include <memory>

// The history in an SQLite file in WAL mode, each event its own transaction: a process killed at any
// moment loses at most the event being written. A file that cannot be opened or is damaged is moved
// aside (its name + ".trasig-<time>"), upplysning is told so, and a new one is started; when even that
// fails the history is not kept and the program goes on. libsqlite3 is loaded only while the file is
// open: the store closes it and lets the library go when stangning (a Qt timer when none is given)
// has run 2 s after the last use, and opens it again at the next.
std::unique_ptr<historik::Historiklager> skapaSqlitelager(const QString& fil,
                                                          std::function<void(const QString&)> upplysning,
                                                          std::unique_ptr<Periodtimer> stangning = {});

// $XDG_DATA_HOME/Rastino/historik.sqlite
QString historikfil();
