/*
 * Wraps the e-invoice integrator's web service for the rest of the program: logging in, taxpayer
 * lookup, sending an invoice file directly or as a draft, signing a draft, status queries,
 * downloads, listing, read marks, the credit counter, and turning a status code into an action
 * group and a text. Every request gets its common header from baslik, which reads the global
 * EFtrSessionID, so a successful login through the two-argument fnkEDM_UserBagla must come first.
 * Every port is built from the global EFtrConnInfo, which tmrLoginEDMTimer fills from the active
 * company row before it logs in. Most calls catch std::exception and return a struct with an error
 * flag and text, while belgeListesi and fnkIsaretle let exceptions through to their caller.
 */
#include "einvoice/frmEDM_EFaturaFonk.h"

#include "data/Kimlik.h"
#include "data/common/KurulumAyar.h"
#include "data/frmData.h"
#include "einvoice/EFaturaEDMPort.h"
#include "einvoice/MukellefCombo.h"
#include "platform/Error.h"
#include "platform/clock/Clock.h"
#include "platform/db/Query.h"
#include "shell/KayitliSifre.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTimer>

#include <functional>

using platform::db::Query;

namespace {

const QString kGonderimHatasi = QStringLiteral("HATA oluştu. Gönderim Başarısız!");
const QString kGonderimBasarili = QStringLiteral("Gönderim BAŞARILI");

// A column of the active company row; "" without one.
QString sirketDegeri(const char* field) {
    // Each link can be missing: no data module, a closed company query, or one with no row. Any of
    // these gives "", so a send started without a company puts empty sender fields in the request
    // instead of crashing.
    const Query* s = frmData != nullptr ? frmData->AktifSirket : nullptr;
    if (s == nullptr || !s->isOpen() || s->isEmpty())
        return {};
    return s->value(QString::fromLatin1(field)).toString();
}

// True only when the company row is open, has a row, and its E_FATURA column reads true. Any
// missing piece counts as "does not use e-invoicing".
bool sirketEFaturaKullanir() {
    const Query* s = frmData != nullptr ? frmData->AktifSirket : nullptr;
    return s != nullptr && s->isOpen() && !s->isEmpty() && s->value(QStringLiteral("E_FATURA")).toBool();
}

// A fresh common header: "0" as the session of a login, else the kept session id.
edm::REQUEST_HEADERType baslik(const QString& reason, bool login = false) {
    // Each call makes a new GUID as CLIENT_TXN_ID and stamps the current time. A non-login header
    // carries whatever session the last successful login stored, so after a failed login the old
    // session is still sent.
    edm::REQUEST_HEADERType h;
    h.SESSION_ID = login ? QStringLiteral("0") : EFtrSessionID;
    h.CLIENT_TXN_ID = fnk_NewGuidString();
    h.ACTION_DATE = platform::clock::now();
    h.REASON = reason;
    h.APPLICATION_NAME = kurulum::value(kurulum::EFaturaUygulamaAdi);
    h.HOSTNAME = kurulum::value(kurulum::EFaturaIstemciAdi);
    h.CHANNEL_NAME = kurulum::value(kurulum::EFaturaKanalAdi);
    h.COMPRESSED = QStringLiteral("N");
    return h;
}

// Used as the header's REASON: login, listing and the counter send "PROD", and every other call
// sends "TEST".
const QString kProd = QStringLiteral("PROD");
const QString kTest = QStringLiteral("TEST");

// The default argument is read at each call, so connection details written into EFtrConnInfo by
// tmrLoginEDMTimer reach every later request. Each call builds a new port, and passes a null
// transport when the data module is missing.
std::unique_ptr<EFaturaEDMPort> port(const TEFtrConnInfo& adres = EFtrConnInfo) {
    return fnk_EFaturaEDMPortAl(adres, frmData != nullptr ? frmData->HTTPRIO1 : nullptr);
}

// The refusal of a send or draft reply without an invoice number, with what the integrator said
// (its return code, warnings and the returned invoice's descriptions).
QString numarasizYanit(bool taslak, const edm::SendInvoiceResponse& reply) {
    // For example, a reply with return code 0 and one warning "X" gives the draft or send
    // sentence, then "\rEntegratörün yanıtı: dönüş kodu 0; X". Blank warnings and blank
    // descriptions are dropped, and with nothing said the sentence stands alone.
    QString text = taslak ? QStringLiteral("E-Fatura entegratörünün yanıtında fatura numarası yok; taslak "
                                           "yüklenmiş sayılmadı.")
                          : QStringLiteral("E-Fatura entegratörünün yanıtında fatura numarası yok; fatura "
                                           "gönderilmiş sayılmadı.");
    QStringList said;
    if (reply.REQUEST_RETURN) {
        said << QStringLiteral("dönüş kodu %1").arg(reply.REQUEST_RETURN->RETURN_CODE);
        for (const QString& w : reply.REQUEST_RETURN->WARNINGS)
            if (!w.trimmed().isEmpty())
                said << w.trimmed();
    }
    // Only the first returned invoice's header is read, through its three description fields, each
    // when present and not blank.
    if (!reply.INVOICE.isEmpty() && reply.INVOICE.first().HEADER) {
        const edm::HEADER& h = *reply.INVOICE.first().HEADER;
        for (const auto& d : {h.STATUS_DESCRIPTION, h.RESPONSE_DESCRIPTION, h.GIB_STATUS_DESCRIPTION})
            if (d && !d->trimmed().isEmpty())
                said << d->trimmed();
    }
    if (!said.isEmpty())
        text += QStringLiteral("\rEntegratörün yanıtı: ") + said.join(QStringLiteral("; "));
    return text;
}

// "ID" and "UUID" of an invoice element, each only when its text is longer than `min`.
std::optional<QString> longerThan(const QString& text, int min) {
    // The comparison is strict. With min 3, "A001" is sent and "A01" becomes nullopt, so the
    // request leaves that key out. The status query uses 3 for the ID and 5 for the UUID, and
    // marking uses 5 for both.
    if (text.size() > min)
        return text;
    return std::nullopt;
}

// A send as its callers read it: the generic error until `adim` ends, the text of its failure when
// it throws. `adim` fills in what the integrator answered.
ttFaturaSend gonderimSonucu(const std::function<void(ttFaturaSend&)>& adim) {
    // The result starts as a failure and turns into a success only after adim returns. Fields adim
    // filled before throwing stay in r, but tt_Error is then true and the text is the exception's.
    // Only std::exception is caught; anything else propagates.
    ttFaturaSend r;
    r.tt_Error = true;
    r.tt_Aciklama = kGonderimHatasi;
    try {
        adim(r);
        r.tt_Error = false;
        r.tt_Aciklama = kGonderimBasarili;
    } catch (const std::exception& e) {
        r.tt_Error = true;
        r.tt_Aciklama = platform::errorText(e);
    }
    return r;
}

// A reply without a REQUEST_RETURN reads as code 0.
int donusKodu(const std::optional<edm::REQUEST_RETURNType>& donus) {
    return donus ? donus->RETURN_CODE : 0;
}

} // namespace

