#pragma once
// The UI language files: the lookup of one caption by section and key, the translator of a form's
// captions and a small editor of the file in use. A lookup that finds no text writes the built-in
// (Turkish) caption into the file, so running the program fills the file ready to be translated.
//
// File format: INI, UTF-8 with a byte-order mark, sections and keys lower-case, every value between
// double quotes with an inner quote doubled. The file named by AktifDizin.dir_langfileName is the
// one in use; it is opened on the first lookup and re-pointed only by dilDosyasiDegistir.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace platform::ini {
class IniFile;
}

class TfrmLisan : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLisan(QWidget* parent = nullptr);
    ~TfrmLisan() override;

    // The text of section lower(formName), key lower(DilKodu). A missing key or an empty value
    // writes xdefault (quoted) into the file, saves it and gives xdefault. One level of enclosing
    // quotes is removed, inner doubled quotes undoubled. Throws platform::Error when the file
    // cannot be written.
    QString fnk_Dil_Ini_Ayar(const QString& formName, const QString& DilKodu, const QString& xdefault);

    // Translates the captions of every component of the form whose dynamic property "tag" is
    // greater than 0, the current caption being the default. Any failure ends the walk silently.
    void fnk_Dil_Form_Save(QWidget* form);

    // Makes dir_langfileDir + fileName the file in use; an open file is re-pointed and reloaded.
    void dilDosyasiDegistir(const QString& fileName);
    bool dosyaAcikMi() const { return m_ini != nullptr; }

    // The file names of the language choice, in its order: "lang-tr.lng", "lang-en.lng", "lang-az.lng".
    static QString lisanDosyasi(int itemIndex); // "" out of range
    // Their captions: "Türkçe", "English", "Azerbaycan Türkçesi".
    static const QStringList& lisanAdlari();

    // The quoting of the file's values, kept in one place.
    static QString tirnakla(const QString& value);
    static QString tirnakKaldir(const QString& raw);

    // ---- the editor "Lisan Dosyası Düzenle" ------------------------------------------------------
    // Shows the editor maximised and modal (through platform/dialogs).
    void fnkEditorAc();
    // Switches to the combo's file and fills the table (Selection, Key, Value).
    void btnLisanYukleClick();
    // 100 ms after the first showing: the stored language choice, then a load.
    void tmrShowTimer();
    // Writes the Value of the table row back to the file (quoted) and saves it.
    void satirKaydet(int row);

    QComboBox* cbLisan = nullptr;
    QPushButton* btnLisanYukle = nullptr;
    QPushButton* btnKapat = nullptr;
    QTableView* grdLisan = nullptr;
    QStandardItemModel* memLisan = nullptr;
    QTimer* tmrShow = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::ini::IniFile& dosya();
    void fillTable();

    std::unique_ptr<platform::ini::IniFile> m_ini;
    bool m_shownOnce = false;
    bool m_filling = false;
};

inline TfrmLisan* frmLisan = nullptr;
