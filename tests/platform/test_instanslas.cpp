// The single-instance lock: held once per user, free again when its holder goes, and an unusable
// lock place told apart from a lock held by another instance.
#include "core/instanslas.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Enkelinstans : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mapp_.isValid());
        QFile::setPermissions(mapp_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        tidigare_ = qEnvironmentVariable("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mapp_.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tidigare_)); }

    QTemporaryDir mapp_;
    QString tidigare_;
};

TEST_F(Enkelinstans, HeldOnceAndFreedWithItsHolder) {
    EXPECT_EQ(Instanslas::lasfil(QStringLiteral("Prov")), mapp_.path() + QStringLiteral("/Prov.lock"));
    {
        Instanslas forsta;
        ASSERT_EQ(forsta.ta(QStringLiteral("Prov")), Instanslas::Utfall::Tagen);
        EXPECT_EQ(forsta.ta(QStringLiteral("Prov")), Instanslas::Utfall::Tagen); // asking again keeps it
        Instanslas andra;
        EXPECT_EQ(andra.ta(QStringLiteral("Prov")), Instanslas::Utfall::Upptagen);
        Instanslas annatNamn;
        EXPECT_EQ(annatNamn.ta(QStringLiteral("Annat")), Instanslas::Utfall::Tagen);
    }
    // The file stays behind, as after a killed holder; it must not block the next one.
    EXPECT_TRUE(QFileInfo::exists(mapp_.path() + QStringLiteral("/Prov.lock")));
    Instanslas nasta;
    EXPECT_EQ(nasta.ta(QStringLiteral("Prov")), Instanslas::Utfall::Tagen);
}

TEST_F(Enkelinstans, UnusablePlaceIsNotAnotherInstance) {
    // A folder where the lock file should be, and a link planted there: neither opens as a lock.
    ASSERT_TRUE(QDir(mapp_.path()).mkdir(QStringLiteral("Mapp.lock")));
    ASSERT_TRUE(
        QFile::link(mapp_.path() + QStringLiteral("/mal"), mapp_.path() + QStringLiteral("/Lank.lock")));
    Instanslas las;
    EXPECT_EQ(las.ta(QStringLiteral("Mapp")), Instanslas::Utfall::Otillganglig);
    EXPECT_EQ(las.ta(QStringLiteral("Lank")), Instanslas::Utfall::Otillganglig);
    EXPECT_FALSE(QFileInfo::exists(mapp_.path() + QStringLiteral("/mal")));
}

} // namespace