TfrmEDM_EFaturaFonk::TfrmEDM_EFaturaFonk(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmEDM_EFaturaFonk"));
    // The timer has a 1000 ms interval and is not started here. Its handler stops it first, so
    // each start gives at most one login.
    tmrLoginEDM = new QTimer(this);
    tmrLoginEDM->setObjectName(QStringLiteral("tmrLoginEDM"));
    tmrLoginEDM->setInterval(1000);
    connect(tmrLoginEDM, &QTimer::timeout, this, &TfrmEDM_EFaturaFonk::tmrLoginEDMTimer);
}

TfrmEDM_EFaturaFonk::~TfrmEDM_EFaturaFonk() {
    // The global is cleared only while it still points at this object, so a newer instance stored
    // there is left alone.
    if (frmEDM_EFaturaFonk == this)
        frmEDM_EFaturaFonk = nullptr;
}

// ---- session -------------------------------------------------------------------------------------

ttLoginInfo TfrmEDM_EFaturaFonk::fnkEDM_UserBagla(const QString& UserName, const QString& Sifre) {
    // Only this overload writes EFtrSessionID, and only on success. A failed login leaves the
    // previous session in place for later requests.
    const ttLoginInfo r = fnkEDM_UserBagla(EFtrConnInfo, UserName, Sifre);
    if (!r.lgn_Error)
        EFtrSessionID = r.lgn_userSession;
    return r;
}

