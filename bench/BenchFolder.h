#pragma once
// A program folder for the benchmarks: the full shipped schema, the installation settings, the data
// modules, and the real creation check that builds the main database in it.

#include "data/FonkDB.h"
#include "data/common/KurulumAyar.h"
#include "data/frmData.h"
#include "data/forms/frmDbCreate.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/ini/IniFile.h"
#include "resources/tools/SchemaSource.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace benchfolder {

// A program folder with the schema file, the installation settings and the data modules.
class Folder {
public:
    Folder() {
        const QString root = m_dir.path() + QLatin1Char('/');
        resetGlobals();
        AktifDizin.dir_Root = root;
        AktifDizin.dir_veri = root + QStringLiteral("Veri/");
        AktifDizin.dir_appdata = root + QStringLiteral("app-data/");
        QDir().mkpath(AktifDizin.dir_veri);
        QDir().mkpath(AktifDizin.dir_appdata);
        kurulum::setFolder(root);
        platform::ini::IniFile(kurulum::fileName())
            .writeString(QStringLiteral("kurulum"), QLatin1String(kurulum::IlkYoneticiSifresi),
                         QStringLiteral("bench-1234"));
        DBConnInfo.Db_Type = QStringLiteral("Access");
        DBConnInfo.dbFileDir = AktifDizin.dir_veri;
        DBConnInfo.dbFileName = QStringLiteral("Pendra4_Data.fdb");
        DBConnInfo.tabloAdi_Main = QStringLiteral("qb_");

        // The source folder is compiled in: __FILE__ may be relative under a compiler cache.
        const QString source =
            QStringLiteral(PENDRA_SOURCE_DIR) + QStringLiteral("/resources/db-quilba-opt.txt");
        schemasource::writeSchemaFile(root + QStringLiteral("db-quilba-opt.fdata"),
                                      schemasource::parseFile(source));

        m_data = std::make_unique<TfrmData>();
        frmData = m_data.get();
        m_fonk = std::make_unique<TFonkDB>(frmData->Bagla_AdoMainConnect);
        FonkDB = m_fonk.get();
    }
    ~Folder() {
        FonkDB = nullptr;
        frmData = nullptr;
        kurulum::setFolder({});
        resetGlobals();
    }

    void check() {
        TfrmDbCreate form;
        form.edtTableOnEki->setText(DBConnInfo.tabloAdi_Main);
        if (!form.veriKontrol())
            throw std::runtime_error("check stopped");
    }
    // The program folder, with "/" at the end.
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    void removeMainFile() { QFile::remove(AktifDizin.dir_veri + DBConnInfo.dbFileName); }
    void setMarker() {
        QFile(AktifDizin.dir_Root + QStringLiteral("_update.file")).open(QIODevice::WriteOnly);
    }

private:
    QTemporaryDir m_dir;
    platform::dialogs::ScriptedDialogs m_dialogs;
    std::unique_ptr<TfrmData> m_data;
    std::unique_ptr<TFonkDB> m_fonk;
};

} // namespace benchfolder
