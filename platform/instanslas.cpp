/*
 * Takes a lock by name without waiting, as a named mutex on Windows and as an flock on a file
 * elsewhere, and keeps its handle open until destruction.
 */
#include "platform/instanslas.h"

#include <QDir>
#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

QString Instanslas::lasfil(const QString& namn) {
    QString mapp = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (mapp.isEmpty() || !QDir(mapp).exists())
        mapp = QDir::tempPath();
    // With XDG_RUNTIME_DIR at /run/user/1000, the name "x" gives /run/user/1000/x.lock.
    return mapp + QLatin1Char('/') + namn + QStringLiteral(".lock");
}

#ifdef _WIN32

bool Instanslas::ta(const QString& namn) {
    if (!mutex_)
        mutex_ = CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(namn.utf16()));
    if (!mutex_)
        return false;
    const DWORD r = WaitForSingleObject(mutex_, 0);
    // An abandoned mutex, whose owning thread ended without releasing it, still passes to this
    // thread.
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

Instanslas::~Instanslas() {
    if (mutex_)
        CloseHandle(mutex_);
}

#else

bool Instanslas::ta(const QString& namn) {
    if (fd_ >= 0)
        return true;
    const QByteArray fil = QFile::encodeName(lasfil(namn));
    const int fd = ::open(fil.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return false;
    }
    // The lock lasts only while this descriptor is open; the file itself stays on disk.
    fd_ = fd;
    return true;
}

Instanslas::~Instanslas() {
    if (fd_ >= 0)
        ::close(fd_);
}

#endif
