#pragma once

#include <QString>
#include <QStringList>

// Files and folders that this test process cannot write, root included, and a disk that is full.
// As root (CI) they are mounts in a mount namespace of the process's own: read-only bind mounts and
// a small tmpfs, which the kernel enforces for root as well. Otherwise permissions do it, and the
// small disk is not available. Everything is put back when the object goes.
class Skrivskydd {
public:
    Skrivskydd();
    ~Skrivskydd();
    Skrivskydd(const Skrivskydd&) = delete;
    Skrivskydd& operator=(const Skrivskydd&) = delete;

    bool filSkrivskyddad(const QString& fil);
    // The folder takes no new file; the named files in it stay writable.
    bool mappSkrivskyddad(const QString& mapp, const QStringList& skrivbara = {});
    // An empty folder on a disk of that many bytes (whole pages).
    bool litenDisk(const QString& mapp, qint64 byte);

    QString varfor; // why the last call could not do it

private:
    bool montera(const QString& kalla, const QString& mal, bool skrivskyddad);
    bool namnrymd();

    bool root_ = false;
    bool egenNamnrymd_ = false;
    QStringList monterat_;    // in order, undone backwards
    QStringList rattigheter_; // files and folders whose permissions were taken away
};
