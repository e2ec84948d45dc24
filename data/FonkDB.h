#pragma once
// The shared query and execution services on the main connection and the SQL dialect translator.
// Statements are written once in the neutral dialect and translated for the active database kind
// (DBConnInfo.Db_Type) just before they run; values travel as parameters and are never translated.
// A failure the services report goes through errorreport (data/ErrorReport.h): "the error dialog"
// below is whatever the program installed there.

#include "data/zvk_fonkDB.h"
#include "platform/db/Params.h"
#include "platform/db/RecordSet.h"
#include "types/zvk_types.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform::db {
class Command;
class Connection;
class Query;
} // namespace platform::db

class TFonkDB : public QObject {
    Q_OBJECT
public:
    explicit TFonkDB(platform::db::Connection* mainConnection, QObject* parent = nullptr);
    ~TFonkDB() override;

    // The translator for the active database kind; any kind other than "msSQL" or "Access" leaves the
    // text unchanged. Translate a source text once: a second pass over a translation can change it
    // again ("'o'or'r'" loses more), which is why the queries keep their source text beside it.
    static QString fnk_SQL_Suz(const QString& Metin);
    static QString fnk_SQL_Suz(const QString& Metin, const QString& dbType);

    // Translates the query's text, puts the translation back and opens it. On failure shows the error
    // dialog ("HATA : ", message, "Ado: " + object name) and returns false.
    bool fnk_tblOPEN(platform::db::Query* AdoAdi);
    // Re-translates and reopens an open query and moves to the row whose field equals the id. Does
    // nothing on a closed query; failures reach the caller as DbError.
    void fnk_ReLoad_id(platform::db::Query* AdoAdi, const QString& IDFieldAdi, const QVariant& IDNo);
    // Runs a statement without rows. On failure shows the error dialog and returns false.
    bool fnk_ExecSQLx(const QString& sqlQuery);
    bool fnk_ExecSQLx(const QString& sqlQuery, const platform::db::Params& params);
    // Runs a statement on the main connection and returns its rows (empty for statements without
    // rows); std::nullopt after a failure, which the error dialog has shown.
    std::optional<platform::db::RecordSet> fnk_ExecSQLf(const QString& sqlQuery);
    std::optional<platform::db::RecordSet> fnk_ExecSQLf(const QString& sqlQuery,
                                                        const platform::db::Params& params);
    // Binds the query to the main connection, sets the translated text and opens it; failures reach
    // the caller as DbError.
    void fnk_rsDataSQL(platform::db::Query* query, const QString& sqlQuery);
    // The identity value of the last insert on the main connection; 0 on any error.
    int fnk_sqlKimlik();

    // A null-safe SUM of the column text for the active database kind.
    static QString fnk_Sum_SQL(const QString& SumField);
    // A date literal for the active database kind; "" for any other kind.
    static QString fnk_SQLDateToStr(bool vTimeDahil, const QDateTime& vDateTime);
    // Copies the identifying fields of the account query's current row; leaves the record unchanged
    // when the query has no rows.
    void fnkCari_TO_tfCariInfo(platform::db::Query* query, tfCariInfo& info);

    // A new query on the main connection, opened through fnk_tblOPEN when a text is given. The caller
    // owns it; nullptr when the open failed.
    std::unique_ptr<platform::db::Query> fnk_AdoCreate(const QString& sqlQuery = {});
    // The same on one query of this module, created on first use and kept.
    platform::db::Query* fnk_QuerySelf(const QString& sqlQuery = {});
    // Gives the target the source's connection, text and parameters and opens it (DbError on failure).
    void fnk_AdoCopy(platform::db::Query* source, platform::db::Query* target);
    // Copies every copyable field of the list from the source row to the target, which the caller has
    // put into append or edit. Identity, calculated, lookup and read-only fields are skipped, a field
    // that fails is left as it is, and pending events run after each field.
    void fnk_TabloAktar(const platform::db::Query* source, platform::db::Query* target,
                        const FieldList& fields);
    // The same from one row of a detached record set.
    void fnk_TabloAktarDS(const platform::db::RecordSet& source, int row, platform::db::Query* target,
                          const FieldList& fields);
    platform::db::Connection* mainConnection() const { return m_connection; }

    platform::db::Query* adoOBJ = nullptr;
    platform::db::Query* adoSQLUpdate = nullptr;
    platform::db::Command* ExecCMD = nullptr; // runs fnk_ExecSQLf's text as it stands

private:
    platform::db::Connection* requireConnection() const;

    platform::db::Connection* m_connection = nullptr;
    platform::db::Query* m_querySelf = nullptr;

public:
    // --- document counters, movement texts and the amount in words ---

    // Advances the counter kod_adi of the current year in the session's Kodlar table and returns
    // METIN + the number padded to KODHANESIUZUNLUK digits; "" when no counter row can be read. A
    // missing row starts at 1 with 6 digits. The read, increment and read-back run in one
    // transaction (the write lock is taken first), so two workstations never get the same number.
    // Kaydet has no effect: every call consumes a number.
    QString fnk_OtoKodVer(const QString& kod_adi, bool Kaydet = true);
    // The integer as decimal text, left-padded with "0" to HaneSayisi characters.
    static QString fnk_OneSifirKoy(qint64 SayiINT, int HaneSayisi);
    // The display text of a movement from its operation, payment and movement-type codes; "" when
    // nothing matches.
    static QString fnk_IslemKoduText(int vIslemKodu, int vOdemeKodu, int vHareketTurKodu);
    // Type 1: the stock name, "- ", the quantity, " " and the unit of the query's current row;
    // any other type leaves the text as it is. A missing field throws DbError. A row of 0 or more
    // reads that stored row instead of the current one (a grid's cell of any row).
    static void fnk_AciklamaOlustur(int type, const platform::db::Query* query, QString& text, int row = -1);
    // The amount in Turkish words, upper case, words run together. iDonusTuru 0: lira words + " " +
    // TLTxt and, when there are kurus words, "-" + kurus words + " " + KurusTxt; 1: the lira part only;
    // 2: the kurus part only; anything else "". A negative amount is written by its absolute value;
    // 10^18 and more (and a non-finite amount) give "".
    static QString fnk_TutarYaziIle(double Tutar, const QString& TLTxt, const QString& KurusTxt,
                                    int iDonusTuru);
};

inline TFonkDB* FonkDB = nullptr;
