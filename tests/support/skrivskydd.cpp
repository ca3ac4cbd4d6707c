/*
 * Takes write access away in one of two ways, chosen by the effective user id. Permission bits do
 * not stop root, so for root the path is bind-mounted read-only in a private mount namespace; for
 * other users the write bits are cleared. Mounts are noted in monterat_ and permission changes in
 * rattigheter_, and the destructor works from those two lists. A mount that fails leaves its
 * reason in varfor.
 */
#include "tests/support/skrivskydd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {

QByteArray natur(const QString& s) {
    return QFile::encodeName(QFileInfo(s).absoluteFilePath());
}

} // namespace

Skrivskydd::Skrivskydd() {
#ifdef Q_OS_UNIX
    root_ = geteuid() == 0;
#endif
}

Skrivskydd::~Skrivskydd() {
#ifdef Q_OS_LINUX
    // Last mounted goes first, since a lent file lies on top of the read-only folder. MNT_DETACH
    // takes a mount out of the tree even while a file on it is still open.
    for (auto it = monterat_.crbegin(); it != monterat_.crend(); ++it)
        umount2(natur(*it).constData(), MNT_DETACH);
#endif
    for (const QString& s : rattigheter_)
        QFile::setPermissions(s, QFile::permissions(s) | QFile::WriteOwner);
}

bool Skrivskydd::namnrymd() {
#ifdef Q_OS_LINUX
    // One namespace serves all mounts of the object, so later calls stop here.
    if (egenNamnrymd_)
        return true;
    // Private all the way down, so that no mount of the test reaches the machine's namespace.
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        varfor = QStringLiteral("no mount namespace: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    egenNamnrymd_ = true;
    return true;
#else
    varfor = QStringLiteral("no mount namespaces here");
    return false;
#endif
}

bool Skrivskydd::montera(const QString& kalla, const QString& mal, bool skrivskyddad) {
#ifdef Q_OS_LINUX
    if (!namnrymd())
        return false;
    if (mount(natur(kalla).constData(), natur(mal).constData(), nullptr, MS_BIND, nullptr) != 0) {
        varfor = QStringLiteral("bind mount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Noted before the remount below, so that the bind mount is undone even if making it read-only
    // fails.
    monterat_.append(mal);
    // Linux ignores the read-only flag in the call that creates a bind mount; it takes effect only
    // in this second, remounting call.
    if (skrivskyddad &&
        mount(nullptr, natur(mal).constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        varfor = QStringLiteral("read-only remount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
#else
    Q_UNUSED(kalla);
    Q_UNUSED(mal);
    Q_UNUSED(skrivskyddad);
    return namnrymd();
#endif
}

bool Skrivskydd::filSkrivskyddad(const QString& fil) {
    // Mounted over itself, the file keeps its path and content, and only writing through that path
    // is refused.
    if (root_)
        return montera(fil, fil, true);
    rattigheter_.append(fil);
    return QFile::setPermissions(fil, QFile::permissions(fil) & ~(QFile::WriteOwner | QFile::WriteUser |
                                                                  QFile::WriteGroup | QFile::WriteOther));
}

bool Skrivskydd::mappSkrivskyddad(const QString& mapp, const QStringList& skrivbara) {
    if (!root_) {
        // skrivbara needs no work here: a folder's write bit governs adding and removing entries,
        // while existing files are still written by their own permissions.
        rattigheter_.append(mapp);
        return QFile::setPermissions(mapp,
                                     QFile::permissions(mapp) & ~(QFile::WriteOwner | QFile::WriteUser |
                                                                  QFile::WriteGroup | QFile::WriteOther));
    }
    // A writable view of the folder beside it lends the writable files back into the read-only one.
    const QString sida = QFileInfo(mapp).absoluteFilePath() + QStringLiteral(".skrivbar");
    // The side view must be bound before the folder turns read-only, since a bind mount copies the
    // flags of the mount it is taken from. For /t/data the view is /t/data.skrivbar, and a.ini in
    // it is then mounted over /t/data/a.ini.
    if (!QDir().mkpath(sida) || !montera(mapp, sida, false) || !montera(mapp, mapp, true))
        return false;
    for (const QString& namn : skrivbara)
        if (!montera(QDir(sida).filePath(namn), QDir(mapp).filePath(namn), false))
            return false;
    return true;
}

bool Skrivskydd::litenDisk(const QString& mapp, qint64 byte) {
#ifdef Q_OS_LINUX
    if (!root_) {
        varfor = QStringLiteral("a small disk needs root");
        return false;
    }
    if (!namnrymd() || !QDir().mkpath(mapp))
        return false;
    // The kernel rounds the size up to whole pages: with 4096-byte pages, 5000 gives 8192. Zero
    // would mean no limit at all.
    const QByteArray val = "size=" + QByteArray::number(byte);
    if (mount("tmpfs", natur(mapp).constData(), "tmpfs", 0, val.constData()) != 0) {
        varfor = QStringLiteral("tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    monterat_.append(mapp);
    return true;
#else
    Q_UNUSED(mapp);
    Q_UNUSED(byte);
    varfor = QStringLiteral("no tmpfs here");
    return false;
#endif
}
