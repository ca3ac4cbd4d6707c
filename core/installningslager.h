#pragma once

#include <QString>
#include <memory>
#include <optional>

// The per-user store of named text values below one key ("Software\Rastino"). Value names match
// without regard to letter case; every value is text.
class Installningslager {
public:
    virtual ~Installningslager() = default;

    // The text of a value; nullopt when the group or the value does not exist. A value that holds
    // something other than text is a Rastfel that names the value.
    virtual std::optional<QString> las(const QString& grupp, const QString& namn) = 0;
    // Stores a value, replacing any value whose name differs only in case. A failure is a Rastfel
    // that names the value.
    virtual void skriv(const QString& grupp, const QString& namn, const QString& text) = 0;
    // Writes between the two reach the store together: a file is written once, at the end, which
    // is where its failure shows (a Rastfel that names the first value of the round).
    virtual void borjaOmgang() {}
    virtual void slutforOmgang() {}
};

// The user's store: the registry under HKEY_CURRENT_USER\Software\Rastino on Windows, elsewhere
// $XDG_CONFIG_HOME/Rastino/Rastino.ini.
std::unique_ptr<Installningslager> skapaAnvandarlager();
// An INI file at the given path (the store of every platform but Windows; see Inilager).
std::unique_ptr<Installningslager> skapaInilager(const QString& fil);
// The registry below the given key (Windows).
std::unique_ptr<Installningslager> skapaRegisterlager(const QString& nyckel);
