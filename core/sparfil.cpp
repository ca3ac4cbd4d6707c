#include "core/sparfil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstring>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString prefix(const QString& fil) {
    return QFileInfo(fil).fileName() + QStringLiteral(".sparas-");
}

Sparresultat misslyckat(Sparfel fel, const QString& orsak) {
    return {fel, orsak.isEmpty() ? QStringLiteral("okänt fel") : orsak};
}

Sparresultat filfel(const QFile& f) {
    return misslyckat(f.error() == QFileDevice::ResourceError ? Sparfel::DiskFull : Sparfel::Annat,
                      f.errorString());
}

// Written and on the disk: a full disk may only show when the data reaches it.
Sparresultat skrivOchSynka(QFile& f, const std::function<bool(const sparfil::Ut&)>& skriv) {
    const bool skrivet = skriv([&f](QByteArrayView b) { return f.write(b.data(), b.size()) == b.size(); });
    if (!f.flush())
        return filfel(f);
    if (!skrivet)
        return misslyckat(Sparfel::Annat, f.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(f.handle()) != 0) {
        const int e = errno;
        return misslyckat(e == ENOSPC ? Sparfel::DiskFull : Sparfel::Annat,
                          QString::fromLocal8Bit(std::strerror(e)));
    }
#endif
    return {};
}

bool tarNyFil(const QString& mapp) {
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(mapp).constData(), W_OK) == 0;
#else
    return QFileInfo(mapp).isWritable();
#endif
}

// Opens the file itself for the rewrite in place: without waiting, and only a regular file, so that a
// FIFO or a device put there is never written.
bool oppnaPaPlats(QFile& f, const QString& fil) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(fil).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !f.open(fd, QIODevice::ReadWrite, QFile::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    f.setFileName(fil);
    return f.open(QIODevice::ReadWrite);
#endif
}

// For a folder that takes no new file; on failure the old bytes go back as far as they can.
Sparresultat skrivPaPlats(const QString& fil, const QString& varforInteBredvid,
                          const std::function<bool(const sparfil::Ut&)>& skriv) {
    QFile f;
    if (!oppnaPaPlats(f, fil))
        return misslyckat(Sparfel::MappSkrivskyddad, varforInteBredvid);
    const QByteArray gammal = f.readAll();
    Sparresultat r = f.seek(0) ? skrivOchSynka(f, skriv) : filfel(f);
    if (r.fel == Sparfel::Inget && f.resize(f.pos()))
        return r;
    if (r.fel == Sparfel::Inget)
        r = misslyckat(Sparfel::Annat, f.errorString());
    if (f.seek(0) && f.write(gammal) == gammal.size() && f.flush())
        f.resize(gammal.size());
    return r;
}

} // namespace

namespace sparfil {

Sparresultat spara(const QString& fil, const std::function<bool(const Ut&)>& skriv) {
    const QFileInfo info(fil);
    if (info.exists() && !info.isWritable())
        return misslyckat(Sparfel::FilSkrivskyddad,
                          QStringLiteral("Existing file %1 is not writable").arg(fil));
    QFile ny;
    for (int forsok = 0; forsok < 8 && !ny.isOpen(); ++forsok) {
        ny.setFileName(
            info.dir().filePath(prefix(fil) + QString::number(QRandomGenerator::global()->generate(), 36)));
        // NewOnly: never through a name that is already there, a planted link included.
        if (ny.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
    }
    if (!ny.isOpen()) {
        // Only a folder that takes no new file is written in place: after any other failure (a full
        // disk) a rewrite could lose the file's old content.
        if (tarNyFil(info.absolutePath()))
            return filfel(ny);
        if (!info.exists())
            return misslyckat(Sparfel::MappSkrivskyddad, ny.errorString());
        return skrivPaPlats(fil, ny.errorString(), skriv);
    }
    if (info.exists())
        ny.setPermissions(info.permissions());
    Sparresultat r = skrivOchSynka(ny, skriv);
    ny.close();
    if (r.fel == Sparfel::Inget) {
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(ny.fileName()).toStdString(),
                                QFile::encodeName(fil).toStdString(), ec);
        if (ec)
            r = misslyckat(Sparfel::Annat, QString::fromLocal8Bit(ec.message()));
    }
    if (r.fel != Sparfel::Inget)
        QFile::remove(ny.fileName());
    return r;
}

Sparresultat spara(const QString& fil, QByteArrayView innehall) {
    return spara(fil, [innehall](const Ut& ut) { return ut(innehall); });
}

void rensa(const QString& fil) {
    const QFileInfo info(fil);
    QDir mapp = info.dir();
    for (const QString& namn :
         mapp.entryList({prefix(fil) + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System))
        mapp.remove(namn);
}

} // namespace sparfil
