// The shared lookups: currency combos and lookups, the groups of one kind with their editor, and
// record pictures with their two stored sizes and default pictures.

#include "platform/db/Query.h"
#include "platform/grid/GridView.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmUploadResim.h"
#include "tests/shell/forms/AyarTestEnv.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using platform::db::Params;
using Record = platform::dialogs::ScriptedDialogs::Record;

// Collects each item's text and data in order so a widget's whole content can be compared in one
// assertion; the currency lookup is passed here too and is compared through the same combo
// interface.
QList<std::pair<QString, QVariant>> itemsOf(const QComboBox& combo) {
    QList<std::pair<QString, QVariant>> out;
    for (int i = 0; i < combo.count(); ++i)
        out.append({combo.itemText(i), combo.itemData(i)});
    return out;
}

// ---- currencies --------------------------------------------------------------------------------

class DovizBirimList : public ayartest::AyarFixture {
protected:
    // Five currencies cover the flag cases: USD and CHF live, TRY live and the company default,
    // EUR passive and GBP deleted, so every expected list shows which flags keep a row.
    void SetUp() override {
        AyarFixture::SetUp();
        createTables({"DVZ_PARABIRIMLIST"});
        add("USD", true, false, false);
        add("TRY", true, true, false);
        add("EUR", false, false, false); // passive
        add("GBP", true, false, true);   // deleted
        add("CHF", true, false, false);
    }
    // The name is the code plus " adı", so the lookup's description column holds text that differs
    // from its key.
    void add(const char* id, bool aktif, bool varsayilan, bool silindi) {
        conn()->execute(
            QStringLiteral("INSERT INTO QB_1_1_DVZ_PARABIRIMLIST (PARABIRIMID, ADI, AKTIF, VARSAYILAN, "
                           "SILINDI) VALUES (:ID, :ADI, :AKTIF, :VARSAYILAN, :SILINDI)"),
            Params{{"ID", QString::fromLatin1(id)},
                   {"ADI", QString::fromLatin1(id) + QStringLiteral(" adı")},
                   {"AKTIF", aktif},
                   {"VARSAYILAN", varsayilan},
                   {"SILINDI", silindi}});
    }
    TfrmDovizBirimList doviz;
};

// Both load modes are run on a combo that already holds an item, checking the prefix each mode
// adds and that earlier items go.
TEST_F(DovizBirimList, ComboItemsStartWithTheSearchItemAndTheCompanyDefault) {
    struct Case {
        bool aramaIcin;
        QList<std::pair<QString, QVariant>> items;
    };
    // TRY appears twice: once as the company-default entry and once at the head of the live list;
    // EUR (passive) and GBP (deleted) never appear.
    const QList<std::pair<QString, QVariant>> live{
        {"TRY", "TRY"}, {"TRY", "TRY"}, {"USD", "USD"}, {"CHF", "CHF"}};
    // Search mode puts "TÜMÜ" with data "-" before the same live items; the other mode starts
    // straight with them.
    for (const Case& c :
         {Case{true, QList<std::pair<QString, QVariant>>{{"TÜMÜ", "-"}} + live}, Case{false, live}}) {
        QComboBox combo;
        // The stale "eski" item with data 99 must be gone after loading, so the load clears the
        // combo first.
        combo.addItem(QStringLiteral("eski"), 99);
        doviz.fnk_ComboBoxLoad(&combo, c.aramaIcin);
        EXPECT_EQ(itemsOf(combo), c.items) << c.aramaIcin;
        EXPECT_EQ(combo.currentIndex(), 0);
    }
    EXPECT_EQ(doviz.windowTitle(), QStringLiteral("Para Birimleri"));
    // A successful load shows no dialog at all.
    EXPECT_TRUE(dialogs.records.isEmpty());
}

