/*
 * Finds, on Linux, this user's other processes that hold a video device open, by following the
 * links in each one's /proc fd directory; on other systems the list is empty.
 */
#include "platform/samtal/fangstkallor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <unistd.h>
#endif

std::vector<Fangst> enhetsFangster() {
    std::vector<Fangst> fangster;
#ifdef Q_OS_LINUX
    const qint64 egen = QCoreApplication::applicationPid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& namn : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool tal = false;
        const qint64 pid = namn.toLongLong(&tal);
        // Process directories have numeric names; others, such as /proc/sys, are skipped, as is
        // this program itself.
        if (!tal || pid == egen)
            continue;
        struct stat st {};
        const QByteArray mapp = QFile::encodeName(proc.filePath(namn));
        if (::stat(mapp.constData(), &st) != 0 || st.st_uid != ::getuid())
            continue;
        // Another user's descriptors cannot be read, and a process that ends meanwhile lists nothing.
        const QDir fd(proc.filePath(namn + QStringLiteral("/fd")));
        for (const QFileInfo& f : fd.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
            if (f.symLinkTarget().startsWith(QLatin1String("/dev/video"))) {
                fangster.push_back({samtal::kVideo, pid, true});
                // One entry per process is enough: a program with both /dev/video0 and /dev/video1
                // open is listed once.
                break;
            }
        }
    }
#endif
    return fangster;
}
