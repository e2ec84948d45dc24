#pragma once
// The account fixture with what the cash/bank tests add: a payment row through a cash/bank account
// (its payment date may be null), and a statement text opened through the query service.

#include "accounts/KasaBakiye.h"
#include "tests/accounts/AccountsFixture.h"

#include <QMap>

#include <optional>

namespace accountstest {

class KasaFixture : public AccountsFixture {
protected:
    // A row carrying the account's KASABANKAID. In is ALACAK, out is BORC; payment code 1 (cash)
    // unless stated; no payment date when `odemeTarihi` is empty.
    struct KasaHareket {
        int kasaBankaId = 0;
        double giren = 0.0;
        double cikan = 0.0;
        QString paraBirimi = QStringLiteral("TRY");
        std::optional<QDateTime> odemeTarihi;
        int odemeKodu = 1;
        int hareketTuru = 0;
        bool silindi = false;
        Params extra = Params(); // further columns
    };
    int addKasaHareket(const KasaHareket& k) const {
        Hareket h;
        h.extra = k.extra;
        h.alacak = k.giren;
        h.borc = k.cikan;
        h.paraBirimi = k.paraBirimi;
        h.odemeKodu = k.odemeKodu;
        h.hareketTuru = k.hareketTuru;
        h.kasaBankaId = k.kasaBankaId;
        h.silindi = k.silindi;
        if (k.odemeTarihi)
            h.extra.set(QStringLiteral("ODEMETARIHI"), *k.odemeTarihi);
        return addHareket(h);
    }

    // The list balance of one account in one currency, as the lists read it.
    double listeBakiyesi(int kasaBankaID, int turu, const QString& pb) const {
        kasabakiye::KasaBankaListeSecim secim;
        secim.kasaBankaTuru = turu;
        secim.kasaBankaID = kasaBankaID;
        const kasabakiye::KasaBankaSorgu s = kasabakiye::kasaBankaListeSQL(secim);
        const RecordSet r = sql(s.sql, s.params);
        for (int i = 0; i < r.rows.size(); ++i)
            if (r.value(i, QStringLiteral("TT_PARABIRIMID")).toString() == pb)
                return r.value(i, QStringLiteral("TT_KALANTUTAR")).toDouble();
        return 0.0;
    }

    // Opens the text (neutral dialect, with its parameters) through the query service.
    std::unique_ptr<Query> open(const QString& text, const Params& params = {}) const {
        auto q = std::make_unique<Query>();
        q->setConnection(FonkDB->mainConnection());
        q->setSql(text);
        for (const auto& [name, value] : params.items())
            q->parameters().set(name, value);
        if (!FonkDB->fnk_tblOPEN(q.get()))
            ADD_FAILURE() << "statement did not open: " << text.toStdString();
        return q;
    }

    // "id|currency|in|out|left" of every row of a list balance dataset, sorted; in and out only
    // when the dataset has them.
    static QStringList listeSatirlari(Query& q) {
        QStringList out;
        if (!q.isOpen())
            return out;
        const bool girenCikan = q.hasField(QStringLiteral("TT_ALACAKGIREN"));
        for (q.first(); !q.eof(); q.next()) {
            QStringList parts{q.value(QStringLiteral("KASABANKAID")).toString(),
                              q.value(QStringLiteral("TT_PARABIRIMID")).toString()};
            if (girenCikan) {
                parts << QString::number(q.value(QStringLiteral("TT_ALACAKGIREN")).toDouble())
                      << QString::number(q.value(QStringLiteral("TT_BORCCIKAN")).toDouble());
            }
            parts << QString::number(q.value(QStringLiteral("TT_KALANTUTAR")).toDouble());
            out << parts.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }
};

} // namespace accountstest
