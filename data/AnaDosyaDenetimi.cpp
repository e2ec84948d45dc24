#include "data/AnaDosyaDenetimi.h"

#include "data/VeriDosyaDurumu.h"
#include "data/frmData.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FileCheck.h"
#include "platform/dialogs/Dialogs.h"

#include <QLoggingCategory>
#include <QThread>

#include <atomic>
#include <memory>
#include <utility>

namespace anadosya {
namespace {
Q_LOGGING_CATEGORY(lcDenetim, "pendra.data.check")

using platform::db::Connection;
using platform::db::DbError;
using platform::db::IntegrityResult;

// The state of one data module's main file, kept as its child.
class Denetim : public QObject {
public:
    explicit Denetim(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("anaDosyaDenetimi")); }
    ~Denetim() override { durdur(); }

    void durdur() {
        if (kontrol == nullptr)
            return;
        QThread* thread = kontrol;
        kontrol = nullptr;
        dur = true;
        thread->wait();
        delete thread;
    }

    QString dosya;         // the Jet file recorded as open
    bool bekliyor = false; // only glanced at: the whole read is due
    QString hasar;         // the damage found while in use
    QThread* kontrol = nullptr;
    std::atomic<bool> dur{false};
};

Denetim* denetimi(const TfrmData& data) {
    return data.findChild<Denetim*>(QStringLiteral("anaDosyaDenetimi"), Qt::FindDirectChildrenOnly);
}

Denetim& denetim(TfrmData& data) {
    Denetim* d = denetimi(data);
    return d != nullptr ? *d : *new Denetim(&data);
}

} // namespace

void baglandi(TfrmData& data) {
    Denetim& d = denetim(data);
    d.bekliyor = false;
    Connection& conn = *data.Bagla_AdoMainConnect;
    if (conn.engineKind() != platform::db::EngineKind::Jet)
        return; // a server keeps its own files
    // A file damaged in the middle opens like a sound one and would take new rows on top of the
    // damage.
    const QString file = TfrmData::mainDataFilePath();
    try {
        if (veridurum::tamKontrolGerekli(file)) {
            conn.checkIntegrity();
        } else {
            platform::db::checkHeader(conn);
            d.bekliyor = true;
        }
    } catch (const DbError&) {
        d.bekliyor = false;
        conn.close();
        throw;
    }
    yenidenBaglandi(data);
    // Before the first write: a kill from here on leaves the record that asks for the whole read.
    QString hata;
    if (!veridurum::acikKaydet(file, &hata))
        qCWarning(lcDenetim).noquote() << "Veri dosyası durum kaydı yazılamadı:" << hata;
    d.dosya = file;
}

void yenidenBaglandi(TfrmData& data) {
    if (const Denetim* d = denetimi(data); d != nullptr && !d->hasar.isEmpty())
        platform::db::refuseWrites(*data.Bagla_AdoMainConnect, d->hasar);
}

void arkaPlanKontrolBaslat(TfrmData& data) {
    Denetim& d = denetim(data);
    if (!d.bekliyor || d.kontrol != nullptr || !data.Bagla_AdoMainConnect->isOpen())
        return;
    d.bekliyor = false;
    struct Sonuc {
        IntegrityResult sonuc = IntegrityResult::Unchecked;
        QString mesaj;
    };
    auto sonuc = std::make_shared<Sonuc>();
    const QString connString = data.Bagla_AdoMainConnect->connectionString();
    d.dur = false;
    QThread* thread = QThread::create([connString, sonuc, stop = &d.dur] {
        sonuc->sonuc = platform::db::checkIntegrityOf(connString, stop, &sonuc->mesaj);
    });
    d.kontrol = thread;
    QObject::connect(thread, &QThread::finished, &d, [&data, &d, thread, sonuc] {
        if (d.kontrol != thread)
            return; // cut short and freed by kapat()
        d.kontrol = nullptr;
        thread->deleteLater();
        if (sonuc->sonuc == IntegrityResult::Damaged) {
            d.hasar = sonuc->mesaj;
            yenidenBaglandi(data);
            qCCritical(lcDenetim).noquote() << "Ana veri dosyası bozuk; yazma durduruldu:" << sonuc->mesaj;
            platform::dialogs::showMessage(sonuc->mesaj, platform::dialogs::DialogType::Error);
        } else if (sonuc->sonuc == IntegrityResult::Unchecked) {
            qCWarning(lcDenetim).noquote() << "Veri dosyası denetimi tamamlanamadı:" << sonuc->mesaj;
        }
    });
    thread->start(QThread::LowPriority);
}

bool arkaPlanKontrolBekliyor(const TfrmData& data) {
    const Denetim* d = denetimi(data);
    return d != nullptr && d->bekliyor;
}

bool arkaPlanKontrolSuruyor(const TfrmData& data) {
    const Denetim* d = denetimi(data);
    return d != nullptr && d->kontrol != nullptr;
}

bool hasarBulundu(const TfrmData& data) {
    const Denetim* d = denetimi(data);
    return d != nullptr && !d->hasar.isEmpty();
}

void kapat(TfrmData& data) {
    Denetim* d = denetimi(data);
    if (d == nullptr)
        return;
    d->durdur();
    d->bekliyor = false;
    if (d->dosya.isEmpty())
        return;
    const QString file = std::exchange(d->dosya, QString());
    // A damaged file keeps the record of an open one: the next start reads it whole and refuses it.
    if (!d->hasar.isEmpty())
        return;
    data.Bagla_AdoMainConnect->close();
    QString hata;
    if (!veridurum::kapanisKaydet(file, &hata))
        qCWarning(lcDenetim).noquote() << "Veri dosyası kapanış kaydı yazılamadı:" << hata;
}

} // namespace anadosya
