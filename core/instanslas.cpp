/*
 * Holds a lock that marks one running instance, using a kernel mutex on Windows and flock on a
 * file elsewhere, both behind the same ta. A successful ta leaves its handle or descriptor in the
 * object and the destructor closes it, so the object must live as long as the guard is needed.
 */
#include "core/instanslas.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

QString Instanslas::lasfil(const QString& namn) {
    // Qt checks that the folder is the user's own and private (a shared temp folder would let one
    // user's lock, or a file planted by another, keep every other user from starting).
    const QString mapp = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (mapp.isEmpty())
        return {};
    return mapp + QLatin1Char('/') + namn + QStringLiteral(".lock");
}

#ifdef _WIN32

Instanslas::Utfall Instanslas::ta(const QString& namn) {
    if (!mutex_)
        mutex_ = CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(namn.utf16()));
    if (!mutex_)
        return Utfall::Otillganglig;
    const DWORD r = WaitForSingleObject(mutex_, 0);
    // An abandoned mutex means that its owner ended without releasing it; the wait has still given
    // ownership to this caller, so it counts as taken.
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED ? Utfall::Tagen : Utfall::Upptagen;
}

Instanslas::~Instanslas() {
    if (mutex_)
        CloseHandle(mutex_);
}

#else

Instanslas::Utfall Instanslas::ta(const QString& namn) {
    if (fd_ >= 0)
        return Utfall::Tagen;
    const QString sokvag = lasfil(namn);
    if (sokvag.isEmpty())
        return Utfall::Otillganglig;
    const QByteArray fil = QFile::encodeName(sokvag);
    const int fd = ::open(fil.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Utfall::Otillganglig;
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        // errno is read before close, which may overwrite it.
        const bool upptagen = errno == EWOULDBLOCK;
        ::close(fd);
        return upptagen ? Utfall::Upptagen : Utfall::Otillganglig;
    }
    fd_ = fd;
    return Utfall::Tagen;
}

Instanslas::~Instanslas() {
    if (fd_ >= 0)
        ::close(fd_);
}

#endif
