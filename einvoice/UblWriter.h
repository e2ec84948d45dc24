#pragma once
// The UBL-TR 2.1 invoice file of an invoice model: every element in the order of the UBL 2.1
// invoice schema, built in memory, so a refusal leaves nothing half-written. The model is filled
// by TfrmEFaturaUBLCreate (einvoice/EFaturaUBLCreate.h); this unit reads no database and no file.

#include "einvoice/zvk_types_efatura_ubl.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The number format of every amount, quantity and rate in the file: rounded to at most `ondalik`
// decimals (half away from zero), trailing zeros and a then bare point dropped, "." as the point,
// no grouping, "-" for negatives: (2, 1234.5) "1234.5", (2, 100) "100", (2, 0) "0".
QString fnk_UBLSayiFormat(int ondalik, double deger);

namespace ubl {

// The namespaces of the root element.
inline constexpr const char* kInvoiceNs = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
inline constexpr const char* kCacNs =
    "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
inline constexpr const char* kCbcNs = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";
inline constexpr const char* kExtNs =
    "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";
// The namespace of the empty placeholder inside the extension; ours, it names nothing.
inline constexpr const char* kN4Ns = "urn:sorvanta:pendra4:ubl-extension";

// How the company's stylesheet goes with the file.
struct Tasarim {
    // Preview: the stylesheet's full path for the "xml-stylesheet" processing instruction; empty:
    // no instruction.
    QString islemeYolu;
    // Send: the stylesheet file's bytes, embedded as an additional document; none: not embedded.
    std::optional<QByteArray> ekliDosya;
};

// The data of the "xml-stylesheet" processing instruction that names the stylesheet at `yol`:
// type="text/xsl" href="..." with the path's "&", '"' and "?>" written so the instruction stays whole.
QString stilTalimati(const QString& yol);

// The file's bytes (UTF-8, indented). Runs the model checks first (einvoice/UblKontrol.h), then
// refuses, with the text the user sees (platform::Error), a party whose tax number is neither 10
// nor 11 characters long (number + " -VKNTCKN formatı uygun değil!") and a TCKN party whose name has
// no blank after its first character (name + " -UNVAN formatı uygun değil!").
QByteArray ublYaz(const ttEFaturaUBLInfo& model, const Tasarim& tasarim);

} // namespace ubl
