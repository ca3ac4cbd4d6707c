/*
 * Keeps settings as text through QSettings and picks the store for the platform: the registry on
 * Windows, an INI file in the user's configuration directory elsewhere. Reads and writes first
 * look up the stored spelling of the group, then open it and compare the names inside. Both work
 * on one QSettings object whose open group is shared state, so a group has to be closed again
 * before the next lookup. Values that are not text and failed writes end in a Rastfel.
 */
#include "core/installningslager.h"

#include "core/rastfel.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

// QSettings on the Windows registry, which matches names without regard to case by itself; every
// lookup still folds, and every write first removes the other spellings of the name.
class QSettingsLager : public Installningslager {
public:
    explicit QSettingsLager(std::unique_ptr<QSettings> s)
        : s_(std::move(s)) {}

    // Gives nullopt when the group or the name is missing, but an empty string when the name is
    // listed without a valid value. An exact spelling wins over one that differs in case.
    std::optional<QString> las(const QString& grupp, const QString& namn) override {
        s_->sync();
        const QString grupprubrik = hittaGrupp(grupp);
        if (grupprubrik.isEmpty())
            return std::nullopt;
        s_->beginGroup(grupprubrik);
        const QStringList namnen = stavningar(namn);
        std::optional<QString> ut;
        bool fel = false;
        if (!namnen.isEmpty()) {
            const QString valt = namnen.contains(namn) ? namn : namnen.first();
            const QVariant v = s_->value(valt);
            if (v.typeId() == QMetaType::QString)
                ut = v.toString();
            else if (!v.isValid())
                ut = QString();
            else
                fel = true;
        }
        // Closed before the throw below; otherwise the next call would look for its group inside
        // this one.
        s_->endGroup();
        if (fel)
            throw Rastfel(QStringLiteral("Värdet \"%1\" i %2\\%3 kunde inte läsas: det är inte text.")
                              .arg(namn, s_->fileName(), grupp));
        return ut;
    }

    void skriv(const QString& grupp, const QString& namn, const QString& text) override {
        QString grupprubrik = hittaGrupp(grupp);
        if (grupprubrik.isEmpty())
            grupprubrik = grupp;
        s_->beginGroup(grupprubrik);
        // Removal comes before setValue: where the store ignores case, removing another spelling
        // afterwards would delete the value just written.
        for (const QString& annan : stavningar(namn))
            if (annan != namn)
                s_->remove(annan);
        s_->setValue(namn, text);
        s_->endGroup();
        // setValue returns no result; sync forces the write so that status() can tell of a
        // failure.
        s_->sync();
        if (s_->status() != QSettings::NoError || !s_->isWritable())
            throw Rastfel(
                QStringLiteral("Värdet \"%1\" kunde inte sparas i %2\\%3.").arg(namn, s_->fileName(), grupp));
    }

private:
    // childGroups lists what lies under the open group, so this has to run before beginGroup. An
    // empty result means not found.
    QString hittaGrupp(const QString& grupp) const {
        const QStringList grupper = s_->childGroups();
        if (grupper.contains(grupp))
            return grupp;
        for (const QString& g : grupper)
            if (g.compare(grupp, Qt::CaseInsensitive) == 0)
                return g;
        return {};
    }

    // Every stored name in the open group that equals the name but for case.
    QStringList stavningar(const QString& namn) const {
        QStringList ut;
        for (const QString& k : s_->childKeys())
            if (k.compare(namn, Qt::CaseInsensitive) == 0)
                ut.append(k);
        return ut;
    }

    std::unique_ptr<QSettings> s_;
};

} // namespace

std::unique_ptr<Installningslager> skapaRegisterlager(const QString& nyckel) {
    return std::make_unique<QSettingsLager>(std::make_unique<QSettings>(nyckel, QSettings::NativeFormat));
}

std::unique_ptr<Installningslager> skapaAnvandarlager() {
#ifdef Q_OS_WIN
    return skapaRegisterlager(QStringLiteral("HKEY_CURRENT_USER\\Software\\Rastino"));
#else
    const QString mapp =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Rastino");
    QDir().mkpath(mapp);
    return skapaInilager(mapp + QStringLiteral("/Rastino.ini"));
#endif
}
