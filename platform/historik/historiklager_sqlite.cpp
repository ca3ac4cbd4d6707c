#include "platform/historik/historiklager_sqlite.h"

#include "platform/riktiga.h"
#include "platform/samtal/lat_bibliotek.h"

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

// How long the file stays open after its last use: the events of one moment (the start-up's check,
// pruning and mode; a mode change and its pause) share one opening, and soon after the program holds
// neither the library nor its cache.
constexpr qint64 kStangEfterMs = 2'000;

// libsqlite3, loaded while the file is open: its code and its heap cost over a megabyte resident,
// and at idle the program needs neither.
struct Sqlite {
    decltype(&sqlite3_open_v2) open_v2 = nullptr;
    decltype(&sqlite3_close_v2) close_v2 = nullptr;
    decltype(&sqlite3_shutdown) shutdown = nullptr;
    decltype(&sqlite3_exec) exec = nullptr;
    decltype(&sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&sqlite3_prepare_v3) prepare_v3 = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_clear_bindings) clear_bindings = nullptr;
    decltype(&sqlite3_bind_int) bind_int = nullptr;
    decltype(&sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&sqlite3_bind_text) bind_text = nullptr;
    decltype(&sqlite3_column_int) column_int = nullptr;
    decltype(&sqlite3_column_int64) column_int64 = nullptr;
    decltype(&sqlite3_column_text) column_text = nullptr;
    decltype(&sqlite3_column_bytes) column_bytes = nullptr;

    bool ladda() {
        if (laddat_)
            return true;
        laddat_ = bibliotek.ladda(QStringLiteral("sqlite3"), 0, [this] {
            return bibliotek.hamta(open_v2, "sqlite3_open_v2") &&
                   bibliotek.hamta(close_v2, "sqlite3_close_v2") &&
                   bibliotek.hamta(shutdown, "sqlite3_shutdown") && bibliotek.hamta(exec, "sqlite3_exec") &&
                   bibliotek.hamta(prepare_v2, "sqlite3_prepare_v2") &&
                   bibliotek.hamta(prepare_v3, "sqlite3_prepare_v3") &&
                   bibliotek.hamta(finalize, "sqlite3_finalize") && bibliotek.hamta(step, "sqlite3_step") &&
                   bibliotek.hamta(reset, "sqlite3_reset") &&
                   bibliotek.hamta(clear_bindings, "sqlite3_clear_bindings") &&
                   bibliotek.hamta(bind_int, "sqlite3_bind_int") &&
                   bibliotek.hamta(bind_int64, "sqlite3_bind_int64") &&
                   bibliotek.hamta(bind_text, "sqlite3_bind_text") &&
                   bibliotek.hamta(column_int, "sqlite3_column_int") &&
                   bibliotek.hamta(column_int64, "sqlite3_column_int64") &&
                   bibliotek.hamta(column_text, "sqlite3_column_text") &&
                   bibliotek.hamta(column_bytes, "sqlite3_column_bytes");
        });
        anvandare_ += laddat_ ? 1 : 0;
        return laddat_;
    }
    // Frees what the library holds of its own and unloads it; the functions above go with it until
    // the next ladda.
    void slapp() {
        if (!laddat_)
            return;
        laddat_ = false;
        // The library's state is the process's: only the last one to let go ends it.
        if (--anvandare_ == 0)
            shutdown();
        bibliotek.slapp();
    }

    LatBibliotek bibliotek;

private:
    bool laddat_ = false;
    static inline int anvandare_ = 0;
};

struct Sats {
    const Sqlite& sql;
    sqlite3_stmt* s = nullptr;
    ~Sats() { sql.finalize(s); }
};

bool skadad(int kod) {
    return kod == SQLITE_CORRUPT || kod == SQLITE_NOTADB;
}