ttLoginInfo TfrmEDM_EFaturaFonk::fnkEDM_UserBagla(const TEFtrConnInfo& adres, const QString& UserName,
                                                  const QString& Sifre) {
    ttLoginInfo r;
    r.lgn_userSession.clear();
    try {
        // The secret key is checked before any network call. An empty or whitespace-only key fails
        // with a message naming the setting, and nothing is sent.
        const QString key = kurulum::value(kurulum::EFaturaGizliAnahtar).trimmed();
        if (key.isEmpty())
            throw platform::Error(QStringLiteral("E-Fatura entegratörünün gizli anahtarı kurulum ayarlarında "
                                                 "tanımlı değil (%1).")
                                      .arg(QString::fromLatin1(kurulum::EFaturaGizliAnahtar)));
        edm::LoginRequest request;
        request.REQUEST_HEADER = baslik(kProd, true);
        request.USER_NAME = UserName;
        request.PASSWORD = Sifre;
        request.SECRET_KEY = key;
        const edm::LoginResponse reply = port(adres)->Login(request);
        // A reply without a session would make every later call fail with a stale or empty id.
        const QString session = reply.SESSION_ID.value_or(QString()).trimmed();
        if (session.isEmpty())
            throw platform::Error(QStringLiteral("E-Fatura entegratörü oturum numarası vermedi."));
        r.lgn_Error = false;
        r.lgn_userSession = session;
    } catch (const std::exception& e) {
        r.lgn_Error = true;
        r.lgn_ErrorMsg = platform::errorText(e);
    }
    return r;
}

ttLoginInfo TfrmEDM_EFaturaFonk::aktifSirketleBaglan() {
    // The stored password is decoded first. When that fails, the error result carries
    // kayitlisifre's message and no login is attempted.
    const std::optional<QString> sifre = kayitlisifre::unprotect(sirketDegeri("E_FATURA_SIFRE"));
    if (!sifre) {
        ttLoginInfo r;
        r.lgn_Error = true;
        r.lgn_ErrorMsg = kayitlisifre::eFaturaSifresiAcilamadi();
        return r;
    }
    return fnkEDM_UserBagla(sirketDegeri("E_FATURA_USERNAME"), *sifre);
}

void TfrmEDM_EFaturaFonk::tmrLoginEDMTimer() {
    // The timer is stopped before the company check, so even a company without e-invoicing does
    // not retrigger the login every second.
    tmrLoginEDM->stop();
    if (!sirketEFaturaKullanir())
        return;
    // The pointer is not null here, because sirketEFaturaKullanir returned true only for an open
    // company row.
    const Query* s = frmData->AktifSirket;
    // The company's WSDL, URL and use-WSDL flag are copied into the global connection info before
    // the login. The login and every later port() call therefore go to this company's address. The
    // column name EFTR_USEWDSL is read as written.
    EFtrConnInfo.cnn_defWSDL = sirketDegeri("EFTR_DEFWSDL").trimmed();
    EFtrConnInfo.cnn_defURL = sirketDegeri("EFTR_DEFURL").trimmed();
    EFtrConnInfo.cnn_UseWSDL = s->value(QStringLiteral("EFTR_USEWDSL")).toBool();
    aktifSirketleBaglan(); // a failed background login shows nothing; the screens log in again
}

// ---- taxpayer lookup -------------------------------------------------------------------------------

