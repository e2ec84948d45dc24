#pragma once
// Where the e-invoice screens open a file for the user to look at: the browser window
// (FrmExplorer.fnk_GoToURL with the "file://" address). An XML file that names a design in its
// xml-stylesheet instruction is turned into HTML by libxslt first, written beside it, and that
// page is shown; one that names none is shown as the engine shows XML. HTML the integrator sent
// is outside content: it is shown without access to other local files.

#include <QByteArray>
#include <QString>

namespace htmlpreview {

enum class Icerik { Program, Entegrator };

// Shows the "file://" address; a file that cannot be shown gives its reason in a message. Over a
// modal dialog (the send dialog) the window is modal itself, or it could take no input until that
// dialog closes; elsewhere it stays a window of its own.
void ac(const QString& url, Icerik icerik = Icerik::Program);
// The file shown last in the browser window ("" until one was shown, or when the window is gone).
QString gosterilenDosya();
// The page the window loads for a file: the file itself, or the HTML made from an XML file with a
// design ("<name>.onizleme.html" beside it). Throws platform::Error when it cannot be made.
QString sayfaDosyasi(const QString& path);
// The href of the document's xml-stylesheet instruction ("" when it has none).
QString stilYolu(const QByteArray& xml);

} // namespace htmlpreview