// The lookup gets its key field, column captions and widths, and its rows from the form's own
// currency data source.
TEST_F(DovizBirimList, LookupsListTheLiveCurrenciesAndFollowEveryReload) {
    TLookupComboBox lookup;
    doviz.fnk_dbLookupLoad(&lookup);
    const TLookupProperties& p = lookup.properties();
    EXPECT_EQ(p.keyField, QStringLiteral("PARABIRIMID"));
    // The lookup is bound to the form's shared data source, which is why a reload made for another
    // widget shows up in this lookup too.
    EXPECT_EQ(p.listSource, doviz.DSParaBirimList());
    EXPECT_TRUE(p.gridMode && p.immediatePost && p.fixedList);
    ASSERT_EQ(p.listColumns.size(), 2);
    EXPECT_EQ(p.listColumns[0].caption, QStringLiteral("Kodu"));
    EXPECT_EQ(p.listColumns[0].width, 50);
    EXPECT_EQ(p.listColumns[1].caption, QStringLiteral("Açıklama"));
    EXPECT_EQ(p.listColumns[1].fieldName, QStringLiteral("Adi"));
    EXPECT_EQ(p.listColumns[1].width, 300);
    EXPECT_EQ(itemsOf(lookup),
              (QList<std::pair<QString, QVariant>>{{"TRY", "TRY"}, {"USD", "USD"}, {"CHF", "CHF"}}));
    // Setting the key in lower case still selects "USD", so the key match ignores case and the
    // stored spelling is kept.
    lookup.setKeyValue(QStringLiteral("usd"));
    EXPECT_EQ(lookup.keyValue().toString(), QStringLiteral("USD"));

    // A second load keeps the columns; a reload by any caller shows the new list in every lookup.
    doviz.fnk_dbLookupLoad(&lookup);
    // Loading the same lookup twice leaves two columns, not four.
    EXPECT_EQ(lookup.properties().listColumns.size(), 2);
    // JPY is added and only a combo is reloaded; the lookup's count going from 3 to 4 comes from
    // the shared source, not from reloading the lookup.
    add("JPY", true, false, false);
    QComboBox combo;
    doviz.fnk_ComboBoxLoad(&combo, true);
    EXPECT_EQ(lookup.count(), 4);
    // The selected key survives the reload.
    EXPECT_EQ(lookup.keyValue().toString(), QStringLiteral("USD"));
    // EUR is passive and not in the list, so setting it leaves no current item.
    lookup.setKeyValue(QStringLiteral("EUR"));
    EXPECT_EQ(lookup.currentIndex(), -1);
}

// With the table dropped, the query fails after the search item has been added.
TEST_F(DovizBirimList, AFailingListLeavesTheItemsAddedBeforeIt) {
    conn()->execute(QStringLiteral("DROP TABLE QB_1_1_DVZ_PARABIRIMLIST"));
    int shown = 0;
    // Counts the error dialog and dismisses it so the load can return.
    dialogs.onModal = [&](QDialog*) {
        ++shown;
        return 0;
    };
    QComboBox combo;
    doviz.fnk_ComboBoxLoad(&combo, true);
    // "TÜMÜ" stays, so a failed query does not undo what was added before it.
    EXPECT_EQ(itemsOf(combo), (QList<std::pair<QString, QVariant>>{{"TÜMÜ", "-"}}));
    EXPECT_EQ(shown, 1); // the query service's error dialog
}

// ---- groups ------------------------------------------------------------------------------------

class GrupList : public ayartest::AyarFixture {
protected:
    // Three groups of the CariGrup_1 kind (one of them, "Eski", deleted) and one StokGrup_1 group,
    // so kind and deletion filters are both visible.
    void SetUp() override {
        AyarFixture::SetUp();
        createTables({"GRUPLAR"});
        add("Bayiler", "CariGrup_1", false);
        add("Hammadde", "StokGrup_1", false);
        add("Eski", "CariGrup_1", true);
        add("Toptan", "CariGrup_1", false);
    }
    // GRUP_ID is left to the database; idOf reads back whatever it assigned.
    void add(const char* name, const char* kind, bool silindi) {
        conn()->execute(
            QStringLiteral("INSERT INTO QB_1_1_GRUPLAR (GRUPADI, GRUP_TURKODU, SILINDI) VALUES (:A, :K, :S)"),
            Params{{"A", QString::fromUtf8(name)}, {"K", QString::fromLatin1(kind)}, {"S", silindi}});
    }
    int idOf(const char* name) {
        return rows(QStringLiteral("SELECT GRUP_ID FROM QB_1_1_GRUPLAR WHERE GRUPADI = :A"),
                    Params{{"A", QString::fromUtf8(name)}})
            .value(0, "GRUP_ID")
            .toInt();
    }
    // A fresh combo on each call, so the names reflect the table as it stands now.
    QStringList comboNames(const QString& kind) {
        QComboBox combo;
        grup.fnkCB_GrupSec(&combo, kind);
        QStringList names;
        for (int i = 0; i < combo.count(); ++i)
            names << combo.itemText(i);
        return names;
    }
    TfrmGrupList grup;
};

