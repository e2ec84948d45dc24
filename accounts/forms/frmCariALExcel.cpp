/*
 * Imports account cards from an Excel sheet. A file is loaded into m_kitap, one of its sheets is
 * read into m_sayfa, and that sheet's columns fill every mapping combo box. The import then walks
 * a copy of the rows, and for each row it looks up the card, asks where the choices require it,
 * and writes the row through cariexcel. Closing or loading resets the sheet, the workbook and the
 * lists together. m_aktariliyor blocks loading and a second start while the row loop is processing
 * events.
 */
#include "accounts/forms/frmCariALExcel.h"

#include "accounts/CariExcelAktarim.h"
#include "accounts/forms/ListeParts.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "platform/Error.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using platform::dialogs::DialogType;
using platform::sheet::Cell;
using platform::sheet::CellType;

namespace {

// A cell as text: a number as Jet writes it with the Turkish decimal comma (a tax number stays all
// digits), a date in the short date format.
QString hucreMetni(const Cell& c) {
    switch (c.type) {
    case CellType::Text:
        return c.text;
    case CellType::Number:
        // 15 significant digits avoid exponent form up to 15 digits, so 1234.5 becomes "1234,5"
        // and a 10-digit tax number stays plain digits.
        return QString::number(c.number, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case CellType::Boolean:
        // Any non-zero value counts as true; an empty cell falls through to an empty string.
        return c.number != 0.0 ? QStringLiteral("True") : QStringLiteral("False");
    case CellType::Date:
        return c.moment.toString(QStringLiteral("dd.MM.yyyy"));
    case CellType::DateTime:
        return c.moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case CellType::Time:
        return c.moment.toString(QStringLiteral("HH:mm:ss"));
    case CellType::Empty:
        break;
    }
    return {};
}

// The text a card field takes: quotes, "*" and line breaks cleaned out.
QString alanMetni(const Cell& c) {
    return TFonk::SQLMetinDuzelt(hucreMetni(c));
}

} // namespace

TfrmCariALExcel::TfrmCariALExcel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCariALExcel"));
    setWindowTitle(QStringLiteral("Excel'den Cari Kart Al"));
    buildControls();
}

TfrmCariALExcel::~TfrmCariALExcel() = default;

// Looks for a mapping list by object name among the field lists and then the two balance lists,
// skipping those two while they are null; it returns nullptr when nothing matches.
QComboBox* TfrmCariALExcel::eslesme(const QString& name) const {
    for (QComboBox* list : alanListeleri)
        if (list->objectName() == name)
            return list;
    for (QComboBox* list : {ExlDevirBorcBakiye, ExlDevirAlacakBakiye})
        if (list != nullptr && list->objectName() == name)
            return list;
    return nullptr;
}

bool TfrmCariALExcel::eslestir(QComboBox* liste, const QString& kolon) {
    // An empty column name selects entry 0, the empty entry, which clears the mapping. Any other
    // name must match an item exactly; when none does, the current selection is left as it is and
    // false is returned.
    const int at = kolon.isEmpty() ? 0 : liste->findText(kolon, Qt::MatchExactly);
    if (at < 0)
        return false;
    liste->setCurrentIndex(at);
    return true;
}

int TfrmCariALExcel::kolonu(const QComboBox* liste) const {
    // Entry 0 is the empty entry, and an empty combo box reports -1, so both give -1. Any other
    // entry carries its sheet column index as data, so the third entry (index 2) gives column 1.
    return liste->currentIndex() <= 0 ? -1 : liste->currentData().toInt();
}

// ---- showing and closing -----------------------------------------------------------------------

void TfrmCariALExcel::fnk_ShowForm() {
    EdtDevirTarih->setDate(platform::clock::today());
    listeparts::listeyiGoster(this);
}

void TfrmCariALExcel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The title panel is hidden whenever PencereStilId is 1. The opening balance date is reset to
    // today on every show.
    pnlTitle->setVisible(ProgramInfo.PencereStilId != 1);
    EdtDevirTarih->setDate(platform::clock::today());
}

