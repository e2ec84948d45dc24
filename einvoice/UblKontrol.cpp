#include "einvoice/UblKontrol.h"

#include "platform/Error.h"

#include <QRegularExpression>

namespace ubl {

bool ettnGecerli(const QString& ettn) {
    static const QRegularExpression kUuid(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return kUuid.match(ettn).hasMatch();
}

void ublKontrol(const ttEFaturaUBLInfo& model) {
    if (!ettnGecerli(model.eftr_ETTN))
        throw platform::Error(model.eftr_ETTN + QStringLiteral(" -ETTN formatı uygun değil!"));
    if (model.eftr_KalemList.isEmpty())
        throw platform::Error(QStringLiteral(
            "Faturada Kalem Bulunamadı. \rKalemi olmayan fatura e-Fatura olarak oluşturulamaz."));
    if (model.eftr_InvoiceTypeCode == QLatin1String("IADE") && model.eftr_IadeFaturaListArr.isEmpty())
        throw platform::Error(QStringLiteral("İade Edilen Fatura Bilgisi Bulunamadı. \rİade faturası, iade "
                                             "edilen faturanın numarası ve tarihi olmadan oluşturulamaz."));
}

} // namespace ubl
