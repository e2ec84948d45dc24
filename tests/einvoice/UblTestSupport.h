#pragma once
// Reading a written UBL file in the e-invoice tests: the document parsed with its namespaces, and
// elements found by their prefixed names along a path of children ("cac:LegalMonetaryTotal/
// cbc:PayableAmount"); the prefixes are the ones the writer declares, checked once by namespace in
// the writer's tests. Also a complete invoice model for the tests that need no database.

#include "einvoice/UblWriter.h"
#include "einvoice/zvk_types_efatura_ubl.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace ubltest {

inline const QString kEttn = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");

class Xml {
public:
    explicit Xml(const QByteArray& bytes) {
        QString message;
        int line = 0;
        if (!m_doc.setContent(bytes, true, &message, &line))
            m_error = message + QStringLiteral(" at line ") + QString::number(line);
    }
    static Xml file(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "cannot read " << path.toStdString();
        return Xml(f.readAll());
    }

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QDomDocument doc() const { return m_doc; }
    QDomElement root() const { return m_doc.documentElement(); }

    // The elements along the path of prefixed child names below `from` (the root by default).
    QList<QDomElement> all(const QString& path, QDomElement from = {}) const {
        QList<QDomElement> level{from.isNull() ? root() : from};
        for (const QString& step : path.split(QLatin1Char('/'))) {
            QList<QDomElement> next;
            for (const QDomElement& e : level)
                for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                    if (c.tagName() == step || c.nodeName() == step)
                        next.append(c);
            level = next;
        }
        return level;
    }
    QDomElement one(const QString& path, QDomElement from = {}) const {
        const QList<QDomElement> found = all(path, from);
        return found.isEmpty() ? QDomElement() : found.first();
    }
    QString text(const QString& path, QDomElement from = {}) const { return one(path, from).text(); }
    QStringList texts(const QString& path, QDomElement from = {}) const {
        QStringList out;
        for (const QDomElement& e : all(path, from))
            out << e.text();
        return out;
    }
    int count(const QString& path, QDomElement from = {}) const { return all(path, from).size(); }

    // The prefixed names of the element's children, in order (the root's by default).
    QStringList children(QDomElement of = {}) const {
        QStringList names;
        const QDomElement e = of.isNull() ? root() : of;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            names << c.nodeName();
        return names;
    }

private:
    QDomDocument m_doc;
    QString m_error;
};

// A sales invoice of two lines in TRY, from a VKN supplier to a VKN customer: the model as the
// gathering leaves it, every part the writer writes present once.
inline ttEFaturaUBLInfo ornekModel() {
    ttEFaturaUBLInfo m;
    m.eftr_ProfileID = QStringLiteral("TEMELFATURA");
    m.eftr_InvoiceTypeCode = QStringLiteral("SATIS");
    m.eftr_tarih = QStringLiteral("2024-03-15");
    m.eftr_saat = QStringLiteral("14:30:05");
    m.eftr_faturano = QStringLiteral("SF000123");
    m.eftr_ETTN = kEttn;
    m.eftr_PBK = QStringLiteral("TRY");
    m.eftr_LineCountNumeric = 2;
    m.eftr_TutarYaziIle = QStringLiteral("YALNIZ İKİYÜZKIRK -TL");
    m.eftr_dovizInfo = {QStringLiteral("TRY"), QStringLiteral("TRY"), 1.0};

    ttCariInfo& g = m.eftr_gonderenInfo;
    g.ck_Unvan = QStringLiteral("DENEME TİCARET LTD");
    g.ck_AdiSoyadi = QStringLiteral("DENEME TİCARET LTD");
    g.ck_Adres = QStringLiteral("Atatürk Cad. No 5");
    g.ck_Sehir = QStringLiteral("İSTANBUL");
    g.ck_Ilce = QStringLiteral("KADIKÖY");
    g.ck_VergiNo = QStringLiteral("1234567890");
    g.ck_VergiD = QStringLiteral("KADIKÖY");
    ttCariInfo& a = m.eftr_aliciInfo;
    a.ck_Unvan = QStringLiteral("ALICI GIDA A.Ş.");
    a.ck_Adres = QStringLiteral("İnönü Sok. 3");
    a.ck_Sehir = QStringLiteral("ANKARA");
    a.ck_Ilce = QStringLiteral("ÇANKAYA");
    a.ck_VergiNo = QStringLiteral("9876543210");
    a.ck_VergiD = QStringLiteral("ÇANKAYA");

    for (int i = 0; i < 2; ++i) {
        ttEFtrKalemInfo k;
        k.eftr_StokAdi = i == 0 ? QStringLiteral("Kalem A") : QStringLiteral("Kalem B");
        k.eftr_BirimKodu = QStringLiteral("C62");
        k.eftr_Miktar = 2;
        k.eftr_BFiyat = 50;
        k.eftr_TopFiyat = 100;
        ttEFtrVergiInfo v;
        v.ev_XML_Namespace = QStringLiteral("TaxTotal");
        v.ev_TaxableAmount = 100;
        v.ev_TaxAmount = 20;
        v.ev_Percent = 20;
        v.ev_Name = QStringLiteral("KDV");
        v.ev_TaxTypeCode = QStringLiteral("0015");
        k.eftr_KalemVergiArr = {v};
        m.eftr_KalemList.append(k);
    }
    ttEFtrVergiInfo toplam = m.eftr_KalemList.first().eftr_KalemVergiArr.first();
    toplam.ev_TaxableAmount = 200;
    toplam.ev_TaxAmount = 40;
    m.eftr_VergiListArr = {toplam};
    m.eftr_AltToplam = {200, 200, 240, 0, 240};
    return m;
}

} // namespace ubltest