// "Tümü" with data 0 comes first, then only the live groups of the asked kind; the deleted "Eski"
// and the StokGrup_1 group are left out.
TEST_F(GrupList, ComboHoldsTumuAndTheLiveGroupsOfOneKind) {
    QComboBox combo;
    grup.fnkCB_GrupSec(&combo, QStringLiteral("CariGrup_1"));
    EXPECT_EQ(itemsOf(combo), (QList<std::pair<QString, QVariant>>{
                                  {"Tümü", 0}, {"Bayiler", idOf("Bayiler")}, {"Toptan", idOf("Toptan")}}));
    // The group id is stored as an int, not a string, so equality with idOf's ints holds by type
    // as well as value.
    EXPECT_EQ(combo.itemData(1).typeId(), QMetaType::Int);
    EXPECT_EQ(comboNames(QStringLiteral("StokGrup_1")), (QStringList{"Tümü", "Hammadde"}));
    // A kind with a quote travels as a parameter.
    EXPECT_EQ(comboNames(QStringLiteral("x' OR '1'='1")), (QStringList{"Tümü"}));
}

// Window caption and header label are checked separately; a kind with no name of its own falls
// back to "<kind> Grupları", as DepoGrup_1 shows.
TEST_F(GrupList, TheEditorIsNamedAfterItsKind) {
    struct Case {
        const char* kind;
        const char* caption;
        const char* title;
    };
    int modal = 0;
    // Each fnk_ShowForm shows the editor modally; returning 0 closes it at once so the loop can go
    // on.
    dialogs.onModal = [&](QDialog*) {
        ++modal;
        return 0;
    };
    for (const Case& c : {Case{"CariGrup_1", "Cari Hesap Grupları", "Cari Hesap Grupları"},
                          Case{"StokGrup_1", "Stok Grupları", "Stok Grupları"},
                          Case{"GelirGrup_1", "Gelir Grupları", "Gelir Gurupları"},
                          Case{"GiderGrup_1", "Gider Grupları", "Gider Grupları"},
                          Case{"PersonelGrup_1", "Personel Grupları", "Personel Grupları"},
                          Case{"KasiyerGrup_1", "Kasiyer Grupları", "Kasiyer Grupları"},
                          Case{"DepoGrup_1", "DepoGrup_1 Grupları", "DepoGrup_1 Grupları"}}) {
        grup.fnk_ShowForm(QString::fromLatin1(c.kind));
        EXPECT_EQ(grup.windowTitle(), QString::fromUtf8(c.caption)) << c.kind;
        EXPECT_EQ(grup.lblBaslik->text(), QString::fromUtf8(c.title)) << c.kind;
        EXPECT_EQ(grup.grupTurKodu(), QString::fromLatin1(c.kind));
    }
    // Seven kinds, seven modal shows.
    EXPECT_EQ(modal, 7);
    // Showing CariGrup_1 again reloads the list to its two live groups, Bayiler and Toptan.
    grup.fnk_ShowForm(QStringLiteral("CariGrup_1"));
    EXPECT_EQ(grup.adoGrupList->recordCount(), 2);
}

