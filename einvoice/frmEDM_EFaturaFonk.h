#pragma once
// The integrator client's data module: each function builds one request with a fresh common
// header, binds the interface anew (fnk_EFaturaEDMPortAl on frmData->HTTPRIO1), calls one
// operation and returns what the callers need in a record of zvk_types_efatura. Errors of the
// binder, the transport and the service are caught into the record (the read mark alone lets them
// pass). It also keeps the integrator session (tmrLoginEDM logs the active company in once after
// the user's login; the id is kept in EFtrSessionID) and maps the integrator's status codes to the
// program's status groups and texts.
//
// Installation settings read here: kurulum::EFaturaGizliAnahtar (the login's secret key) and the
// three caller texts kurulum::EFaturaUygulamaAdi, EFaturaKanalAdi, EFaturaIstemciAdi of the
// request header. The integrator password of the company card is read through the mail password's
// protector (a legacy plain-text value as it stands).

#include "einvoice/EFaturaEDMPort.h"
#include "types/zvk_types_efatura.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class MukellefCombo;
class QTimer;

class TfrmEDM_EFaturaFonk : public QObject {
    Q_OBJECT
public:
    explicit TfrmEDM_EFaturaFonk(QObject* parent = nullptr);
    ~TfrmEDM_EFaturaFonk() override;

    // Login; on success EFtrSessionID is the new session id, on failure it stays as it was.
    ttLoginInfo fnkEDM_UserBagla(const QString& UserName, const QString& Sifre);
    // The same login on the service `adres` names, reading and writing no global: the company
    // card's test of its own account.
    ttLoginInfo fnkEDM_UserBagla(const TEFtrConnInfo& adres, const QString& UserName, const QString& Sifre);
    // The login with the active company's E_FATURA_USERNAME and E_FATURA_SIFRE (the password opened
    // with the mail password's protector, a legacy plain value as it stands); a stored password
    // that cannot be opened is a failed login with that reason. Uses EFtrConnInfo as it is.
    ttLoginInfo aktifSirketleBaglan();

    // Taxpayer lookup: fills `myCBox` with the mailboxes whose unit is `aRole` (the last one
    // selected), or with one item "Gib Kaydı Yok" when the number is not registered. Element i of
    // the result describes combo item i. An error leaves the combo box empty.
    arrMukellefInfo fnk_MukellefInfoCB(MukellefCombo* myCBox, const QString& aRole,
                                       const QString& ara_VKN_TCKN);
    // The last mailbox of unit `aRole`; not registered when none matches or on error.
    ttMukellefInfo fnk_MukellefInfo(const QString& aRole, const QString& ara_VKN_TCKN);

    // Sends the UBL file `fileName` (SendInvoice) / uploads it as a draft (LoadInvoice).
    ttFaturaSend frmEDM_FaturaGonderFile(const QString& fileName, const QString& FaturaNo,
                                         const QString& FaturaUUID, const ttMukellefInfo& AliciInfo);
    ttFaturaSend frmEDM_FaturaGonderTaslakFile(const QString& fileName, const QString& FaturaNo,
                                               const QString& FaturaUUID, const ttMukellefInfo& AliciInfo);
    // Sends a loaded draft; tt_RESPONSE_CODE is the reference of the SMS signing it starts.
    ttFaturaSend frmEDM_TaslakOnayla(const QString& faturaUUID);
    // Completes the SMS signing: vSTATUS the signing reference, vDESCRIPTION the SMS code.
    ttFaturaSend frmEDM_SendInvoiceResponseWithServerSign(const QString& faturaUUID, const QString& vSTATUS,
                                                          const QString& vDESCRIPTION);

    // Status of one invoice (the number sent only when longer than 3, the UUID when longer than 5).
    ttFaturaStatus fnkFaturaStatu(const QString& eFaturaNo, const QString& myUUID);
    // Downloads the invoice to `myFileName` as the type its extension names (".xml", ".pdf",
    // ".html", ".zip"; else `myFileType`, and "PDF" when that is shorter than 3).
    ttDownFile fnkEFaturaINDIR(const QString& eFaturaNo, const QString& myUUID, const QString& myFileName,
                               const QString& myFileType);
    // The document list's request: the headers (HEADER_ONLY "Y") of the invoices the search key
    // finds, with REASON "PROD" and the program's name (ProgramInfo.ProgramAdi) as APPLICATION_NAME.
    // Errors reach the caller (platform::Error): a failed listing must say why.
    edm::GetInvoiceResponse belgeListesi(const edm::INVOICE_SEARCH_KEY& anahtar);
    // Marks the invoice read or unread. Errors reach the caller (platform::Error).
    void fnkIsaretle(const QString& FaturaNo, const QString& myUUID, bool MarkBool);
    // Credits left at the integrator.
    tteKontor fnkEDM_KontorHesapla();

    // The status group and Turkish text of an integrator status code (exact comparison).
    static ttStatuText fnk_EFaturaDurumTXT(const QString& DurumKodu);

    // Interval 1000 ms, off at start; the main window starts it once after the user's login.
    QTimer* tmrLoginEDM = nullptr;

public slots:
    // tmrLoginEDM's slot: switches the timer off and logs the active company in when it uses
    // e-invoicing. A failed login shows nothing.
    void tmrLoginEDMTimer();

private:
    ttFaturaSend gonder(bool taslak, const QString& fileName, const QString& FaturaNo,
                        const QString& FaturaUUID, const ttMukellefInfo& AliciInfo);
};

inline TfrmEDM_EFaturaFonk* frmEDM_EFaturaFonk = nullptr;