arrMukellefInfo TfrmEDM_EFaturaFonk::fnk_MukellefInfoCB(MukellefCombo* myCBox, const QString& aRole,
                                                        const QString& ara_VKN_TCKN) {
    arrMukellefInfo result;
    // The combo is cleared before the request, so a failed or empty lookup never leaves the
    // previous receiver's aliases in it.
    if (myCBox != nullptr)
        myCBox->clear();
    try {
        edm::CheckUserRequest request;
        request.REQUEST_HEADER = baslik(kTest);
        request.USER = edm::GIBUSER{};
        request.USER->IDENTIFIER = ara_VKN_TCKN;
        const edm::CheckUserResponse users = port()->CheckUser(request);
        if (users.isEmpty()) {
            // An empty answer gives exactly one entry for the searched number, marked as not
            // registered. The combo gets one item with empty first text and "Gib Kaydı Yok" as its
            // second argument.
            ttMukellefInfo yok;
            yok.efatura_Mukellefi_Mi = false;
            yok.Identifier = ara_VKN_TCKN;
            result << yok;
            if (myCBox != nullptr)
                myCBox->addItem(QString(), QStringLiteral("Gib Kaydı Yok"));
        } else {
            // The array keeps one slot per returned user, and only users of the role aRole fill
            // slots from the front. For example, 3 users with 2 in the role leave entries 0 and 1
            // filled and entry 2 default-constructed. The combo gets items only for the 2 matches.
            result.resize(users.size());
            int next = 0;
            for (const edm::GIBUSER& u : users) {
                if (u.UNIT_.value_or(QString()) != aRole)
                    continue;
                const QString alias = u.ALIAS.value_or(QString());
                if (myCBox != nullptr)
                    myCBox->addItem(alias, alias + QLatin1Char(' ') + u.TYPE_.value_or(QString()));
                ttMukellefInfo& m = result[next++];
                m.efatura_Mukellefi_Mi = true;
                m.Identifier = u.IDENTIFIER.value_or(QString());
                m.Unvan = u.TITLE.value_or(QString());
                m.Alias = alias;
                m.Typex = u.TYPE_.value_or(QString());
                m.RegisterTime = u.REGISTER_TIME.value_or(QString());
            }
        }
        // When there are several aliases, the last one added is the one chosen.
        if (myCBox != nullptr && myCBox->count() > 0)
            myCBox->setItemIndex(myCBox->count() - 1);
    } catch (const std::exception&) {
        // Nothing is shown; the caller goes on as for an unregistered number.
        if (myCBox != nullptr)
            myCBox->clear();
    }
    return result;
}

ttMukellefInfo TfrmEDM_EFaturaFonk::fnk_MukellefInfo(const QString& aRole, const QString& ara_VKN_TCKN) {
    ttMukellefInfo result;
    try {
        edm::CheckUserRequest request;
        request.REQUEST_HEADER = baslik(kTest);
        request.USER = edm::GIBUSER{};
        request.USER->IDENTIFIER = ara_VKN_TCKN;
        // Every user with the role overwrites result, so with several aliases the last matching
        // one is returned. RegisterTime is not filled here, unlike in fnk_MukellefInfoCB.
        for (const edm::GIBUSER& u : port()->CheckUser(request)) {
            if (u.UNIT_.value_or(QString()) != aRole)
                continue;
            result = {};
            result.efatura_Mukellefi_Mi = true;
            result.Identifier = u.IDENTIFIER.value_or(QString());
            result.Unvan = u.TITLE.value_or(QString());
            result.Alias = u.ALIAS.value_or(QString());
            result.Typex = u.TYPE_.value_or(QString());
        }
    } catch (const std::exception&) {
        result = {};
    }
    return result;
}

// ---- sending -----------------------------------------------------------------------------------