TEST_F(GrupList, NewGroupsComeFromTheInputBoxOrTheNewItemRow) {
    grup.fnk_ShowForm(QStringLiteral("StokGrup_1"));
    // An empty answer is queued; the second click finds the queue empty, which counts as a
    // cancelled input box.
    dialogs.inputs.enqueue(QString()); // an empty answer adds nothing
    grup.btnYeniEkleClick();
    grup.btnYeniEkleClick(); // cancelled: nothing either
    dialogs.inputs.enqueue(QStringLiteral("Yarı Mamul"));
    grup.btnYeniEkleClick();
    // Only input-box records are kept: all three clicks asked, even the two that added nothing.
    QList<Record> inputs;
    for (const Record& r : dialogs.records)
        if (r.kind == Record::Input)
            inputs << r;
    ASSERT_EQ(inputs.size(), 3);
    EXPECT_EQ(inputs[0].windowCaption, QStringLiteral("Grup Ekle"));
    EXPECT_EQ(inputs[0].text, QStringLiteral("Grup Adı Girin"));

    // The new-item row adds a group with the placeholder name "GRUP ADI GİRİN", and it is saved at
    // once, as the combo shows.
    EXPECT_TRUE(shell::runNewItemRow(grup.grdGrupList));
    EXPECT_EQ(comboNames(QStringLiteral("StokGrup_1")),
              (QStringList{"Tümü", "Hammadde", "Yarı Mamul", "GRUP ADI GİRİN"}));
    // Three rows: Hammadde, Yarı Mamul and the placeholder row.
    EXPECT_EQ(grup.grdGrupList->model()->rowCount(), 3);

    // The name is typed over in the grid; the kind column is read-only.
    auto* model = grup.grdGrupList->model();
    // Row 2, column 0 is the placeholder row's name cell.
    const QModelIndex name = model->index(2, 0);
    EXPECT_FALSE(model->flags(model->index(2, 1)) & Qt::ItemIsEditable);
    // Editing the cell writes the new name back, so the combo shows "Ambalaj" in place of the
    // placeholder.
    EXPECT_TRUE(model->setData(name, QStringLiteral("Ambalaj")));
    EXPECT_EQ(comboNames(QStringLiteral("StokGrup_1")),
              (QStringList{"Tümü", "Hammadde", "Yarı Mamul", "Ambalaj"}));
}

// Deletion asks first; "No" keeps the row, "Yes" hides it from the editor and from every combo.
TEST_F(GrupList, ADeletedGroupLeavesTheEditorAndEveryComboButKeepsItsRow) {
    grup.fnk_ShowForm(QStringLiteral("CariGrup_1"));
    ASSERT_TRUE(grup.adoGrupList->locate(QStringLiteral("GRUPADI"), QStringLiteral("Toptan")));
    // With "No" the record stays and the count remains 2.
    dialogs.answers.enqueue(platform::dialogs::mrNo);
    grup.btnKayitSilClick();
    EXPECT_EQ(grup.adoGrupList->recordCount(), 2);

    ASSERT_TRUE(grup.adoGrupList->locate(QStringLiteral("GRUPADI"), QStringLiteral("Toptan")));
    dialogs.answers.enqueue(platform::dialogs::mrYes);
    grup.btnKayitSilClick();
    // The confirmation is asked as a warning dialog.
    EXPECT_EQ(dialogs.records.last().text, QStringLiteral("Grup Kartını SİLmek istiyor musunuz?"));
    EXPECT_EQ(dialogs.records.last().type, platform::dialogs::DialogType::Warning);
    EXPECT_EQ(grup.adoGrupList->recordCount(), 1);
    EXPECT_EQ(comboNames(QStringLiteral("CariGrup_1")), (QStringList{"Tümü", "Bayiler"}));
    // The row is still in the table with SILINDI set, so deletion only marks it.
    EXPECT_EQ(rows(QStringLiteral("SELECT SILINDI FROM QB_1_1_GRUPLAR WHERE GRUPADI = 'Toptan'"))
                  .value(0, "SILINDI")
                  .toBool(),
              true);
}

// GiderGrup_1 has no groups, so delete shows this message and asks nothing.
TEST_F(GrupList, DeletingWithNoRowsSaysSo) {
    grup.fnk_ShowForm(QStringLiteral("GiderGrup_1"));
    grup.btnKayitSilClick();
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("Silinecek Kayda Rastlanmadı.")}));
}

