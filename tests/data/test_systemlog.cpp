// The event log: level texts, the session ids, the three kinds of entry, texts stored exactly,
// a failing insert reported without throwing.

#include "data/SystemLog.h"
#include "tests/data/SystemLogFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace systemlogtest;

TEST(SystemLogLevels, LevelTextsAndTheCallersOwnBeyondFive) {
    struct Case {
        int level;
        QString expected;
    };
    for (const Case& c : {Case{0, "DÜŞÜK"}, Case{1, "DÜŞÜK"}, Case{2, "NORMAL"}, Case{3, "NORMAL"},
                          Case{4, "KRİTİK"}, Case{5, "KRİTİK"}, Case{7, "ÖZEL"}, Case{-1, "ÖZEL"}})
        EXPECT_EQ(systemlog::seviyeKodu(c.level, QStringLiteral("ÖZEL")), c.expected) << c.level;
}

TEST(SystemLogEntries, TheThreeKindsCarryTheirTexts) {
    const tfSystemLog saved = systemlog::logCariHareketKaydedildi(42);
    EXPECT_EQ(saved.lg_seviyeid, 3);
    EXPECT_EQ(saved.lg_modulkodu, QStringLiteral("CARI"));
    EXPECT_EQ(saved.lg_tabloadi, QStringLiteral("CARIHAREKET"));
    EXPECT_EQ(saved.lg_recid, 42);
    EXPECT_EQ(saved.lg_aciklama, QStringLiteral("42 Nolu Cari Hareket Kaydedildi "));

    const tfSystemLog deleted = systemlog::logCariHareketSilindi(42);
    EXPECT_EQ(deleted.lg_seviyeid, 5);
    EXPECT_EQ(deleted.lg_modulkodu, QStringLiteral("CARI"));
    EXPECT_EQ(deleted.lg_tabloadi, QStringLiteral("CARIHAREKET"));
    EXPECT_EQ(deleted.lg_recid, 42);
    EXPECT_EQ(deleted.lg_aciklama, QStringLiteral("42 Nolu Cari Hareket SİLİNDİ"));

    const tfSystemLog login = systemlog::logKullaniciGirisi(
        QStringLiteral("ayse"), QStringLiteral("Deniz Ltd"), QStringLiteral("2031"));
    EXPECT_EQ(login.lg_seviyeid, 5);
    EXPECT_EQ(login.lg_modulkodu, QStringLiteral("LOGIN"));
    EXPECT_EQ(login.lg_tabloadi, QStringLiteral("USERLOGIN"));
    EXPECT_EQ(login.lg_recid, 0);
    EXPECT_EQ(login.lg_aciklama,
              QStringLiteral("ayse Kullanıcı girişi yapıldı| Şirket :Deniz Ltd| Dönem :2031"));
}

TEST_F(SystemLog, AnEntryCarriesTheSessionIdsTheLevelTextAndTheTime) {
    openSession(7, 3, 9);
    tfSystemLog log = systemlog::logCariHareketKaydedildi(120);
    log.lg_userid = 999; // the writer stores the logged-in user instead
    log.lg_modulid = 55; // not stored
    log.lg_seviyekodu = QStringLiteral("yok sayılır");
    ASSERT_TRUE(systemlog::addEvent(log));

    const auto r = rows();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, QStringLiteral("RECID")).toInt(), 120);
    EXPECT_EQ(r.value(0, QStringLiteral("MODULKODU")).toString(), QStringLiteral("CARI"));
    EXPECT_EQ(r.value(0, QStringLiteral("TABLOADI")).toString(), QStringLiteral("CARIHAREKET"));
    EXPECT_EQ(r.value(0, QStringLiteral("SEVIYEID")).toInt(), 3);
    EXPECT_EQ(r.value(0, QStringLiteral("SEVIYEKODU")).toString(), QStringLiteral("NORMAL"));
    EXPECT_EQ(r.value(0, QStringLiteral("USERID")).toInt(), 7);
    EXPECT_EQ(r.value(0, QStringLiteral("SIRKETID")).toInt(), 3);
    EXPECT_EQ(r.value(0, QStringLiteral("DONEMID")).toInt(), 9);
    EXPECT_EQ(r.value(0, QStringLiteral("TARIH")).toDateTime(), QDateTime(kNow.date(), QTime(0, 0)));
    EXPECT_EQ(r.value(0, QStringLiteral("SAAT")).toDateTime(), kNow);
    EXPECT_EQ(r.value(0, QStringLiteral("ACIKLAMA")).toString(),
              QStringLiteral("120 Nolu Cari Hareket Kaydedildi "));
    EXPECT_TRUE(r.value(0, QStringLiteral("ISLEMKODU")).isNull());
    EXPECT_TRUE(m_dialogs.records.isEmpty());
}

