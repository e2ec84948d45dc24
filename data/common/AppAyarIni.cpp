/*
 * Writes and reads the updater's ini values and records the program folder in the registry. The
 * section and key spellings sit in one anonymous namespace, so write and read always address the
 * same entries. The registry value is rewritten only when the stored text differs.
 */
#include "data/common/AppAyarIni.h"

#include "platform/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"

#include <QDir>

namespace appayar {
namespace {

// The first two constants are the section names; the rest are keys inside them.
const QString kAppInfo = QStringLiteral("app-info");
const QString kBaglanti = QStringLiteral("baglanti");
const QString kProgramId = QStringLiteral("programid");
const QString kProgramAdi = QStringLiteral("programadi");
const QString kSurumId = QStringLiteral("surumid");
const QString kSurumText = QStringLiteral("surumText");
const QString kSonGuncelleme = QStringLiteral("songuncellemet");
const QString kDbType = QStringLiteral("dbtype");
const QString kIsClient = QStringLiteral("isclient");
const QString kTablo = QStringLiteral("tbl");

} // namespace

void write(const QString& fileName, const tfProgramInfo& program, const tfDBConnInfo& conn) {
    platform::ini::IniFile ini(fileName);
    ini.writeString(kAppInfo, kProgramId, program.programID);
    ini.writeString(kAppInfo, kProgramAdi, program.ProgramAdi);
    // Written as a number, but read back only as text (see read), so its decimal sign is settled
    // by whoever parses it.
    ini.writeFloat(kAppInfo, kSurumId, program.surumid);
    ini.writeString(kAppInfo, kSurumText, program.surumText);
    ini.writeString(kAppInfo, kSonGuncelleme, program.sonGuncellemeTarih);
    ini.writeString(kBaglanti, kDbType, conn.Db_Type);
    ini.writeBool(kBaglanti, kIsClient, conn.isClient);
    ini.writeString(kBaglanti, kTablo, conn.tabloAdi_Main);
}

void read(const QString& fileName, tfProgramInfo& program, tfDBConnInfo& conn, QString& surumidText) {
    const platform::ini::IniFile ini(fileName);
    program.programID = ini.readString(kAppInfo, kProgramId, program.programID);
    program.ProgramAdi = ini.readString(kAppInfo, kProgramAdi, program.ProgramAdi);
    // Unlike the other reads, no current value is passed and program.surumid is never assigned
    // here; the caller parses surumidText.
    surumidText = ini.readString(kAppInfo, kSurumId);
    program.surumText = ini.readString(kAppInfo, kSurumText, program.surumText);
    program.sonGuncellemeTarih = ini.readString(kAppInfo, kSonGuncelleme, program.sonGuncellemeTarih);
    conn.Db_Type = ini.readString(kBaglanti, kDbType, conn.Db_Type);
    conn.isClient = ini.readBool(kBaglanti, kIsClient, conn.isClient);
    conn.tabloAdi_Main = ini.readString(kBaglanti, kTablo, conn.tabloAdi_Main);
}

QString productKey(const QString& regName) {
    // For regName "Foo" the key ends in "\Foo"; the leading backslash makes it a path under the
    // hive the Registry class opens.
    return QStringLiteral("\\SOFTWARE\\Sorvanta\\") + regName;
}

QString recordedFolderText(const QString& folder) {
    // cleanPath collapses duplicate separators, "." and ".." parts and drops a trailing separator.
    // For example, "C:/App//bin/" becomes "C:\App\bin" on Windows.
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

bool recordProgramFolder(const QString& regName, const QString& folder) {
    try {
        platform::registry::Registry reg;
        // A key that cannot be opened returns false without writing anything.
        if (!reg.openKey(productKey(regName), true))
            return false;
        const QString text = recordedFolderText(folder);
        // The empty name addresses the key's default value. An equal stored text means nothing is
        // written.
        if (reg.valueExists(QString()) && reg.readString(QString()) == text)
            return true;
        reg.writeString(QString(), text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace appayar
