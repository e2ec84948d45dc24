#pragma once
// A report template: our own XML under the ".fr3" names the screens load. The file:
//
//   <report title="...">
//     <page width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
//     <variable name="TarihFiltreOK" value="''"/>            (defaults; the screens set their own)
//     <reportTitle height="20"> objects </reportTitle>        printed once, on the first page
//     <pageHeader height="..">, <columnHeader height="..">   on every page (column header under it)
//     <masterData name="M" dataset="ds" height="6" columns="1" printIfEmpty="0" newPage="0" stretch="0">
//       <group condition="[ds.&quot;GRUP&quot;]" newPage="0">
//         <header height="7"> objects </header> <footer height="7"> objects </footer>
//       </group>                                               (outer group first)
//       <band> objects of one row </band>
//       <detailData name="D" dataset="ds2" link="CARIID=CARIID" height="5"> <band/> <footer/> </detailData>
//       <footer height="8"> objects after the last row </footer>
//       <footer height="8" per="[ds.&quot;PARABIRIMID&quot;]"> the same once per value met, in the
//         order met, totalling that value's rows and reading its last row (a total per currency) </footer>
//     </masterData>
//     <summary height="..">, <pageFooter height="..">
//   </report>
//
// Objects: <text name left top width height size bold italic align="left|center|right" valign
// format="#,##0.00" dateFormat="dd.mm.yyyy" frame stretch wrap color fill>[expr] and text</text>,
// <picture name file left top width height/>, <line left top width height/> (to the opposite corner),
// <rect left top width height fill/>. Positions are millimetres within the band.

#include "platform/report/PageModel.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace platform::report {

struct ReportObject {
    ItemKind kind = ItemKind::Text;
    QString name;
    QRectF rect;
    QString text; // text objects: literal text with [expression] parts
    FontStyle font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QString format;     // number mask (formatFloat)
    QString dateFormat; // date mask (FormatDateTime's letters); empty: the process's short date
    bool frame = false;
    bool stretch = false; // grows downwards to fit its text, and its band with it
    bool wrap = false;
    QColor color = Qt::black;
    QColor fill;
    double lineWidth = 0.2;
    QString file;   // picture: a path; relative to the template's folder
    QImage picture; // picture: set by name from the host (rprLogoResmi) or loaded from `file`
};

struct Band {
    double height = 0.0;
    bool stretch = false;
    bool newPage = false;
    QList<ReportObject> objects;
    bool present = false; // the template has this band
};

struct Group {
    QString condition; // an expression; a change of its value starts a new group
    bool newPage = false;
    Band header;
    Band footer;
};

struct DataBand {
    QString name;
    QString dataset;
    QString linkField;   // detail: its field ...
    QString masterField; // ... equal to this field of the master's current row
    int columns = 1;
    bool printIfEmpty = false;
    QList<Group> groups;
    Band row;
    Band footer;
    QString footerPer; // an expression: the footer is printed once per value of it
    std::vector<std::shared_ptr<DataBand>> details;
};

struct PageSetup {
    double width = 210.0; // A4, portrait, 10 mm margins: the designer's defaults
    double height = 297.0;
    double left = 10, top = 10, right = 10, bottom = 10;
};

struct ReportTemplate {
    QString title;
    PageSetup page;
    QList<std::pair<QString, QString>> variables; // name, expression
    Band reportTitle, pageHeader, columnHeader, summary, pageFooter;
    std::vector<std::shared_ptr<DataBand>> masters;
    QString fileName; // where it was loaded from

    // Throws ReportError with the file name for an unreadable file or malformed XML, or for elements
    // nested more than 256 deep.
    static ReportTemplate load(const QString& fileName);
    static ReportTemplate parse(const QByteArray& xml, const QString& fileName = QString());
    bool isEmpty() const;
    // Every object, for finding one by name (pictures set by the host).
    QList<ReportObject*> allObjects();
};

} // namespace platform::report