class Sqlitelager : public historik::Historiklager {
public:
    Sqlitelager(QString fil, std::function<void(const QString&)> upplysning,
                std::unique_ptr<Periodtimer> timer)
        : fil_(std::move(fil))
        , upplysning_(std::move(upplysning))
        , stangning_(std::move(timer)) {
        stangning_->sattIntervall(kStangEfterMs);
        stangning_->sattHandlare([this] {
            stangning_->sattPa(false);
            stang();
        });
        // The start-up's look at the file: a damaged one is found now, not at the first break.
        borja(true);
        anvand();
    }
    ~Sqlitelager() override { stang(); }

    void skriv(const Handelse& h) override {
        if (!ansluten())
            return;
        int kod = infoga(h);
        if (skadad(kod)) {
            flyttaUndanOchBorjaOm();
            infoga(h);
        }
        anvand();
    }

    std::vector<Handelse> las(const QDateTime& fran, const QDateTime& till) override {
        std::vector<Handelse> ut;
        if (!ansluten())
            return ut;
        anvand();
        Sats q{sql_};
        if (sql_.prepare_v2(db_,
                            "SELECT tid, offset, slag, detalj, ovning, modell, langd FROM handelse"
                            " WHERE tid >= ?1 AND tid < ?2 ORDER BY tid, id",
                            -1, &q.s, nullptr) != SQLITE_OK)
            return ut;
        sql_.bind_int64(q.s, 1, fran.toMSecsSinceEpoch());
        sql_.bind_int64(q.s, 2, till.toMSecsSinceEpoch());
        while (sql_.step(q.s) == SQLITE_ROW) {
            Handelse h;
            h.tid = QDateTime::fromMSecsSinceEpoch(sql_.column_int64(q.s, 0), Qt::OffsetFromUTC,
                                                   sql_.column_int(q.s, 1));
            if (!historik::slagAv(text(q.s, 2), h.slag))
                continue; // a kind of a later version
            h.detalj = text(q.s, 3);
            h.ovning = sql_.column_int(q.s, 4);
            h.modell = text(q.s, 5);
            h.langd = sql_.column_int64(q.s, 6);
            ut.push_back(std::move(h));
        }
        return ut;
    }