ttFaturaSend TfrmEDM_EFaturaFonk::gonder(bool taslak, const QString& fileName, const QString& FaturaNo,
                                         const QString& FaturaUUID, const ttMukellefInfo& AliciInfo) {
    return gonderimSonucu([&](ttFaturaSend& r) {
        // The whole file is read into memory and sent as the invoice content. An unreadable file
        // fails the send with its native path and Qt's error text before any request is built.
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::Error(QStringLiteral("Fatura dosyası okunamadı: %1 (%2)")
                                      .arg(QDir::toNativeSeparators(fileName), file.errorString()));
        const QByteArray bytes = file.readAll();

        edm::INVOICE invoice;
        invoice.ID = FaturaNo;
        invoice.UUID = FaturaUUID;
        invoice.HEADER = edm::HEADER{};
        // The sender's tax number and mailbox come from the company row, and the receiver's
        // identifier and alias from AliciInfo. An empty alias therefore goes out as an empty TO_.
        invoice.HEADER->SENDER = sirketDegeri("VERGINO");
        invoice.HEADER->FROM = sirketDegeri("E_FATURA_IDENTIFIER_GB");
        invoice.HEADER->RECEIVER = AliciInfo.Identifier;
        invoice.HEADER->TO_ = AliciInfo.Alias;
        invoice.CONTENT = edm::base64Binary{bytes, std::nullopt};
        const edm::SENDER sender{invoice.HEADER->SENDER, invoice.HEADER->FROM};
        const edm::RECEIVER receiver{invoice.HEADER->RECEIVER, invoice.HEADER->TO_};

        edm::SendInvoiceResponse reply;
        if (taslak) {
            edm::LoadInvoiceRequest request;
            request.REQUEST_HEADER = baslik(kTest);
            request.INVOICE << invoice;
            request.SENDER = sender;
            request.RECEIVER = receiver;
            // A draft is loaded with GENERATEINVOICEIDONLOAD, so the integrator numbers it. A
            // direct send goes through SendInvoice. Both replies are read the same way below.
            request.GENERATEINVOICEIDONLOAD = true;
            reply = port()->LoadInvoice(request);
        } else {
            edm::SendInvoiceRequest request;
            request.REQUEST_HEADER = baslik(kTest);
            request.SENDER = sender;
            request.RECEIVER = receiver;
            request.INVOICE << invoice;
            reply = port()->SendInvoice(request);
        }
        // The invoice is sent (or kept as a draft) only under the number the integrator gave it.
        const QString numara =
            reply.INVOICE.isEmpty() ? QString() : reply.INVOICE.first().ID.value_or(QString()).trimmed();
        // The number is the first returned invoice's ID, trimmed. A missing or blank number fails
        // the whole call through numarasizYanit, even when the reply carries a return code.
        if (numara.isEmpty())
            throw platform::Error(numarasizYanit(taslak, reply));
        r.tt_RETURN_CODE = donusKodu(reply.REQUEST_RETURN);
        r.tt_UUID = reply.INVOICE.first().UUID.value_or(QString());
        // tt_FaturaNo is the integrator's number, which need not match the FaturaNo passed in.
        r.tt_FaturaNo = numara;
    });
}

ttFaturaSend TfrmEDM_EFaturaFonk::frmEDM_FaturaGonderFile(const QString& fileName, const QString& FaturaNo,
                                                          const QString& FaturaUUID,
                                                          const ttMukellefInfo& AliciInfo) {
    return gonder(false, fileName, FaturaNo, FaturaUUID, AliciInfo);
}

ttFaturaSend TfrmEDM_EFaturaFonk::frmEDM_FaturaGonderTaslakFile(const QString& fileName,
                                                                const QString& FaturaNo,
                                                                const QString& FaturaUUID,
                                                                const ttMukellefInfo& AliciInfo) {
    return gonder(true, fileName, FaturaNo, FaturaUUID, AliciInfo);
}

ttFaturaSend TfrmEDM_EFaturaFonk::frmEDM_TaslakOnayla(const QString& faturaUUID) {
    return gonderimSonucu([&](ttFaturaSend& r) {
        // Only the draft's UUID and an empty ID are sent, with no sender or receiver. The
        // integrator finds the draft loaded earlier by its UUID.
        edm::SendInvoiceRequest request;
        request.REQUEST_HEADER = baslik(kTest);
        edm::INVOICE invoice;
        invoice.UUID = faturaUUID;
        invoice.ID = QString();
        request.INVOICE << invoice;
        const edm::SendInvoiceResponse reply = port()->SendInvoice(request);
        const QString signing = reply.INVOICE.isEmpty() || !reply.INVOICE.first().HEADER
                                    ? QString()
                                    : reply.INVOICE.first().HEADER->RESPONSE_CODE.value_or(QString());
        // Without the reference the SMS code could never be sent back: the draft was not signed.
        if (signing.trimmed().isEmpty())
            throw platform::Error(
                QStringLiteral("E-Fatura entegratörü SMS onayının referansını vermedi; taslak "
                               "fatura imzalanmadı."));
        r.tt_RETURN_CODE = donusKodu(reply.REQUEST_RETURN);
        r.tt_UUID = reply.INVOICE.first().UUID.value_or(QString());
        r.tt_FaturaNo = reply.INVOICE.first().ID.value_or(QString());
        // tt_RESPONSE_CODE holds the signing reference from the first returned header's
        // RESPONSE_CODE, and the later SMS code step needs it.
        r.tt_RESPONSE_CODE = signing;
    });
}