void TfrmCariALExcel::closeEvent(QCloseEvent* event) {
    fnk_FormClose();
    QWidget::closeEvent(event);
}

void TfrmCariALExcel::fnk_FormClose() {
    // The sheet is dropped before the workbook it was read from. Clearing the sheet list reports
    // index -1, which CBTabloListeChange ignores. With no sheet, the lists are refilled with only
    // the empty entry.
    m_sayfa.reset();
    m_kitap.reset();
    // Lists of a closed sheet would offer columns that nothing can read any more.
    CBTabloListe->clear();
    listeleriDoldur();
}

void TfrmCariALExcel::btnKapatClick() {
    listeparts::listeyiKapat(this);
}

// ---- the workbook and its sheet ----------------------------------------------------------------

void TfrmCariALExcel::durum(const QString& line) {
    MMDurum->appendPlainText(line);
    // Scrolls to the end so the newest log line is always in view.
    MMDurum->verticalScrollBar()->setValue(MMDurum->verticalScrollBar()->maximum());
}

void TfrmCariALExcel::btnDosyaYukleClick() {
    QString path;
    if (platform::dialogs::openFileDialog(QStringLiteral("Excel Dosyaları|*.xls"), path) && !path.isEmpty())
        dosyaYukle(path);
}

void TfrmCariALExcel::dosyaYukle(const QString& path) {
    // An import runs on its own copy of the rows, but loading here would reset the workbook and
    // the mapping lists under it, so loading waits until the import ends.
    if (m_aktariliyor)
        return;
    // The old workbook is closed first, so a file that fails to open leaves the form with no
    // workbook and empty mappings.
    fnk_FormClose();
    try {
        m_kitap = platform::sheet::Workbook::open(path);
    } catch (const platform::Error& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    durum(cariexcel::dosyaAlindi(path));
    durum(cariexcel::eslestirin());
    CBTabloListe->addItems(m_kitap->sheetNames());
    // The first sheet is read at once; a workbook with no sheets leaves the lists holding only the
    // empty entry.
    if (CBTabloListe->count() > 0) {
        CBTabloListe->setCurrentIndex(0);
        sayfaAc(0);
    }
}

void TfrmCariALExcel::CBTabloListeChange(int index) {
    // Ignored during an import, without a workbook, and for the -1 that clearing the list reports.
    if (!m_aktariliyor && m_kitap && index >= 0)
        sayfaAc(index);
}

void TfrmCariALExcel::sayfaAc(int index) {
    // The old sheet is dropped before the read, so a failed read leaves no sheet and lists holding
    // only the empty entry.
    m_sayfa.reset();
    try {
        m_sayfa = m_kitap->readSheet(index);
    } catch (const platform::Error& e) {
        listeleriDoldur();
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        return;
    }
    durum(cariexcel::sayfaAcildi(m_sayfa->name));
    listeleriDoldur();
}

// Every mapping list: the empty entry, then the sheet's columns in their order (none without a sheet).
void TfrmCariALExcel::listeleriDoldur() {
    QList<QComboBox*> all = alanListeleri;
    all << ExlDevirBorcBakiye << ExlDevirAlacakBakiye;
    for (QComboBox* list : all) {
        list->clear();
        // The empty entry carries -1 and each column carries its index, which is what kolonu reads
        // back. Sheet columns "UNVAN" and "VKN" give the entries "", "UNVAN" (0) and "VKN" (1).
        list->addItem(QString(), -1);
        if (m_sayfa)
            for (int c = 0; c < m_sayfa->columns.size(); ++c)
                list->addItem(m_sayfa->columns[c], c);
    }
}

// ---- the import --------------------------------------------------------------------------------

void TfrmCariALExcel::kontrollerAcik(bool acik) {
    // Disabled for the whole import, because the row loop processes events and these controls
    // would otherwise start a second import, load a file or switch the sheet.
    for (QWidget* w : std::initializer_list<QWidget*>{BTNTumuAktar, btnDosyaYukle, CBTabloListe})
        w->setEnabled(acik);
}

void TfrmCariALExcel::BTNTumuAktarClick() {
    if (m_aktariliyor)
        return; // the row loop lets events through; a second start would interleave with it
    m_aktariliyor = true;
    kontrollerAcik(false);
    // aktar processes events, so the form can be destroyed before it returns. When self is null,
    // nothing on the form is touched again.
    QPointer<TfrmCariALExcel> self(this);
    try {
        aktar();
    } catch (const std::exception& e) {
        if (self)
            platform::dialogs::showMessage(platform::errorText(e), DialogType::Error);
    }
    if (!self)
        return;
    m_aktariliyor = false;
    kontrollerAcik(true);
}

void TfrmCariALExcel::aktar() {
    // Taken at the start and handed to kartBul unchanged for every row.
    const bool ve = rbSorguVe->isChecked();
    if (!m_sayfa) {
        platform::dialogs::showMessage(cariexcel::sayfaAcilamadi(), DialogType::Warning);
        return;
    }
    const int unvanKolonu = kolonu(ExlChUnvan);
    if (unvanKolonu < 0) {
        platform::dialogs::showMessage(cariexcel::unvanEslesmemis(), DialogType::Warning);
        return;
    }
    // A copy: closing the form or opening another file meanwhile leaves this import its rows.
    const platform::sheet::Sheet sayfa = *m_sayfa;
    if (fnk_AskDialog(cariexcel::baslatmaSorusu(sayfa.rows.size()), DialogType::Warning,
                      platform::dialogs::kEvetHayir) != platform::dialogs::mrYes)
        return;

    // The choices as they are at the start.
    struct Eslesme {
        int sutun;     // sheet column
        QString kolon; // card column
        QString alan;  // the field's caption
    };
    QList<Eslesme> kolonlar;
    const QList<cariexcel::Alan>& alanlar = cariexcel::alanlar();
    // alanListeleri is read at the same index as cariexcel::alanlar(), so both must hold the same
    // fields in the same order. Unmapped fields, and fields without a card column, are left out of
    // the write.
    for (int i = 0; i < alanlar.size(); ++i) {
        const int kolon = kolonu(alanListeleri[i]);
        if (kolon >= 0 && *alanlar[i].kolon != '\0')
            kolonlar.append(
                {kolon, QString::fromLatin1(alanlar[i].kolon), QString::fromUtf8(alanlar[i].baslik)});
    }
    // The code only joins the lookup when CBAyniKayitCariKodu is ticked; otherwise kartBul gets an
    // empty code.
    const int kodKolonu = CBAyniKayitCariKodu->isChecked() ? kolonu(ExlChKodu) : -1;
    const int borcKolonu = kolonu(ExlDevirBorcBakiye);
    const int alacakKolonu = kolonu(ExlDevirAlacakBakiye);
    const bool satirOnayi = CbAktarOnay->isChecked();
    const bool sor = CBVarsaSor->isChecked();
    const QDate devirTarihi =
        EdtDevirTarih->date().isValid() ? EdtDevirTarih->date() : platform::clock::today();

    // The widths are keyed by upper-case column name, which is why the check upper-cases e.kolon.
    const std::optional<QHash<QString, int>> genislikler = cariexcel::kartGenislikleri();
    if (!genislikler)
        return; // the error dialog has been shown
    // A text the card cannot take whole: the row is left out with its line, the import goes on.
    const auto kusuru = [&](const QList<Cell>& row, int sayfaSatiri) -> QString {
        // The first mapped field that fails ends the check, so each skipped row logs a single
        // reason.
        for (const Eslesme& e : kolonlar) {
            const QString neden = cariexcel::metinKusuru(alanMetni(row.value(e.sutun)), e.alan,
                                                         genislikler->value(e.kolon.toUpper()));
            if (!neden.isEmpty())
                return cariexcel::satirAtlandi(sayfaSatiri, sayfa.columns.value(e.sutun), neden);
        }
        for (const int kolon : {borcKolonu, alacakKolonu}) {
            if (kolon < 0)
                continue;
            const QString neden = cariexcel::metinKusuru(hucreMetni(row.value(kolon)), QString(), 0);
            if (!neden.isEmpty())
                return cariexcel::satirAtlandi(sayfaSatiri, sayfa.columns.value(kolon), neden);
        }
        return {};
    };

    QPointer<TfrmCariALExcel> self(this);
    int acilan = 0;
    int guncellenen = 0;
    // Incremented before each row, so rows[0] is logged as sheet row 2 and rows[k] as row k + 2.
    int sayfaSatiri = 1; // the header
    for (const QList<Cell>& row : sayfa.rows) {
        ++sayfaSatiri;
        // Keeps the window responsive during a long import, and also lets the form close, hence
        // the check that follows.
        QApplication::processEvents();
        if (!self)
            return;
        // The questions and the log name the row as the sheet has it; the card gets it cleaned.
        const QString baslik = hucreMetni(row.value(unvanKolonu));
        // A row whose title is blank is skipped silently and counted nowhere.
        if (baslik.trimmed().isEmpty())
            continue;
        if (const QString kusur = kusuru(row, sayfaSatiri); !kusur.isEmpty()) {
            durum(kusur);
            continue;
        }
        const QString unvan = alanMetni(row.value(unvanKolonu));
        // With per-row confirmation on, "No" skips only this row.
        if (satirOnayi && fnk_AskDialog(cariexcel::satirOnaySorusu(baslik), DialogType::Confirmation,
                                        platform::dialogs::kEvetHayir) != platform::dialogs::mrYes)
            continue;
        const QString kod = kodKolonu >= 0 ? alanMetni(row.value(kodKolonu)) : QString();
        // nullopt means the lookup failed and the import stops. A value above 0 is an existing
        // card that will be updated; 0 or below opens a new card.
        const std::optional<int> bulunan = cariexcel::kartBul(unvan, kod, ve);
        if (!bulunan)
            return; // the lookup's failure has been shown
        // Asked only when CBVarsaSor is ticked. Cancel stops the whole import with the earlier
        // rows already written, and "No" skips this row.
        if (*bulunan > 0 && sor) {
            const int cevap = fnk_AskDialog(cariexcel::guncellemeSorusu(baslik), DialogType::Confirmation,
                                            platform::dialogs::kEvetHayirIptal);
            if (cevap == platform::dialogs::mrCancel) {
                durum(cariexcel::iptalEdildi());
                return;
            }
            if (cevap != platform::dialogs::mrYes)
                continue;
        }

        cariexcel::Satir satir;
        satir.devirTarihi = devirTarihi;
        for (const Eslesme& e : kolonlar)
            satir.kolonlar.append({e.kolon, alanMetni(row.value(e.sutun))});
        // An unmapped balance gives no amount. An unreadable one is logged and also gives no
        // amount, but the row is still written.
        const auto tutar = [&](int kolon, const QString& aciklama) -> std::optional<double> {
            if (kolon < 0)
                return std::nullopt;
            const cariexcel::Tutar t = cariexcel::hucreTutari(row.value(kolon));
            if (!t.deger)
                durum(cariexcel::tutarAtlandi(baslik, aciklama, t.hata));
            return t.deger;
        };
        satir.borc = tutar(borcKolonu, cariexcel::kDevirBorc);
        satir.alacak = tutar(alacakKolonu, cariexcel::kDevirAlacak);

        const cariexcel::Yazma yazma = cariexcel::satirYaz(*bulunan, satir);
        // A failed write ends the import; its message is shown only when it is not empty.
        if (!yazma.sonuc) {
            if (!yazma.sonuc.mesaj.isEmpty())
                platform::dialogs::showMessage(yazma.sonuc.mesaj, DialogType::Error);
            return; // the rows before stay written
        }
        if (*bulunan > 0) {
            ++guncellenen;
        } else {
            ++acilan;
            durum(cariexcel::kartAcildi(baslik));
        }
    }
    // Reached only when every row has been walked; each early return above leaves out the summary.
    durum(cariexcel::tamamlandi(acilan, guncellenen));
}
