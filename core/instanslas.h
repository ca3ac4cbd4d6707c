#pragma once

#include <QString>

// At most one running program per user: the named mutex on Windows, elsewhere an exclusive flock on
// <name>.lock in the user's own runtime folder ($XDG_RUNTIME_DIR, or the private folder Qt makes in
// the temp folder without it). The kernel releases either when the holder dies, so a killed instance
// never blocks the next start. Held until the object goes.
class Instanslas {
public:
    Instanslas() = default;
    ~Instanslas();
    Instanslas(const Instanslas&) = delete;
    Instanslas& operator=(const Instanslas&) = delete;

    enum class Utfall {
        Tagen,        // this process now holds the lock
        Upptagen,     // another instance holds it
        Otillganglig, // no lock can be made here: the caller decides whether to run unguarded
    };
    Utfall ta(const QString& namn);

    // Where the lock file of a name lives (not used on Windows).
    static QString lasfil(const QString& namn);

private:
#ifdef _WIN32
    void* mutex_ = nullptr;
#else
    int fd_ = -1;
#endif
};