ttFaturaSend TfrmEDM_EFaturaFonk::frmEDM_SendInvoiceResponseWithServerSign(const QString& faturaUUID,
                                                                           const QString& vSTATUS,
                                                                           const QString& vDESCRIPTION) {
    return gonderimSonucu([&](ttFaturaSend& r) {
        edm::SendInvoiceResponseWithServerSignRequest request;
        request.REQUEST_HEADER = baslik(kTest);
        request.STATUS = vSTATUS;
        edm::INVOICE invoice;
        invoice.UUID = faturaUUID;
        request.INVOICE << invoice;
        request.DESCRIPTION << vDESCRIPTION;
        const auto reply = port()->SendInvoiceResponseWithServerSign(request);
        // Only the return code is kept. A call that returns without throwing counts as a success
        // whatever that code is.
        r.tt_RETURN_CODE = donusKodu(reply.REQUEST_RETURN);
    });
}

// ---- status, download, marks, credits --------------------------------------------------------------

ttFaturaStatus TfrmEDM_EFaturaFonk::fnkFaturaStatu(const QString& eFaturaNo, const QString& myUUID) {
    ttFaturaStatus r;
    r.tt_Error = true;
    try {
        edm::GetInvoiceStatusRequest request;
        request.REQUEST_HEADER = baslik(kTest);
        // The ID is sent only when longer than 3 characters and the UUID only when longer than 5.
        // When both are short, the request carries an invoice with neither key.
        request.INVOICE = edm::INVOICE{};
        request.INVOICE->ID = longerThan(eFaturaNo, 3);
        request.INVOICE->UUID = longerThan(myUUID, 5);
        const edm::GetInvoiceStatusResponse reply = port()->GetInvoiceStatus(request);
        // A reply without a status is no status: the caller must keep the one it has.
        if (!reply.INVOICE_STATUS || reply.INVOICE_STATUS->STATUS.value_or(QString()).trimmed().isEmpty())
            throw platform::Error(QStringLiteral("E-Fatura entegratörü faturanın durumunu vermedi."));
        const edm::INVOICE_STATUS& s = *reply.INVOICE_STATUS;
        r.tt_Error = false;
        r.tt_UUID = s.UUID.value_or(QString());
        r.tt_FaturaNo = s.ID.value_or(QString());
        // The status id is filled with the returned invoice number.
        r.tt_STATUS_ID = r.tt_FaturaNo;
        // STATUS is known to be non-blank here. It is collapsed and all its spaces removed, so "
        // SEND - SUCCEED " becomes "SEND-SUCCEED", the form the keys of fnk_EFaturaDurumTXT take.
        r.tt_STATUS = s.STATUS->simplified().remove(QLatin1Char(' '));
        r.tt_STATUS_DESCRIPTION = s.STATUS_DESCRIPTION.value_or(QString());
    } catch (const std::exception& e) {
        r.tt_Error = true;
        r.tt_ErrorMsg = platform::errorText(e);
    }
    return r;
}

ttDownFile TfrmEDM_EFaturaFonk::fnkEFaturaINDIR(const QString& eFaturaNo, const QString& myUUID,
                                                const QString& myFileName, const QString& myFileType) {
    ttDownFile r;
    r.tt_Error = true;
    r.tt_fileExt = myFileType;
    QString type = myFileType;
    // A known extension on the file name overrides myFileType. For example, "x.zip" gives "ZIP",
    // which the request below asks for as content type "ALL".
    if (myFileName.endsWith(QLatin1String(".xml")))
        type = QStringLiteral("XML");
    else if (myFileName.endsWith(QLatin1String(".pdf")))
        type = QStringLiteral("PDF");
    else if (myFileName.endsWith(QLatin1String(".html")))
        type = QStringLiteral("HTML");
    else if (myFileName.endsWith(QLatin1String(".zip")))
        type = QStringLiteral("ZIP");
    // With no known extension and a myFileType shorter than 3 characters, such as "", PDF is asked
    // for.
    if (type.size() < 3)
        type = QStringLiteral("PDF");
    try {
        edm::GetInvoiceRequest request;
        request.REQUEST_HEADER = baslik(kTest);
        request.HEADER_ONLY = QStringLiteral("N");
        request.INVOICE_SEARCH_KEY = edm::INVOICE_SEARCH_KEY{};
        request.INVOICE_SEARCH_KEY->LIMIT = 10;
        request.INVOICE_SEARCH_KEY->ID = eFaturaNo;
        request.INVOICE_SEARCH_KEY->UUID = myUUID;
        request.INVOICE_CONTENT_TYPE = type == u"ZIP" ? QStringLiteral("ALL") : type;
        const edm::GetInvoiceResponse invoices = port()->GetInvoice(request);
        // Up to 10 matches can come back. Each one with content is passed to fnk_ByteDosyaKaydet
        // under the same file name, and a match without content is skipped.
        for (const edm::INVOICE& invoice : invoices) {
            const QByteArray bytes = invoice.CONTENT ? invoice.CONTENT->bytes : QByteArray();
            // An invoice without content writes nothing: success would point the caller at a
            // file that is missing or left from an earlier download.
            if (bytes.isEmpty())
                continue;
            fnk_ByteDosyaKaydet(bytes, myFileName);
            r.tt_Error = false;
            r.tt_FileDirName = myFileName;
            r.tt_fileExt = type;
        }
        // The message is set only when invoices came back and all were empty. An empty answer list
        // leaves tt_Error true with no message.
        if (r.tt_Error && !invoices.isEmpty())
            r.tt_ErrorMsg = QStringLiteral("E-Fatura entegratörünün gönderdiği faturanın içeriği boş.");
    } catch (const std::exception& e) {
        r.tt_Error = true;
        r.tt_ErrorMsg = platform::errorText(e);
        r.tt_FileDirName.clear();
    }
    return r;
}

