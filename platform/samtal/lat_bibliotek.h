#pragma once

#include <QLibrary>
#include <QString>

// A library loaded at its first use and tried only once: a machine without it pays nothing, and one
// where it failed to load is not asked again.
class LatBibliotek {
public:
    // True when the library (`namn`, major `version`) loaded and `hamtaAlla` found what it needs;
    // both happen at the first call, later calls answer as it did.
    template <typename HamtaAlla> bool ladda(const QString& namn, int version, HamtaAlla hamtaAlla) {
        if (forsokt_)
            return klart_;
        forsokt_ = true;
        bibliotek_.setFileNameAndVersion(namn, version);
        klart_ = bibliotek_.load() && hamtaAlla();
        return klart_;
    }

    // Unloads a library that loaded, so that its pages leave the process; the next ladda loads it
    // again. Every function got through hamta is gone with it. One that failed stays failed.
    void slapp() {
        if (!klart_)
            return;
        bibliotek_.unload();
        forsokt_ = false;
        klart_ = false;
    }

    // Points `f` at the library's function `namn`; false when it has none.
    template <typename F> bool hamta(F*& f, const char* namn) {
        f = reinterpret_cast<F*>(bibliotek_.resolve(namn));
        return f != nullptr;
    }

private:
    QLibrary bibliotek_;
    bool forsokt_ = false;
    bool klart_ = false;
};