// The dropped table makes the query fail; the handler dismisses its error dialog.
TEST_F(GrupList, AFailingGroupQueryLeavesTheComboAsItWas) {
    conn()->execute(QStringLiteral("DROP TABLE QB_1_1_GRUPLAR"));
    dialogs.onModal = [](QDialog*) { return 0; };
    QComboBox combo;
    // Unlike the currency combo, which keeps "TÜMÜ" after a failure, this combo keeps exactly its
    // earlier item with data 5.
    combo.addItem(QStringLiteral("önceki"), 5);
    grup.fnkCB_GrupSec(&combo, QStringLiteral("CariGrup_1"));
    EXPECT_EQ(itemsOf(combo), (QList<std::pair<QString, QVariant>>{{"önceki", 5}}));
}

// ---- pictures ----------------------------------------------------------------------------------

class UploadResim : public ayartest::AyarFixture {
protected:
    // Writes a solid-colour image of the given size and format as secilen.<ext>; the returned path
    // is queued as the file dialog's answer.
    QString picture(const QSize& size, const char* format = "PNG") {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = prog.file(QStringLiteral("secilen.") + QString::fromLatin1(format).toLower());
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
    // Checks that a stored file is JPEG whatever the source format was, and returns its pixel size
    // from the file's header.
    static QSize sizeOf(const QString& file) {
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << file.toStdString();
        return reader.size();
    }
    TfrmUploadResim resim;
};

// Each source becomes a 160-wide picture with its height scaled, plus a 64x64 thumbnail, both
// under the company picture folder.
TEST_F(UploadResim, APictureIsStoredAt160WideAnd64By64) {
    struct Case {
        QSize source;
        QSize large;
    };
    // Height is 160 times height over width, rounded down: 320x200 gives 100, 3x2 gives 106
    // (106.67), 1000x3000 gives 480; small sources are enlarged.
    for (const Case& c :
         {Case{{320, 200}, {160, 100}}, Case{{3, 2}, {160, 106}}, Case{{1000, 3000}, {160, 480}}}) {
        dialogs.files.enqueue(picture(c.source));
        QImage shown;
        const ttUploadReturn r = resim.fnk_resimYukle(QStringLiteral("cari_12"), shown);
        const QString base = AktifDizin.dir_userDataSirket_Resim + QStringLiteral("cari_12");
        // uploadOK is false and the local file path doubles as the URL.
        EXPECT_FALSE(r.uploadOK);
        EXPECT_EQ(r.localFileDir, base + QStringLiteral(".jpg"));
        EXPECT_EQ(r.uploadFileURL, r.localFileDir);
        EXPECT_EQ(sizeOf(base + QStringLiteral(".jpg")), c.large);
        // The thumbnail is 64x64 whatever the source's aspect ratio.
        EXPECT_EQ(sizeOf(base + QStringLiteral("_64x.jpg")), QSize(64, 64));
        EXPECT_EQ(shown.size(), c.large);
        // Both files are written readable and writable by the owner only (0600).
        for (const char* suffix : {".jpg", "_64x.jpg"})
            EXPECT_EQ(testenv::modeOf(base + QString::fromLatin1(suffix)), 0600) << suffix;
    }
    // The first dialog record is the file dialog, given this filter.
    EXPECT_EQ(dialogs.records.first().text, TfrmUploadResim::fnk_ResimFiltre());
    EXPECT_EQ(
        TfrmUploadResim::fnk_ResimFiltre(),
        QStringLiteral("Resim Dosyaları (.jpg,jpeg,png)|*.jpg;*.png;*.jpeg|Jpeg dosyası|*.jpg;*.jpeg|Png "
                       "dosyaları|*.png"));
}

// Without a name the method returns an empty result before asking for a file, which leaves the
// queued file unused, so it is cleared before the next call.
TEST_F(UploadResim, NothingIsStoredWithoutANameOrAChoice) {
    QImage shown(5, 5, QImage::Format_RGB32);
    dialogs.files.enqueue(picture({40, 40}));
    EXPECT_TRUE(resim.fnk_resimYukle(QString(), shown).localFileDir.isEmpty());
    EXPECT_TRUE(dialogs.records.isEmpty()); // no dialog without a name
    // An empty queue makes the file dialog count as cancelled.
    dialogs.files.clear();
    const ttUploadReturn r = resim.fnk_resimYukle(QStringLiteral("sirket_1"), shown); // cancelled
    EXPECT_TRUE(r.localFileDir.isEmpty());
    // On cancel the shown image keeps its earlier 5x5 size.
    EXPECT_EQ(shown.size(), QSize(5, 5));
    EXPECT_FALSE(QFile::exists(AktifDizin.dir_userDataSirket_Resim + QStringLiteral("sirket_1.jpg")));
}

// Each failing case throws std::runtime_error instead of returning an empty result.
TEST_F(UploadResim, AnUnreadableChoiceOrANameLeavingTheFolderStopsWithAnError) {
    const QString broken = prog.file(QStringLiteral("bozuk.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes are not an image, so reading the choice fails.
    f.write("not a picture");
    f.close();
    QImage shown;
    dialogs.files.enqueue(broken);
    EXPECT_THROW(resim.fnk_resimYukle(QStringLiteral("cari_1"), shown), std::runtime_error);
    dialogs.files.enqueue(picture({10, 10}));
    // A name with "../" would place the file outside the picture folder, so the call throws and
    // nothing is written there.
    EXPECT_THROW(resim.fnk_resimYukle(QStringLiteral("../cari_1"), shown), std::runtime_error);
    EXPECT_FALSE(QFile::exists(prog.file(QStringLiteral("kullanici/sirket_1_1/cari_1.jpg"))));
    // No company open yet: no picture folder, nothing written anywhere.
    AktifDizin.dir_userDataSirket_Resim.clear();
    dialogs.files.enqueue(picture({10, 10}));
    // With the folder path empty the name would resolve against the working directory; the call
    // throws and no cari_1.jpg appears there.
    EXPECT_THROW(resim.fnk_resimYukle(QStringLiteral("cari_1"), shown), std::runtime_error);
    EXPECT_FALSE(QFile::exists(QStringLiteral("cari_1.jpg")));
}

// A missing stored picture shows the 7x7 default for its kind, read from the skin's profil folder.
TEST_F(UploadResim, AMissingPictureShowsTheDefaultOfItsKind) {
    QDir().mkpath(AktifDizin.dir_Skin + QStringLiteral("profil"));
    for (const char* name : {"user-default.png", "stok-default.png", "kasa-default.png"}) {
        QImage image(QSize(7, 7), QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(AktifDizin.dir_Skin + QStringLiteral("profil/") + QLatin1String(name)));
    }
    const QString missing = AktifDizin.dir_userDataSirket_Resim + QStringLiteral("cari_99.jpg");
    struct Case {
        const char* kind;
        bool shown;
    };
    // cari, stok and kasa each have a default file; sirket has none, so its image ends up null.
    for (const Case& c :
         {Case{"cari", true}, Case{"stok", true}, Case{"kasa", true}, Case{"sirket", false}}) {
        // The image starts as a non-null 3x3, so a null result means fnk_ResimGoster cleared it.
        QImage image(3, 3, QImage::Format_RGB32);
        resim.fnk_ResimGoster(missing, QString::fromLatin1(c.kind), image);
        EXPECT_EQ(!image.isNull(), c.shown) << c.kind;
        if (c.shown) {
            EXPECT_EQ(image.size(), QSize(7, 7)) << c.kind;
        }
    }
    // The cari kind maps to user-default.png, not to a file named after the kind.
    EXPECT_EQ(TfrmUploadResim::fnk_VarsayilanResim(QStringLiteral("cari")),
              AktifDizin.dir_Skin + QStringLiteral("profil/user-default.png"));

    // A stored picture wins over the default.
    dialogs.files.enqueue(picture({320, 200}));
    QImage shown;
    // Once a 320x200 picture is stored under this name, showing it gives the stored 160x100 file
    // rather than the 7x7 default.
    const ttUploadReturn r = resim.fnk_resimYukle(QStringLiteral("cari_99"), shown);
    QImage image;
    resim.fnk_ResimGoster(r.localFileDir, QStringLiteral("cari"), image);
    EXPECT_EQ(image.size(), QSize(160, 100));
}

} // namespace
