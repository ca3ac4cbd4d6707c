/*
 * Gives a test its own data folder and settings file under one temporary folder. The constructor
 * redirects the current directory and XDG_CONFIG_HOME, and the destructor restores them. Both
 * belong to the whole process, so the lifetimes of two such objects have to nest. skrivFil and
 * lasFil follow the current directory, while the settings methods go to the ini file under config.
 */
#include "tests/support/tempmiljo.h"

#include "core/installningslager_ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

Tempmiljo::Tempmiljo()
    : forraKatalog_(QDir::currentPath()) {
    // qgetenv returns an empty array for both an unset and an empty variable; the flag lets the
    // destructor tell them apart.
    haddeConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    forraConfig_ = qgetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(dir_.isValid());
    QDir().mkpath(sokvag(QStringLiteral("config")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(sokvag(QStringLiteral("config"))));
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    QDir::setCurrent(sokvag(QStringLiteral("data")));
}

Tempmiljo::~Tempmiljo() {
    // Leaves the temporary folder before dir_ deletes it, which happens after this body; some
    // systems refuse to remove a current directory.
    QDir::setCurrent(forraKatalog_);
    if (haddeConfig_)
        qputenv("XDG_CONFIG_HOME", forraConfig_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString Tempmiljo::sokvag(const QString& relativ) const {
    return relativ.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + relativ;
}

QString Tempmiljo::installningsfil() const {
    return sokvag(QStringLiteral("config/Rastino/Rastino.ini"));
}

void Tempmiljo::skrivFil(const QString& relativ, const QByteArray& innehall) const {
    const QString fil = QDir::current().filePath(relativ);
    QDir().mkpath(QFileInfo(fil).path());
    QFile f(fil);
    // A failed assertion returns from this helper only; the test is marked as failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fil.toStdString();
    f.write(innehall);
}

QByteArray Tempmiljo::lasFil(const QString& relativ) const {
    QFile f(QDir::current().filePath(relativ));
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void Tempmiljo::lagraInstallningar(QMap<QString, QString> grund, const QMap<QString, QString>& andra) const {
    // grund is a copy, so the caller's map stays as it was. With a=1, b=2 in grund and b=3, c=4 in
    // andra, the file gets a=1, b=3, c=4.
    for (auto it = andra.begin(); it != andra.end(); ++it)
        grund[it.key()] = it.value();
    QDir().mkpath(QFileInfo(installningsfil()).path());
    // Removing the old file keeps keys of an earlier call from surviving beside the new ones.
    QFile::remove(installningsfil());
    Inilager fil(installningsfil());
    fil.borjaOmgang();
    for (auto it = grund.begin(); it != grund.end(); ++it)
        fil.skriv(QStringLiteral("Config"), it.key(), it.value());
    fil.slutforOmgang();
}

QString Tempmiljo::lagrat(const QString& namn) const {
    // A store of its own, which reads the file as it is on disk now.
    return Inilager(installningsfil()).las(QStringLiteral("Config"), namn).value_or(QString());
}
