#include "platform/historik/historiklager_sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sqlite3.h>

namespace {

using historik::Handelse;

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS handelse("
                                " id INTEGER PRIMARY KEY,"
                                " tid INTEGER NOT NULL,"    // ms since the epoch, UTC
                                " offset INTEGER NOT NULL," // seconds ahead of UTC then
                                " slag TEXT NOT NULL,"
                                " detalj TEXT NOT NULL,"
                                " ovning INTEGER NOT NULL,"
                                " modell TEXT NOT NULL,"
                                " langd INTEGER NOT NULL);"
                                "CREATE INDEX IF NOT EXISTS handelse_tid ON handelse(tid);";

struct Sats {
    sqlite3_stmt* s = nullptr;
    ~Sats() { sqlite3_finalize(s); }
};

bool skadad(int kod) {
    return kod == SQLITE_CORRUPT || kod == SQLITE_NOTADB;
}

class Sqlitelager : public historik::Historiklager {
public:
    Sqlitelager(QString fil, std::function<void(const QString&)> upplysning)
        : fil_(std::move(fil))
        , upplysning_(std::move(upplysning)) {
        if (!oppna())
            flyttaUndanOchBorjaOm();
    }
    ~Sqlitelager() override { stang(); }

    void skriv(const Handelse& h) override {
        int kod = infoga(h);
        if (skadad(kod)) {
            flyttaUndanOchBorjaOm();
            infoga(h);
        }
    }

    std::vector<Handelse> las(const QDateTime& fran, const QDateTime& till) override {
        std::vector<Handelse> ut;
        if (!db_)
            return ut;
        Sats q;
        if (sqlite3_prepare_v2(db_,
                               "SELECT tid, offset, slag, detalj, ovning, modell, langd FROM handelse"
                               " WHERE tid >= ?1 AND tid < ?2 ORDER BY tid, id",
                               -1, &q.s, nullptr) != SQLITE_OK)
            return ut;
        sqlite3_bind_int64(q.s, 1, fran.toMSecsSinceEpoch());
        sqlite3_bind_int64(q.s, 2, till.toMSecsSinceEpoch());
        int kod;
        while ((kod = sqlite3_step(q.s)) == SQLITE_ROW) {
            Handelse h;
            h.tid = QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(q.s, 0), Qt::OffsetFromUTC,
                                                   sqlite3_column_int(q.s, 1));
            if (!historik::slagAv(text(q.s, 2), h.slag))
                continue; // a kind of a later version
            h.detalj = text(q.s, 3);
            h.ovning = sqlite3_column_int(q.s, 4);
            h.modell = text(q.s, 5);
            h.langd = sqlite3_column_int64(q.s, 6);
            ut.push_back(std::move(h));
        }
        return ut;
    }

    void rensa(const QDateTime& grans) override {
        if (!db_)
            return;
        Sats q;
        if (sqlite3_prepare_v2(db_, "DELETE FROM handelse WHERE tid < ?1", -1, &q.s, nullptr) != SQLITE_OK)
            return;
        sqlite3_bind_int64(q.s, 1, grans.toMSecsSinceEpoch());
        if (skadad(sqlite3_step(q.s)))
            flyttaUndanOchBorjaOm();
    }

private:
    static QString text(sqlite3_stmt* s, int kolumn) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, kolumn)),
                                 sqlite3_column_bytes(s, kolumn));
    }

    bool oppna() {
        QDir().mkpath(QFileInfo(fil_).absolutePath());
        if (sqlite3_open_v2(QFile::encodeName(fil_).constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            stang();
            return false;
        }
        // A small page cache: the file is read only when the window opens.
        const bool ok =
            sqlite3_exec(db_,
                         "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                         " PRAGMA cache_size=-256; PRAGMA busy_timeout=2000;",
                         nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK && kontrollerad() &&
            sqlite3_prepare_v3(db_,
                               "INSERT INTO handelse(tid, offset, slag, detalj, ovning, modell, langd)"
                               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                               -1, SQLITE_PREPARE_PERSISTENT, &infoga_, nullptr) == SQLITE_OK;
        if (!ok)
            stang();
        return ok;
    }

    bool kontrollerad() {
        Sats q;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &q.s, nullptr) != SQLITE_OK)
            return false;
        return sqlite3_step(q.s) == SQLITE_ROW &&
               qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)), "ok") == 0;
    }

    void stang() {
        sqlite3_finalize(infoga_);
        infoga_ = nullptr;
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    int infoga(const Handelse& h) {
        if (!infoga_)
            return SQLITE_MISUSE;
        const QByteArray slag = historik::slagnamn(h.slag).toUtf8();
        const QByteArray detalj = h.detalj.toUtf8();
        const QByteArray modell = h.modell.toUtf8();
        sqlite3_bind_int64(infoga_, 1, h.tid.toMSecsSinceEpoch());
        sqlite3_bind_int(infoga_, 2, h.tid.offsetFromUtc());
        sqlite3_bind_text(infoga_, 3, slag.constData(), static_cast<int>(slag.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(infoga_, 4, detalj.constData(), static_cast<int>(detalj.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(infoga_, 5, h.ovning);
        sqlite3_bind_text(infoga_, 6, modell.constData(), static_cast<int>(modell.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(infoga_, 7, h.langd);
        const int kod = sqlite3_step(infoga_);
        sqlite3_reset(infoga_);
        sqlite3_clear_bindings(infoga_);
        return kod == SQLITE_DONE ? SQLITE_OK : kod;
    }

    void flyttaUndanOchBorjaOm() {
        stang();
        const QString undan = fil_ + QStringLiteral(".trasig-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        bool flyttad = !QFile::exists(fil_) || QFile::rename(fil_, undan);
        // The journal belongs to the damaged file, not to the new one.
        for (const char* del : {"-wal", "-shm"}) {
            const QString f = fil_ + QLatin1String(del);
            if (QFile::exists(f) && !QFile::rename(f, undan + QLatin1String(del)))
                QFile::remove(f);
        }
        const bool ny = flyttad && oppna();
        if (upplysning_) {
            upplysning_(ny ? QStringLiteral("Historiken i %1 gick inte att läsa. Den har flyttats till %2 "
                                            "och en ny historik har påbörjats.")
                                 .arg(QDir::toNativeSeparators(fil_), QDir::toNativeSeparators(undan))
                           : QStringLiteral("Historiken i %1 gick inte att öppna; pauserna sparas inte "
                                            "den här gången.")
                                 .arg(QDir::toNativeSeparators(fil_)));
        }
    }

    QString fil_;
    std::function<void(const QString&)> upplysning_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* infoga_ = nullptr;
};

} // namespace

std::unique_ptr<historik::Historiklager> skapaSqlitelager(const QString& fil,
                                                          std::function<void(const QString&)> upplysning) {
    return std::make_unique<Sqlitelager>(fil, std::move(upplysning));
}

QString historikfil() {
    QString bas = qEnvironmentVariable("XDG_DATA_HOME");
    if (bas.isEmpty())
        bas = QDir::homePath() + QStringLiteral("/.local/share");
    return bas + QStringLiteral("/Rastino/historik.sqlite");
}
