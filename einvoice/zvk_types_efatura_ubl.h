#pragma once
// The e-invoice records of the UBL writer: the argument of a build and the in-memory invoice model
// that the gathering fills from the database and the writer turns into UBL-TR 2.1 XML. Plain
// values, fields in declaration order. Records marked "never filled" are kept so the model has the
// shape the XML allows; nothing in this program fills them yet.

#include <QList>
#include <QString>
#include <QStringList>

// The argument of a build.
struct ttEftrGonderInfo {
    int vFaturaID = 0;          // FATURAID of the invoice header
    QString vFaturaNo;          // not read by the writer
    QString vUUID;              // not read by the writer
    bool vOnizleme = false;     // true: preview build, false: send build
    bool vSafXMLGoster = false; // preview of the raw XML: no stylesheet instruction
    QString vXLST_temp;         // not read (the stylesheet paths are fixed)
    QString vXLST_default;      // not read
    QString vSaveXMLFile1;      // not read
};

// A party.
struct ttCariInfo {
    QString ck_Unvan;
    int ck_KartTurId = 0;
    QString ck_AdiSoyadi;
    QString ck_Adres;
    QString ck_Sehir;
    QString ck_Ilce;
    QString ck_VergiNo; // 10 digits VKN or 11 digits TCKN
    QString ck_VergiD;
    QString ck_MersisNo;
    QString ck_TicSicilNo;
    QString ck_Tel;
    QString ck_EMail;
    QString ck_UlkeId;
    QString ck_UlkeAdi;
};

struct ttDovizInfo {
    QString SourceCurrencyCode;
    QString TargetCurrencyCode; // always "TRY"
    double CalculationRate = 0.0;
};

// One waybill reference.
struct ttIrsaliyeList {
    QString irsaliye_no;
    QString irsaliye_tarih; // yyyy-mm-dd
};

// One tax subtotal.
struct ttEFtrVergiInfo {
    QString ev_XML_Namespace; // the element without prefix: "TaxTotal" or "WithholdingTaxTotal"
    double ev_Total = 0.0;    // not filled
    double ev_TaxableAmount = 0.0;
    double ev_TaxAmount = 0.0;
    int ev_Percent = 0;
    QString ev_Name;
    QString ev_TaxTypeCode;
    QString ev_TaxExemptionReasonCode;
    QString ev_TaxExemptionReason;
};

struct ttIskontoInfo {
    double isk_MultiplierFactorNumeric = 0.0;
    double isk_Amount = 0.0;
    double isk_BaseAmount = 0.0;
};

// Never filled or written.
struct ttDeliveryInfo {
    QString di_RequiredCustomsID;
    QString di_Delivery_StreetName;
    QString di_Delivery_BuildingName;
    QString di_Delivery_BuildingNumber;
    QString di_Delivery_CitySubdivisionName;
    QString di_Delivery_CityName;
    QString di_Delivery_PostalZone;
    QString di_Delivery_CountryName;
    QString di_Delivery_CountryIdentificationCode;
    QString di_DeliveryTerms_ID;
    QString di_Shipment_ID;
    QString di_Shipment_RequiredCustomsID;
    QString di_ShipmentState_TransportModeCode;
    QString di_TransportHandlingUnit_ActualPackageId;
    double di_TransportHandlingUnit_ActualPackageQuantity = 0.0;
    QString di_TransportHandlingUnit_PackagingTypeCode;
};

// Never filled or written.
struct ttEFtrPaymentMeans {
    QString PaymentMeansCode;
    QString PaymentChannelCode;
    QString PayeeFinancialAccount_ID;
    QString PayeeFinancialAccount_CurrencyCode;
};

// The invoice a return invoice returns (its billing reference); never filled by the gathering.
struct ttIadeFaturaList {
    QString ftr_id;
    QString ftr_IssueDate; // yyyy-mm-dd
    QString ftr_DocumentTypeCode;
    QString ftr_DocumentType;
};

using arrIrsaliyeList = QList<ttIrsaliyeList>;
using arrEFtrVergiList = QList<ttEFtrVergiInfo>;
using arrPaymentMeans = QList<ttEFtrPaymentMeans>;
using arrIadeFaturaList = QList<ttIadeFaturaList>;

// One invoice line.
struct ttEFtrKalemInfo {
    QString eftr_stokKodu;
    QString eftr_barkod;
    QString eftr_StokAdi;
    QString eftr_BirimKodu;
    double eftr_Miktar = 0.0;
    double eftr_BFiyat = 0.0;
    double eftr_TopFiyat = 0.0;
    arrEFtrVergiList eftr_KalemVergiArr;
    arrEFtrVergiList eftr_DigerKalemVergiArr; // never filled
    arrEFtrVergiList eftr_KalemTevkifatArr;
    ttIskontoInfo eftr_iskontolar;
    ttDeliveryInfo eftr_DeliveryInfo; // never filled
};

using arrEFtrKalemInfo = QList<ttEFtrKalemInfo>;

struct ttEftrAltToplam {
    double at_LineExtensionAmount = 0.0;
    double at_TaxExclusiveAmount = 0.0;
    double at_TaxInclusiveAmount = 0.0;
    double at_AllowanceTotalAmount = 0.0;
    double at_PayableAmount = 0.0;
};

// The invoice model: one per build, reset at its start.
struct ttEFaturaUBLInfo {
    int eftr_id = 0; // not filled
    QString eftr_ProfileID;
    QString eftr_InvoiceTypeCode;
    QString eftr_tarih; // yyyy-mm-dd
    QString eftr_saat;  // hh:mm:ss
    QString eftr_faturano;
    QString eftr_ETTN;
    QString eftr_PBK; // document currency
    int eftr_LineCountNumeric = 0;
    bool eftr_IrsaliyeYerineGecer = false;
    QString eftr_TutarYaziIle;
    QStringList eftr_Notlar;
    arrIrsaliyeList eftr_irsaliyeListArr;
    QString eftr_XLST_FileName;
    ttCariInfo eftr_gonderenInfo; // supplier
    ttCariInfo eftr_aliciInfo;    // customer
    ttDovizInfo eftr_dovizInfo;
    arrIadeFaturaList eftr_IadeFaturaListArr; // never filled by the gathering
    arrEFtrVergiList eftr_VergiListArr;
    arrEFtrVergiList eftr_DigerVergiListArr; // never filled
    arrEFtrVergiList eftr_TevkifatListArr;
    arrPaymentMeans eftr_PaymentMeansArr; // never filled
    arrEFtrKalemInfo eftr_KalemList;
    ttEftrAltToplam eftr_AltToplam;
    double eftr_ToplamIskonto = 0.0;
    QString eftr_PaymentDueDate; // never filled
};
