/*
 * Declares the shared record types: connection, program, user, account, invoice, upload and folder
 * records, plus two enums with fixed numbers. Every member has a default (zero, false, null or an
 * empty string), so a value-initialized record is the empty state that resetGlobals restores. The
 * records carry no behavior. Only tfDBConnInfo refers to another object, through a pointer it does
 * not own.
 */
#pragma once
// Records and enums that cross subsystems. Plain values: copied when passed, owned strings.

#include <QDateTime>
#include <QString>

namespace platform::db {
// Declared only, so tfDBConnInfo can hold a pointer without including the database header.
class Connection;
}

// Explicit values keep each enumerator's number fixed wherever it is stored or compared as an
// integer.
enum tfFormAcIT { faitDefault = 0, faitSaltOkunur = 1, faitDuzelt = 2, faitYeniEkle = 3, faitSil = 4 };

// Numbered the same way; itSaltOkunur and itReadOnly are distinct values, 1 and 2.
enum tfIslemTuru { itDefault = 0, itSaltOkunur = 1, itReadOnly = 2, itDuzeltEkle = 3, itSadeceDuzelt = 4 };

struct tfParaBirimInfo {
    QString ParaBirimID;
    QString HaneAdi;
    QString HaneOndalikAdi;
};

// Pairs a currency id with a balance that starts at 0.0.
struct TTParaBirimCalc {
    QString ParaBirimID;
    double TopBakiye = 0.0;
};

struct tfSystemLog {
    int lg_seviyeid = 0;
    QString lg_seviyekodu;
    QString lg_aciklama;
    int lg_userid = 0;
    QString lg_tabloadi;
    int lg_recid = 0;
    QString lg_modulkodu;
    int lg_modulid = 0;
};

struct tfCariInfo {
    int ck_CariID = 0;
    QString ck_CariKodu;
    QString ck_Unvan;
    int ck_KartTurId = 0;
    QString ck_AdiSoyadi;
    QString ck_Adres;
    QString ck_Sehir;
    QString ck_Ilce;
    QString ck_VergiNo;
    QString ck_VergiD;
    QString ck_Tel;
    QString ck_EMail;
    QString ck_TCKimlik;
    QString ck_UlkeId;
    QString ck_UlkeAdi;
    int ck_Islem_UserID = 0;
};

struct tfCariHarInfo {
    int ch_CariHareketID = 0;
    int ch_CariID = 0;
    int ch_IslemKodu = 0;
    int ch_OdemeKodu = 0;
    QDateTime ch_Tarih;
};

struct tfFaturaBaslik {
    int ft_FaturaID = 0;
    int ft_CariID = 0;
    int ft_IslemKodu = 0;
    bool ft_IadeFaturasi = false;
    QDateTime ft_tarih;
    QString ft_FaturaNo;
    QString ft_Unvan;
    QString ft_Adres1;
    QString ft_Sehir1;
    QString ft_Ilce1;
    QString ft_VergiNo;
    QString ft_Dairesi;
};

struct ttUploadReturn {
    bool uploadOK = false;
    QString localFileDir;
    QString uploadFileURL;
};

struct tfUserInfo {
    bool isLogin = false;
    QString userName;
};

// Copying this record also copies its connection string and both passwords, but the connection
// pointer is shared, not duplicated.
struct tfDBConnInfo {
    QString connFDName;
    QString ConnString;
    platform::db::Connection* AdoConn = nullptr; // stored, never owned
    QString Db_Type;
    bool isClient = false;
    QString tabloAdi_Main;
    QString tabloAdi_SirketId;
    QString tabloAdi_DonemId;
    QString tabloAdi_SirketDonem;
    QString dbFileDirName;
    QString dbFileDir;
    QString dbFileName;
    QString dbFilePassword;
    // The active company, period and user ids start at 0 until they are assigned.
    int aktif_sirketid = 0;
    int aktif_donemid = 0;
    int aktif_userid = 0;
    QString ty_serverName;
    QString ty_dbName;
    QString ty_userName;
    QString ty_passWord;
    bool ty_rbTrustedConnection = false;
    bool ty_rbLoginInfo = false;
    bool ty_CBInternetSQLAcik = false;
};

struct tfProgramInfo {
    QString programID;
    QString fullCaption;
    double surumid = 0.0;
    QString surumText;
    QString sonGuncellemeTarih;
    QString ProgramAdi;
    QString urlInfoRoot;
    QString urlAPIRoot;
    int zorunluSonSurumid = 0;
    int is_error = 0;
    int is_halt = 0;
    bool guncellemeYapildiMi = false;
    // The nested currency record is held by value, so it is copied along with the program record.
    tfParaBirimInfo paraBirimInfo;
    int PencereStilId = 0;
};

// Every path is absolute and, for folders, ends with "/" (except the two per-company roots).
struct tfAktifDizin {
    QString dir_Root;
    QString dir_langfileDir;
    QString dir_langfileName;
    QString dir_veri;
    QString dir_Yazdir;
    QString dir_Skin;
    QString dir_appdata;
    QString dir_appdataSirket;
    QString dir_appdataSkin;
    QString dir_appdataSkin_edonusum;
    QString dir_userData;
    QString dir_userDataSirket;
    QString dir_userDataSirket_Resim;
    QString dir_userDataSirket_efatura;
    QString dir_userDataSirket_efatura_gelen;
    QString dir_userDataSirket_efatura_giden;
    QString dir_userDataSirket_dosyalar;
    QString dir_userDataSirket_download;
    QString dir_userDataSirket_temp;
    QString dir_efaturaData;
    QString dir_startPage;
    QString dir_Temp;
    QString dir_iniFile;
    QString dir_iniFileMain;
    QString dir_Library;
    QString dir_Download;
    QString dir_dbYedek;
};
