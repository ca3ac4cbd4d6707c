#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary folder that is the current directory (the data directory) and the
// XDG_CONFIG_HOME for the life of the object; both are put back afterwards.
class Tempmiljo {
public:
    Tempmiljo();
    ~Tempmiljo();

    QString sokvag(const QString& relativ = {}) const;
    QString installningsfil() const; // the user's settings file in this environment
    void skrivFil(const QString& relativ, const QByteArray& innehall) const;
    QByteArray lasFil(const QString& relativ) const;
    // The settings file's [Config] group as these values, nothing else, each stored as text;
    // `andra` overrides or adds to `grund`.
    void lagraInstallningar(QMap<QString, QString> grund, const QMap<QString, QString>& andra) const;
    // A value of the settings file's [Config] group as the file holds it now; empty when missing.
    QString lagrat(const QString& namn) const;

private:
    QTemporaryDir dir_;
    QString forraKatalog_;
    QByteArray forraConfig_;
    bool haddeConfig_ = false;
};