edm::GetInvoiceResponse TfrmEDM_EFaturaFonk::belgeListesi(const edm::INVOICE_SEARCH_KEY& anahtar) {
    edm::GetInvoiceRequest request;
    // Only headers are asked for ("Y"), under the "PROD" reason, and the header's application name
    // is replaced by the program's name. Any exception reaches the caller.
    request.REQUEST_HEADER = baslik(kProd);
    request.REQUEST_HEADER->APPLICATION_NAME = ProgramInfo.ProgramAdi;
    request.HEADER_ONLY = QStringLiteral("Y");
    request.INVOICE_SEARCH_KEY = anahtar;
    return port()->GetInvoice(request);
}

void TfrmEDM_EFaturaFonk::fnkIsaretle(const QString& FaturaNo, const QString& myUUID, bool MarkBool) {
    edm::MarkInvoiceRequest request;
    request.REQUEST_HEADER = baslik(kTest);
    request.MARK = edm::MARK{};
    // MarkBool true marks the invoice READ, and false marks it UNREAD.
    request.MARK->value = MarkBool ? QStringLiteral("READ") : QStringLiteral("UNREAD");
    edm::INVOICE invoice;
    // The ID and UUID each go only when longer than 5 characters. The call's exceptions are not
    // caught here.
    invoice.ID = longerThan(FaturaNo, 5);
    invoice.UUID = longerThan(myUUID, 5);
    invoice.HEADER = edm::HEADER{};
    request.MARK->INVOICE << invoice;
    port()->MarkInvoice(request);
}

tteKontor TfrmEDM_EFaturaFonk::fnkEDM_KontorHesapla() {
    tteKontor r;
    r.tt_Error = true;
    // The counter stays 0 with an error text when the call throws.
    r.tt_kontorSayisi = 0;
    try {
        edm::CheckCounterRequest request;
        request.REQUEST_HEADER = baslik(kProd);
        r.tt_kontorSayisi = port()->CheckCounter(request).COUNTER_LEFT;
        r.tt_Error = false;
    } catch (const std::exception& e) {
        r.tt_Error = true;
        r.tt_ErrorMsg = platform::errorText(e);
    }
    return r;
}

// ---- status table ----------------------------------------------------------------------------------

