#include "shell/StartupSteps.h"

#include "data/common/AppAyarIni.h"
#include "data/common/DbKind.h"
#include "data/common/KurulumAyar.h"
#include "data/common/zvk_fonk.h"
#include "data/frmData.h"
#include "platform/db/DbError.h"
#include "platform/process/Process.h"
#include "shell/EntryPoints.h"
#include "shell/StartupError.h"
#include "shell/StartupRecords.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace shell {
namespace {
Q_LOGGING_CATEGORY(lcSteps, "pendra.shell.main")

const MissingStep kCheckStep = {"frmDbCreate.fnk_Show (veri kontrolü)",
                                "_update.file bırakıldı, şema yükseltmesi yapılmadı"};
const MissingStep kCreateStep = {"frmDbCreate.fnk_Show (veritabanı oluşturma)",
                                 "ana veri dosyası yok, bağlantı kurulmadı"};
} // namespace

void StartupLog::line(const QString& text) {
    m_lines << text;
    qCInfo(lcSteps).noquote() << text;
}

void StartupLog::missing(const MissingStep& step) {
    line(QStringLiteral("EKSİK ADIM: %1 bu derlemede yok; %2")
             .arg(QString::fromUtf8(step.what), QString::fromUtf8(step.consequence)));
}

bool prepareProgram(const QString& programFolder, StartupLog& log) {
    // Turkish number and date formats in the process and the program's own regional settings.
    const bool localeChanged = fnk_SetTurkishLocale();

    // Browser emulation mode; its failure does not matter.
    try {
        fnk_SetBrowserEmulation(platform::process::ownExecutablePath());
    } catch (...) {
        log.line(QStringLiteral("Tarayıcı uyumluluk ayarı yazılamadı (yok sayıldı)"));
    }

    // Program identity. The installation settings belong to this program folder.
    kurulum::setFolder(programFolder);
    fillProgramInfo();

    // Folder record and the folders of every start.
    fillFolderRecord(programFolder);
    createStartFolders();
    // The installation folder the updater offers, as the Windows installer records it.
    if (!appayar::recordProgramFolder(ProgramInfo.programID, programFolder))
        log.line(QStringLiteral("Program klasörü kayıt defterine yazılamadı; güncelleme programı varsayılan "
                                "klasörü önerecek"));

    // No private library folder: the program loads the system's libraries (OpenSSL included), so
    // nothing dropped into app-data can be loaded in their place.
    log.line(QStringLiteral("Kitaplık klasörü kullanılmıyor: sistem kitaplıkları yüklenir (") +
             AktifDizin.dir_Library + QStringLiteral(" aranmaz)"));
    return localeChanged;
}

void loadConnectionSettings(TfrmData& data, bool ayarCreatorMissing, StartupLog& log) {
    const QString ayarFile = AktifDizin.dir_veri + QStringLiteral("zvk_ayar.fdb");
    if (ayarCreatorMissing && !QFileInfo(ayarFile).isFile()) {
        // Until the small databases are created at start-up, a missing settings file is the same
        // as an empty settings table: the defaults stay. Anything else (unreadable, corrupt) fails.
        try {
            data.btnBaglantiAyarYukle();
        } catch (const platform::db::DbError&) {
            if (QFileInfo(ayarFile).exists())
                throw;
        }
        log.line(
            QStringLiteral("Bağlantı ayarları dosyası yok (%1): varsayılan ayarlar kullanılıyor (%2, %3)")
                .arg(QDir::toNativeSeparators(ayarFile), DBConnInfo.Db_Type, DBConnInfo.tabloAdi_Main));
        return;
    }
    data.btnBaglantiAyarYukle();
    log.line(QStringLiteral("Bağlantı ayarları yüklendi: ") + DBConnInfo.Db_Type);
}

DatabaseCheck checkDatabase(const EntryPoints& ep, const std::function<bool()>& ended, StartupLog& log) {
    DatabaseCheck check;
    check.dataFile = TfrmData::mainDataFilePath();
    const QString marker = AktifDizin.dir_Root + QStringLiteral("_update.file");
    const bool dataMissing = !QFileInfo(check.dataFile).isFile();
    const bool markerPresent = QFileInfo::exists(marker);
    // A server database is asked for by the check itself; a local file says nothing about it.
    const bool checkNeeded = ep.dbCheckNeeded ? ep.dbCheckNeeded() : (dataMissing || markerPresent);
    if (!checkNeeded)
        return check;

    if (ep.dbCreateShow) {
        ProgramInfo.guncellemeYapildiMi = true;
        ep.dbCreateShow(DBConnInfo.tabloAdi_Main);
        if (ended()) {
            check.result = DatabaseCheck::Interrupted; // closed while the dialog was up
            return check;
        }
        QFile::remove(marker);
        if (dbkind::isAccess(DBConnInfo) && !QFileInfo(check.dataFile).isFile())
            throw StartupError(QStringLiteral("Ana veri dosyası oluşturulmadı:\r%1")
                                   .arg(QDir::toNativeSeparators(check.dataFile)));
        return check;
    }

    if (!dataMissing) {
        // Keep the marker: the schema upgrade it asks for has not run.
        log.missing(kCheckStep);
        return check;
    }
    log.missing(kCreateStep);
    log.line(QStringLiteral("Ana veri dosyası: ") + check.dataFile);
    check.result = DatabaseCheck::NoFile;
    return check;
}

void connectMainDatabase(TfrmData& data, StartupLog& log) {
    data.btnConnect(); // records the main connection in DBConnInfo
    log.line(QStringLiteral("Veritabanına bağlanıldı: ") + DBConnInfo.Db_Type);
}

} // namespace shell