    void rensa(const QDateTime& grans) override {
        if (!ansluten())
            return;
        anvand();
        Sats q{sql_};
        if (sql_.prepare_v2(db_, "DELETE FROM handelse WHERE tid < ?1", -1, &q.s, nullptr) != SQLITE_OK)
            return;
        sql_.bind_int64(q.s, 1, grans.toMSecsSinceEpoch());
        const int kod = sql_.step(q.s);
        // Finalized before a move aside closes the file and unloads the library.
        sql_.finalize(q.s);
        q.s = nullptr;
        if (skadad(kod))
            flyttaUndanOchBorjaOm();
    }

private:
    QString text(sqlite3_stmt* s, int kolumn) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sql_.column_text(s, kolumn)),
                                 sql_.column_bytes(s, kolumn));
    }

    // The file open for a use now: opened again after a rest, or moved aside when that shows damage.
    bool ansluten() {
        if (db_)
            return true;
        return !ute_ && borja(false);
    }

    bool borja(bool kontrollera) {
        if (!sql_.ladda()) {
            // Not the file's fault: it stays where it is.
            ute_ = true;
            if (upplysning_)
                upplysning_(inteSparad());
            return false;
        }
        if (!oppna(kontrollera))
            flyttaUndanOchBorjaOm();
        return db_ != nullptr;
    }

    QString inteSparad() const {
        return QStringLiteral("Historiken i %1 gick inte att öppna; pauserna sparas inte den här gången.")
            .arg(QDir::toNativeSeparators(fil_));
    }

    // The file is closed kStangEfterMs after its last use.
    void anvand() {
        if (!db_)
            return;
        stangning_->sattPa(false);
        stangning_->sattPa(true);
    }

    // kontrollera: the whole file is checked, at the start-up; a later opening trusts it.
    bool oppna(bool kontrollera) {
        if (!sql_.ladda())
            return false;
        QDir().mkpath(QFileInfo(fil_).absolutePath());
        if (sql_.open_v2(QFile::encodeName(fil_).constData(), &db_,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                         nullptr) != SQLITE_OK) {
            stang();
            return false;
        }
        // A small page cache: the file is read only when the window opens.
        const bool ok =
            sql_.exec(db_,
                      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                      " PRAGMA cache_size=-256; PRAGMA busy_timeout=2000;",
                      nullptr, nullptr, nullptr) == SQLITE_OK &&
            sql_.exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
            (!kontrollera || kontrollerad()) &&
            sql_.prepare_v3(db_,
                            "INSERT INTO handelse(tid, offset, slag, detalj, ovning, modell, langd)"
                            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                            -1, SQLITE_PREPARE_PERSISTENT, &infoga_, nullptr) == SQLITE_OK;
        if (!ok)
            stang();
        return ok;
    }

    bool kontrollerad() {
        Sats q{sql_};
        if (sql_.prepare_v2(db_, "PRAGMA quick_check", -1, &q.s, nullptr) != SQLITE_OK)
            return false;
        return sql_.step(q.s) == SQLITE_ROW &&
               qstrcmp(reinterpret_cast<const char*>(sql_.column_text(q.s, 0)), "ok") == 0;
    }

    // Closes the file, which takes the journal in, and lets the library go.
    void stang() {
        stangning_->sattPa(false);
        if (!db_)
            return;
        sql_.finalize(infoga_);
        infoga_ = nullptr;
        sql_.close_v2(db_);
        db_ = nullptr;
        sql_.slapp();
    }

    int infoga(const Handelse& h) {
        if (!infoga_)
            return SQLITE_MISUSE;
        const QByteArray slag = historik::slagnamn(h.slag).toUtf8();
        const QByteArray detalj = h.detalj.toUtf8();
        const QByteArray modell = h.modell.toUtf8();
        sql_.bind_int64(infoga_, 1, h.tid.toMSecsSinceEpoch());
        sql_.bind_int(infoga_, 2, h.tid.offsetFromUtc());
        sql_.bind_text(infoga_, 3, slag.constData(), static_cast<int>(slag.size()), SQLITE_TRANSIENT);
        sql_.bind_text(infoga_, 4, detalj.constData(), static_cast<int>(detalj.size()), SQLITE_TRANSIENT);
        sql_.bind_int(infoga_, 5, h.ovning);
        sql_.bind_text(infoga_, 6, modell.constData(), static_cast<int>(modell.size()), SQLITE_TRANSIENT);
        sql_.bind_int64(infoga_, 7, h.langd);
        const int kod = sql_.step(infoga_);
        sql_.reset(infoga_);
        sql_.clear_bindings(infoga_);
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
        const bool ny = flyttad && oppna(false);
        // Told once: the history is not kept for the rest of the run.
        ute_ = !ny;
        if (upplysning_) {
            upplysning_(ny ? QStringLiteral("Historiken i %1 gick inte att läsa. Den har flyttats till %2 "
                                            "och en ny historik har påbörjats.")
                                 .arg(QDir::toNativeSeparators(fil_), QDir::toNativeSeparators(undan))
                           : inteSparad());
        }
    }

    QString fil_;
    std::function<void(const QString&)> upplysning_;
    std::unique_ptr<Periodtimer> stangning_;
    Sqlite sql_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* infoga_ = nullptr;
    bool ute_ = false; // no file could be made: nothing is kept
};

} // namespace

std::unique_ptr<historik::Historiklager> skapaSqlitelager(const QString& fil,
                                                          std::function<void(const QString&)> upplysning,
                                                          std::unique_ptr<Periodtimer> stangning) {
    if (!stangning)
        stangning = skapaQtTimerfabrik()->skapa();
    return std::make_unique<Sqlitelager>(fil, std::move(upplysning), std::move(stangning));
}

QString historikfil() {
    QString bas = qEnvironmentVariable("XDG_DATA_HOME");
    if (bas.isEmpty())
        bas = QDir::homePath() + QStringLiteral("/.local/share");
    return bas + QStringLiteral("/Rastino/historik.sqlite");
}
