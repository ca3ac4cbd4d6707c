#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

// Why a file could not be saved.
enum class Sparfel { Inget, FilSkrivskyddad, MappSkrivskyddad, DiskFull, Annat };

struct Sparresultat {
    Sparfel fel = Sparfel::Inget;
    QString orsak; // the system's words for the failure; empty when saved
};

namespace sparfil {

// Takes the next piece of the new content; false when it could not be written.
using Ut = std::function<bool(QByteArrayView)>;

// Saves the pieces that skriv hands to ut as the file's new content. They are written beside it as
// "<name>.sparas-<random>", flushed and synced, then renamed over it: a failed write (a full disk)
// never replaces or empties the old file. A file that exists but may not be written is left alone.
// In a folder that takes no new file, a regular file that may be written is rewritten where it is,
// its old bytes put back when that fails. skriv returning false fails the save.
Sparresultat spara(const QString& fil, const std::function<bool(const Ut&)>& skriv);
Sparresultat spara(const QString& fil, QByteArrayView innehall);

// Removes the temporaries that a killed save of fil left beside it.
void rensa(const QString& fil);

} // namespace sparfil
