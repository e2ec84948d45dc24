#pragma once
// The template editor opened by " TASARLA ": the template's XML in a text editor, the first page of
// the report it gives drawn beside it while typing (or the message of what is wrong), and KAYDET,
// which writes the text back to the template file.

#include "platform/report/PageModel.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace shell {

class TfrmRaporTasarim : public QDialog {
    Q_OBJECT
public:
    // `prepare` lays out a template text with the report's datasets and variables (throws ReportError).
    using Preparer = std::function<platform::report::PreparedReport(const QByteArray& xml)>;
    TfrmRaporTasarim(const QString& fileName, Preparer prepare, QWidget* parent = nullptr);

    // Live preview (the timer's slot; public so that tests drive it).
    void tmrOnizlemeTimer();
    // Writes the text back; false when it could not (the message has been shown).
    bool btnKaydet();
    bool saved() const { return m_saved; }
    QString previewError() const;
    int previewPages() const { return m_pages; }

    QPlainTextEdit* memXml = nullptr;
    QLabel* imgOnizleme = nullptr;
    QLabel* lblHata = nullptr;
    QPushButton* btnKaydetButton = nullptr;
    QPushButton* btnKapat = nullptr;
    QTimer* tmrOnizleme = nullptr; // 400 ms after the last key

private:
    QString m_fileName;
    Preparer m_prepare;
    bool m_saved = false;
    int m_pages = 0;
};

} // namespace shell
