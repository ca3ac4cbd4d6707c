#pragma once

#include "core/historik.h"

#include <QString>
#include <functional>
#include <memory>

// The history in an SQLite file in WAL mode, each event its own transaction: a process killed at any
// moment loses at most the event being written. A file that cannot be opened or is damaged is moved
// aside (its name + ".trasig-<time>"), upplysning is told so, and a new one is started; when even that
// fails the history is not kept and the program goes on.
std::unique_ptr<historik::Historiklager> skapaSqlitelager(const QString& fil,
                                                          std::function<void(const QString&)> upplysning);

// $XDG_DATA_HOME/Rastino/historik.sqlite
QString historikfil();
