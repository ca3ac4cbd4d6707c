#pragma once

#include "core/installningslager.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// The settings file of every platform but Windows, in INI syntax, as a person edits it: every value is
// the text of its line. Quotes and backslash escapes are read as this store (and QSettings before
// it) wrote them, a leading "@@" as one "@"; a line with a comma or a semicolon outside quotes, or
// one starting with a single "@", is taken as it stands. Bytes that are not UTF-8 are Windows-1252;
// lines end in LF, CR LF or CR alone. Only a regular file (after links) of at most kStorstaFil bytes
// is read; anything else is a read error, a missing file an empty store. The file is read when it has
// changed on disk and written once per round of writes; lines this store does not change keep their
// bytes.
class Inilager : public Installningslager {
public:
    // Far above any settings file; a bound on what a wrong file can cost.
    static constexpr qint64 kStorstaFil = 64 * 1024 * 1024;

    explicit Inilager(QString fil);

    std::optional<QString> las(const QString& grupp, const QString& namn) override;
    void skriv(const QString& grupp, const QString& namn, const QString& text) override;
    void borjaOmgang() override;
    void slutforOmgang() override;

    int antalLasningar() const { return lasningar_; }
    int antalSkrivningar() const { return skrivningar_; }

    // A value as the file holds it, and back (exposed for the tests of the syntax).
    static QString tolkaVarde(QByteArrayView varde);
    static QByteArray kodaVarde(const QString& text);

private:
    enum class Slag : quint8 { Annat, Rubrik, Post, Borttagen };
    // One line of a group that has been asked for (its header or one of its values), or a run of
    // lines that no question reaches (other groups, comments, blank lines): a large file of those
    // costs its bytes and a few rows, not a row per line. Each row holds its bytes with their line
    // ends.
    struct Rad {
        qsizetype borjan = 0; // in data_, unless the line is one of egna_
        qsizetype langd = 0;
        qint32 egen = -1;
        qint32 sektion = -1; // Rubrik, Post: the group (index into sektioner_)
        qint32 lika = -1;    // Post: where the '=' is
        Slag slag = Slag::Annat;
    };
    // What tells a change on disk: a rename (QSaveFile, an editor) gives a new file, an edit in
    // place a new time; times to the nanosecond where the system has them.
    struct Stampel {
        bool finns = false;
        quint64 enhet = 0, nummer = 0;
        qint64 storlek = 0, andrad = 0, metadata = 0;
        bool operator==(const Stampel&) const = default;
    };
    struct Vantande {
        QString grupp, namn, text;
    };

    static Stampel stampel(const QString& fil);
    QByteArrayView bytes(const Rad& r) const;
    QByteArrayView text(const Rad& r) const; // without the line end
    QByteArrayView nyckel(const Rad& r) const;
    QByteArray slutEfter(const Rad& r) const;
    // For each section of the file, whether it is the group (names match without regard to case).
    std::vector<char> sektionerAv(const QString& grupp) const;
    void sattEgen(Rad& r, QByteArray bytes);
    // Reads the file anew when it changed on disk; an error text when it exists but cannot be read.
    QString aktuell();
    QString ladda();
    void indexera(const QString& grupp);
    void tolkaRader();
    void tillampa(const Vantande& v);
    // The file as it is to be written, piece by piece; false as soon as `ut` fails.
    bool skrivDelar(const std::function<bool(QByteArrayView)>& ut) const;
    void skrivUt();
    QString spara() const;

    QString fil_;
    QByteArray data_;
    std::vector<Rad> rader_;
    std::vector<QByteArray> egna_;
    std::vector<QString> sektioner_;
    std::vector<QString> grupper_; // the groups asked for, whose lines get rows of their own
    std::vector<Vantande> vantande_;
    QByteArray bom_;
    QByteArray stil_ = "\n"; // the file's line end, for lines that follow none
    Stampel stampel_;
    bool laddad_ = false;
    int omgang_ = 0;
    int lasningar_ = 0;
    int skrivningar_ = 0;
};
