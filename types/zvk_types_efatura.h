#pragma once
// E-invoice records: the endpoint records filled at login, and the argument and result records of
// the integrator client (frmEDM_EFaturaFonk). Each client function sets its result's starting
// values itself; the defaults here are the empty record.

#include <QList>
#include <QString>

struct TEFtrConnInfo {
    bool cnn_efatura_testLinkiKullan = false; // never set or read
    bool cnn_UseWSDL = false;                 // bind through the WSDL location
    QString cnn_defWSDL;                      // WSDL location
    QString cnn_defURL;                       // service address
};

struct TEIrsConnInfo {
    bool cnn_UseWSDL = false;
    QString cnn_defWSDL;
    QString cnn_defURL;
};

struct ttLoginInfo {
    bool lgn_Error = false; // true on failure
    QString lgn_ErrorMsg;
    QString lgn_userSession; // session id
};

// One registered mailbox of a taxpayer.
struct ttMukellefInfo {
    bool efatura_Mukellefi_Mi = false; // registered
    QString Identifier;                // VKN/TCKN
    QString Unvan;                     // registered title
    QString Alias;                     // mailbox alias
    bool isClient = false;             // not filled
    QString Typex;                     // user type
    QString RegisterTime;              // registration time as the service gives it
    QString FirstCreationTime;         // not filled
};

using arrMukellefInfo = QList<ttMukellefInfo>;

struct ttFaturaSend {
    bool tt_Error = false;
    QString tt_Aciklama; // result text
    QString tt_FaturaNo; // invoice number from the reply
    QString tt_UUID;
    int tt_RETURN_CODE = 0;
    QString tt_RESPONSE_CODE; // SMS signing reference
};

struct ttFaturaStatus {
    bool tt_Error = false;
    QString tt_ErrorMsg;
    QString tt_STATUS_ID;
    QString tt_FaturaNo;
    QString tt_UUID;
    QString tt_STATUS;
    QString tt_STATUS_DESCRIPTION;
    int tt_GIB_STATUS_CODE = 0;        // not filled
    QString tt_GIB_STATUS_DESCRIPTION; // not filled
};

struct ttStatuText {
    QString dt_DurumKodu; // the status code as given
    QString dt_Aciklama;  // Turkish text
    QString dt_yap;       // status group
};

struct ttDownFile {
    bool tt_Error = false;
    QString tt_ErrorMsg;
    QString tt_FileDirName; // written file
    QString tt_fileExt;     // file type
};

struct tteKontor {
    bool tt_Error = false;
    QString tt_ErrorMsg;
    int tt_kontorSayisi = 0; // credits left
};

// The design editor's files in its design folder (full paths): the sample documents of the
// previews and the design templates; each may be missing (the editor's built-in one serves).
struct tfTasarimFile {
    QString efatura_xmlFile;        // "zvk-efatura-std.xml"
    QString efatura_xlstSablonFile; // "zvk-tasarim1-eftrstd.xslt"
    QString eirs_xmlFile;           // "zvk-eirsaliye-std.xml"
    QString eirs_xlstSablonFile;    // "zvk-tasarim1-eirsstd.xslt"
};