ttStatuText TfrmEDM_EFaturaFonk::fnk_EFaturaDurumTXT(const QString& DurumKodu) {
    struct Satir {
        const char* yap;
        const char* aciklama;
    };
    // The table is built once and looked up by the exact, case-sensitive code from fnkFaturaStatu.
    // Each code maps to an action group (first column) and a Turkish description. Descriptions are
    // stored as UTF-8 literals and decoded with fromUtf8, while group names are ASCII and read as
    // Latin-1.
    static const QHash<QString, Satir> tablo = {
        {QStringLiteral("PACKAGE-PROCESSING"), {"BEKLE", "Zarflama yapılıyor"}},
        {QStringLiteral("SEND-PROCESSING"), {"BEKLE", "Gönderim İşlemi Devam Ediyor"}},
        {QStringLiteral("SEND-WAIT_GIB_RESPONSE"), {"BEKLE", "Gönderim İşlemi Devam Ediyor"}},
        {QStringLiteral("SEND-WAIT_SYSTEM_RESPONSE"), {"BEKLE", "Gönderim İşlemi Devam Ediyor"}},
        {QStringLiteral("REJECT-PROCESSING"), {"BEKLE", "RED Yanıtı Gönderiliyor"}},
        {QStringLiteral("REJECT-WAIT_GIB_RESPONSE"), {"BEKLE", "RED Yanıtı Gönderiliyor"}},
        {QStringLiteral("REJECT-WAIT_SYSTEM_RESPONSE"), {"BEKLE", "RED Yanıtı Gönderiliyor"}},
        {QStringLiteral("ACCEPT-PROCESSING"), {"BEKLE", "KABUL Yanıtı Gönderiliyor"}},
        {QStringLiteral("ACCEPT-WAIT_GIB_RESPONSE"), {"BEKLE", "KABUL Yanıtı Gönderiliyor"}},
        {QStringLiteral("ACCEPT-WAIT_SYSTEM_RESPONSE"), {"BEKLE", "KABUL Yanıtı Gönderiliyor"}},
        {QStringLiteral("SEND-WAIT_APPLICATION_RESPONSE"), {"BEKLE", "Yanıt Bekleniyor"}},
        {QStringLiteral("UNKNOWN-UNKNOWN"), {"BEKLE", "Belirsiz Durum - İşlem Devam Ediyor"}},
        {QStringLiteral("RECEIVE-WAIT_SYSTEM_RESPONSE"), {"BEKLE", "Sistem Tarafından Yanıt Bekleniyor"}},
        {QStringLiteral("RECEIVE-SUCCEED"), {"ICERIAL", "Temel Fatura Başarı İle Alındı"}},
        {QStringLiteral("ACCEPT-SUCCEED"), {"ICERIAL", "KABUL Yanıtı Gönderildi"}},
        {QStringLiteral("SEND-SUCCEED"), {"TAMAM", "Fatura Alıcı Tarafından Onaylandı"}},
        {QStringLiteral("ACCEPTED-SUCCEED"), {"TAMAM", "Fatura Onaylandı."}},
        {QStringLiteral("RECEIVE-WAIT_APPLICATION_RESPONSE"),
         {"KABULRED", "Kabul veya Red Yanıtı Bekleniyor"}},
        {QStringLiteral("ACCEPT-FAILED"), {"KABULRED", "KABUL Yanıtı İletilemedi. Yeniden Gönder"}},
        {QStringLiteral("REJECT-FAILED"), {"KABULRED", "RED Yanıtı İletilemedi. Yeniden Gönderin"}},
        {QStringLiteral("REJECTED-SUCCEED"), {"REDET", "Fatura Red Edildi."}},
        {QStringLiteral("REJECT-SUCCEED"), {"REDET", "RED Yanıtı Gönderildi. Faturayı İptal Edin"}},
        {QStringLiteral("LOAD-SUCCEED"), {"TASLAK", "Taslak halinde kayıtlı. Gönderim gerekir"}},
        {QStringLiteral("PACKAGE-FAIL"), {"RESEND", "Zarflamada Hata Alındı"}},
        {QStringLiteral("SEND-FAILED"), {"RESEND", "Gönderim İşlemi Hatalı Bitti, Gönderilemedi"}},
        {QStringLiteral("CANCELLED-SUCCEED"), {"RESEND", "Fatura Basariyla Iptal Edildi, IptalEdildi"}},
    };
    ttStatuText r;
    r.dt_DurumKodu = DurumKodu;
    const auto it = tablo.constFind(DurumKodu);
    // A code not in the table, including an empty one, gives group "BILINMIYOR" with "Durum
    // Bulunamadı!". The code itself is still returned in dt_DurumKodu.
    if (it == tablo.constEnd()) {
        r.dt_yap = QStringLiteral("BILINMIYOR");
        r.dt_Aciklama = QStringLiteral("Durum Bulunamadı!");
    } else {
        r.dt_yap = QString::fromLatin1(it->yap);
        r.dt_Aciklama = QString::fromUtf8(it->aciklama);
    }
    return r;
}