TEST_F(SystemLog, LevelSevenKeepsTheCallersTextAndBeforeLoginTheIdsAreZero) {
    tfSystemLog log;
    log.lg_seviyeid = 7;
    log.lg_seviyekodu = QStringLiteral("ÖZEL SEVİYE");
    log.lg_aciklama = QStringLiteral("deneme");
    ASSERT_TRUE(systemlog::addEvent(log));
    const auto r = rows();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, QStringLiteral("SEVIYEKODU")).toString(), QStringLiteral("ÖZEL SEVİYE"));
    EXPECT_EQ(r.value(0, QStringLiteral("USERID")).toInt(), 0);
    EXPECT_EQ(r.value(0, QStringLiteral("SIRKETID")).toInt(), 0);
    EXPECT_EQ(r.value(0, QStringLiteral("DONEMID")).toInt(), 0);
}

TEST_F(SystemLog, DescriptionsAreStoredExactlyAsGiven) {
    const QStringList texts = {
        QStringLiteral("O'Reilly \"tırnak\" ''"),
        QStringLiteral("True False #True #False SILINDI=False"),
        QStringLiteral("a & b; DROP TABLE system_log; --"),
        QStringLiteral("#CASE_WHEN 1=1 #THEN \"x\" #ELSE 'y' #END ISNULL(a) GETDATE()"),
    };
    for (const QString& text : texts) {
        tfSystemLog log = systemlog::logCariHareketSilindi(1);
        log.lg_aciklama = text;
        log.lg_modulkodu = text.left(50);
        ASSERT_TRUE(systemlog::addEvent(log));
    }
    const auto r = rows();
    ASSERT_EQ(r.rows.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(r.value(i, QStringLiteral("ACIKLAMA")).toString(), texts[i]);
        EXPECT_EQ(r.value(i, QStringLiteral("MODULKODU")).toString(), texts[i].left(50));
    }
}

TEST_F(SystemLog, AFailingInsertIsReportedAndNeverThrows) {
    QFile::remove(AktifDizin.dir_appdata + QStringLiteral("zvk-system.fdata"));
    bool ok = true;
    EXPECT_NO_THROW(ok = systemlog::addEvent(systemlog::logCariHareketKaydedildi(5)));
    EXPECT_FALSE(ok);
    ASSERT_EQ(m_dialogs.records.size(), 1);
    EXPECT_EQ(m_dialogs.records[0].type, platform::dialogs::DialogType::Error);
    // No claim that anything was saved: the entry may come before the save (the login).
    EXPECT_TRUE(m_dialogs.records[0].text.startsWith(
        QStringLiteral("Olay günlüğüne yazılamadı. Yalnızca bu olayın kaydı eksik kaldı; yaptığınız işlem "
                       "bundan etkilenmedi.\r")))
        << m_dialogs.records[0].text.toStdString();

    // Without the data module there is no file to write to: the same report.
    frmData = nullptr;
    EXPECT_FALSE(systemlog::addEvent(systemlog::logCariHareketKaydedildi(5)));
    EXPECT_EQ(m_dialogs.records.size(), 2);
}

} // namespace
