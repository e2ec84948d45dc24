#pragma once
// The one way this program turns an e-invoice file into HTML through a design (an XSLT 1.0
// stylesheet, libxslt). The designs are edited by users, so a transform may read local files (a
// design imports the one beside it) but never writes a file, never creates a folder and never
// reaches the network; the documents are parsed without network access either.

#include <QByteArray>
#include <QString>

namespace xslttransform {

// The output of the stylesheet applied to the XML file, serialised as its xsl:output says.
// A file that cannot be read, a stylesheet or document that does not parse, and a transform that
// stops (a forbidden write or network read among them) throw platform::Error with the reason.
// A transform reads only files inside the design's folder and the XML file itself (document(),
// xsl:import, xsl:include, external entities, every link resolved); naming any other file stops
// it. Messages name files, never quote their lines.
QByteArray donustur(const QString& xmlDosyasi, const QString& xsltDosyasi);

// Parses and compiles a design given as text, as a transform would, its imports resolved against
// the file `yol` (which need not exist) and read only inside that file's folder. Throws
// platform::Error with the reason.
void derle(const QByteArray& xslt, const QString& yol);

} // namespace xslttransform
