#include "data/frmData.h"

#include "data/FonkDB.h"
#include "data/common/KurulumAyar.h"
#include "data/common/zvk_guvenlik.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>
#include <stdexcept>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Query;

namespace {

Q_LOGGING_CATEGORY(lcData, "pendra.data")

const QString kMask = QStringLiteral("*****");
const QString kSettingsFile = QStringLiteral("zvk_ayar.fdb");
const QString kSystemFile = QStringLiteral("zvk-system.fdata");

// ---- SOAP secrets -------------------------------------------------------------------------------

QStringView localPart(QStringView qualifiedName) {
    const qsizetype colon = qualifiedName.lastIndexOf(u':');
    return colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
}

bool isSecretName(QStringView qualifiedName) {
    const QStringView local = localPart(qualifiedName);
    return local.compare(u"PASSWORD", Qt::CaseInsensitive) == 0 ||
           local.compare(u"SECRET_KEY", Qt::CaseInsensitive) == 0 ||
           local.compare(u"SESSION_ID", Qt::CaseInsensitive) == 0;
}

QString maskByScan(const QString& text);

// Copies the document token by token with the names exactly as written (prefixes and namespace
// declarations included), so the trace reads like the message. Empty when it is not well-formed.
std::optional<QString> maskWellFormed(const QString& xml) {
    QXmlStreamReader reader(xml);
    // Written as UTF-8 bytes so that a declaration names the encoding the trace file has.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(false);

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (!reader.documentVersion().isEmpty()) {
                if (reader.isStandaloneDocument())
                    writer.writeStartDocument(reader.documentVersion().toString(), true);
                else
                    writer.writeStartDocument(reader.documentVersion().toString());
            }
            break;
        case QXmlStreamReader::EndDocument:
            break; // every element is closed by now; writeEndDocument would add a line break
        case QXmlStreamReader::StartElement: {
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const auto& ns : reader.namespaceDeclarations()) {
                const QString name = ns.prefix().isEmpty()
                                         ? QStringLiteral("xmlns")
                                         : QStringLiteral("xmlns:") + ns.prefix().toString();
                writer.writeAttribute(name, ns.namespaceUri().toString());
            }
            for (const auto& attr : reader.attributes()) {
                if (attr.isDefault())
                    continue; // supplied by a DTD, not part of the message
                const bool secret = isSecretName(attr.qualifiedName()) && !attr.value().isEmpty();
                writer.writeAttribute(attr.qualifiedName().toString(),
                                      secret ? kMask : attr.value().toString());
            }
            if (isSecretName(reader.qualifiedName())) {
                // Drop the whole content, child elements included.
                int depth = 1;
                bool hadContent = false;
                while (depth > 0 && !reader.atEnd()) {
                    const auto token = reader.readNext();
                    if (token == QXmlStreamReader::StartElement)
                        ++depth;
                    else if (token == QXmlStreamReader::EndElement)
                        --depth;
                    if (depth > 0 && token != QXmlStreamReader::Invalid)
                        hadContent = true;
                }
                if (reader.hasError())
                    return std::nullopt;
                if (hadContent)
                    writer.writeCharacters(kMask);
                writer.writeEndElement();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            // A commented-out element is still text a reader of the trace sees.
            writer.writeComment(maskByScan(reader.text().toString()));
            break;
        case QXmlStreamReader::DTD:
            writer.writeDTD(maskByScan(reader.text().toString()));
            break;
        case QXmlStreamReader::EntityReference:
            writer.writeEntityReference(reader.name().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::NoToken:
        case QXmlStreamReader::Invalid:
            break;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return QString::fromUtf8(out);
}

// A tag as the fallback scan sees it: '<', an optional '/', a name, attributes up to the '>'.
struct ScannedTag {
    qsizetype begin = 0; // the '<'
    qsizetype end = 0;   // one past the '>' (or the text's end when it is missing)
    QStringView name;
    bool closing = false;
    bool selfClosing = false;
};

bool isNameChar(QChar c) {
    return !c.isSpace() && c != u'<' && c != u'>' && c != u'/' && c != u'=' && c != u'"' && c != u'\'';
}

// Reads the tag starting at s[lt] == '<'; nullopt when no name follows (plain text "a < b").
std::optional<ScannedTag> scanTag(QStringView s, qsizetype lt) {
    ScannedTag tag;
    tag.begin = lt;
    qsizetype i = lt + 1;
    if (i < s.size() && s[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < s.size() && isNameChar(s[i]))
        ++i;
    if (i == nameStart)
        return std::nullopt;
    tag.name = s.mid(nameStart, i - nameStart);
    // Quotes are not honoured: in a broken message an unbalanced quote would hide the tags that
    // follow it. A '>' inside a value only splits a tag into a tag and some text.
    const qsizetype gt = s.indexOf(u'>', i);
    if (gt < 0) {
        tag.end = s.size();
        return tag;
    }
    tag.selfClosing = s[gt - 1] == u'/';
    tag.end = gt + 1;
    return tag;
}

// The tag's text with the values of secret-named attributes masked.
QString maskTagAttributes(QStringView tag) {
    QString out;
    qsizetype i = 0;
    while (i < tag.size()) {
        if (!isNameChar(tag[i])) {
            out += tag[i++];
            continue;
        }
        const qsizetype nameStart = i;
        while (i < tag.size() && isNameChar(tag[i]))
            ++i;
        const QStringView name = tag.mid(nameStart, i - nameStart);
        out += name;
        qsizetype j = i;
        while (j < tag.size() && tag[j].isSpace())
            ++j;
        if (nameStart == 1 || j >= tag.size() || tag[j] != u'=' || !isSecretName(name))
            continue; // the element name, or an attribute that is not secret
        ++j;
        while (j < tag.size() && tag[j].isSpace())
            ++j;
        out += tag.mid(i, j - i);
        qsizetype valueEnd = j;
        if (j < tag.size() && (tag[j] == u'"' || tag[j] == u'\'')) {
            const QChar quote = tag[j];
            valueEnd = tag.indexOf(quote, j + 1);
            out += quote;
            out += kMask;
            if (valueEnd < 0) {
                // Unterminated: mask the rest of the tag.
                if (tag.endsWith(u'>'))
                    out += u'>';
                return out;
            }
            out += quote;
            ++valueEnd;
        } else {
            while (valueEnd < tag.size() && !tag[valueEnd].isSpace() && tag[valueEnd] != u'>' &&
                   tag[valueEnd] != u'/')
                ++valueEnd;
            out += kMask;
        }
        i = valueEnd;
    }
    return out;
}

// For text that is not well-formed XML: every tag is scanned on its own, the content of each secret
// element is masked up to its matching end tag, or to the end of the text when none follows.
QString maskByScan(const QString& text) {
    const QStringView s(text);
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype lt = s.indexOf(u'<', i);
        if (lt < 0) {
            out += s.mid(i);
            break;
        }
        out += s.mid(i, lt - i);
        const auto tag = scanTag(s, lt);
        if (!tag) {
            out += u'<';
            i = lt + 1;
            continue;
        }
        out += maskTagAttributes(s.mid(tag->begin, tag->end - tag->begin));
        i = tag->end;
        if (tag->closing || tag->selfClosing || !isSecretName(tag->name))
            continue;

        const QStringView local = localPart(tag->name);
        int depth = 1;
        qsizetype closeAt = -1;
        qsizetype p = i;
        while (depth > 0) {
            const qsizetype next = s.indexOf(u'<', p);
            if (next < 0)
                break;
            const auto inner = scanTag(s, next);
            p = next + 1;
            if (!inner || localPart(inner->name).compare(local, Qt::CaseInsensitive) != 0)
                continue;
            p = inner->end;
            if (inner->closing && --depth == 0)
                closeAt = next;
            else if (!inner->closing && !inner->selfClosing)
                ++depth;
        }
        const qsizetype contentEnd = closeAt < 0 ? s.size() : closeAt;
        if (contentEnd > i)
            out += kMask;
        i = contentEnd;
    }
    return out;
}

} // namespace

// ---- construction -----------------------------------------------------------------------------------

TfrmData::TfrmData(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmData"));

    Bagla_AdoMainConnect = new Connection(this);
    Bagla_AdoMainConnect->setObjectName(QStringLiteral("Bagla_AdoMainConnect"));

    const auto makeQuery = [this](const char* name, Connection* connection) {
        auto* query = new Query(this);
        query->setObjectName(QString::fromLatin1(name));
        query->setConnection(connection);
        return query;
    };
    AktifSirket = makeQuery("AktifSirket", Bagla_AdoMainConnect);
    AktifDonemList = makeQuery("AktifDonemList", Bagla_AdoMainConnect);
    AKtifUser = makeQuery("AKtifUser", Bagla_AdoMainConnect);
    adoMailAyar = makeQuery("adoMailAyar", Bagla_AdoMainConnect);
    adoOBJ = makeQuery("adoOBJ", Bagla_AdoMainConnect);

    m_ayarConnection = new Connection(this);
    m_ayarConnection->setObjectName(QStringLiteral("adoBaglantiAyarConnection"));
    adoBaglantiAyar = makeQuery("adoBaglantiAyar", m_ayarConnection);

    connStrSchemaDb = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + AktifDizin.dir_Root +
                      QStringLiteral("db-quilba-opt.fdata;") + QStringLiteral("Persist Security Info=False");

    connect(Bagla_AdoMainConnect, &Connection::willExecute, this,
            [this](const QString& sql) { recordHistory(QStringLiteral("WillExecute"), sql); });
    connect(Bagla_AdoMainConnect, &Connection::executeComplete, this,
            [this](const QString& sql) { recordHistory(QStringLiteral("ExecuteComplete"), sql); });

    readInstallationPasswords();
}

TfrmData::~TfrmData() = default;

void TfrmData::readInstallationPasswords() {
    // Held scrambled; turned back only while a connection string is built.
    m_mainPasswordScrambled = fnk_ScrambleEncode(kurulum::value(kurulum::AnaVeriSifresi), scrambleKey().key);
    m_smallPasswordScrambled =
        fnk_ScrambleEncode(kurulum::value(kurulum::KucukDosyaSifresi), scrambleKey().key);
}

QString TfrmData::mainFilePassword() const {
    return fnk_ScrambleDecode(m_mainPasswordScrambled, scrambleKey().key);
}

// ---- connection strings -------------------------------------------------------------------------

QString TfrmData::smallFilesConnString(const QString& path) const {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source =") + connStringValue(path) +
           QStringLiteral(";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=") +
           connStringValue(fnk_ScrambleDecode(m_smallPasswordScrambled, scrambleKey().key)) +
           QStringLiteral(";Locale Identifier=0x0000041f ");
}

QString TfrmData::fnk_connStrAyarDb() const {
    return smallFilesConnString(AktifDizin.dir_veri + kSettingsFile);
}

QString TfrmData::fnk_connStrSystemDb() const {
    return smallFilesConnString(AktifDizin.dir_appdata + kSystemFile);
}

QString TfrmData::fnk_connStrVariableDb(const QString& fileName) const {
    return smallFilesConnString(AktifDizin.dir_appdata + fileName);
}

QString TfrmData::fnk_ConnString(const QString& vDBName, const tfDBConnInfo& vConnInfo) const {
    if (vConnInfo.Db_Type == QLatin1String("Access")) {
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
               connStringValue(AktifDizin.dir_veri + QStringLiteral("\\") + vConnInfo.dbFileName) +
               QStringLiteral(";") +
               QStringLiteral("Persist Security Info=False;Jet OLEDB:Database Password=") +
               connStringValue(fnk_ScrambleDecode(vConnInfo.dbFilePassword, scrambleKey().key)) +
               QStringLiteral(";Locale Identifier=1033");
    }
    if (vConnInfo.Db_Type == QLatin1String("msSQL")) {
        const QString database = vDBName.isEmpty() ? vConnInfo.ty_dbName : vDBName;
        QString s = QStringLiteral("Initial Catalog=") + connStringValue(database) +
                    QStringLiteral(";Data Source=") + connStringValue(vConnInfo.ty_serverName) +
                    QStringLiteral(";Provider=SQLOLEDB.1;Persist Security Info=False");
        if (vConnInfo.ty_rbLoginInfo)
            s += QStringLiteral(";User ID=") + connStringValue(vConnInfo.ty_userName) +
                 QStringLiteral(";Password=") + connStringValue(vConnInfo.ty_passWord);
        else
            s += QStringLiteral(";Integrated Security=SSPI");
        if (vConnInfo.ty_CBInternetSQLAcik)
            s += QStringLiteral(";Network Library=DBMSSOCN");
        return s;
    }
    return {};
}

QString TfrmData::maskConnectionString(const QString& connectionString) {
    return platform::db::ConnectionString::maskPasswords(connectionString);
}

QString TfrmData::connStringValue(const QString& value) {
    return platform::db::ConnectionString::quoteValue(value);
}

// ---- connect ----------------------------------------------------------------------------------------

void TfrmData::fnk_bagladbADO(Connection* vADOConn, const QString& vDBNAme, const tfDBConnInfo& vConnInfo,
                              bool reConnect) {
    Q_UNUSED(reConnect); // every call reconnects
    if (!vADOConn)
        throw DbError(QStringLiteral("Veritabanı bağlantısı kurulamadı: bağlantı nesnesi yok."));

    const QString connString = fnk_ConnString(vDBNAme, vConnInfo);
    const QString dbType = vConnInfo.Db_Type; // vConnInfo may be DBConnInfo itself
    DBConnInfo.ConnString = connString;
    DBConnInfo.AdoConn = vADOConn;

    vADOConn->close();
    vADOConn->setConnectionString(connString);
    if (connString.isEmpty())
        throw DbError(QStringLiteral("Veritabanına bağlanılamadı: veritabanı türü \"%1\" tanınmıyor "
                                     "(\"Access\" ya da \"msSQL\" olmalı).")
                          .arg(dbType));
    try {
        vADOConn->open();
    } catch (const DbError& e) {
        // The engine's text may quote the string; the password must not reach the message.
        qCWarning(lcData).noquote() << "Bağlantı açılamadı:" << maskConnectionString(connString);
        throw DbError(maskConnectionString(e.message()));
    }
    qCInfo(lcData).noquote() << "Bağlantı açıldı:" << maskConnectionString(connString);
    m_mmInfo << QStringLiteral("Db_Type: ") + dbType;
}

void TfrmData::btnConnect() {
    fnk_bagladbADO(Bagla_AdoMainConnect, DBConnInfo.ty_dbName, DBConnInfo, true);
}

// ---- connection settings ----------------------------------------------------------------------------

QString TfrmData::protectSqlPassword(const QString& plain) {
    return QString::fromLatin1(kProtectedPasswordMarker) + fnk_ScrambleEncode(plain, scrambleKey().key);
}

QString TfrmData::unprotectSqlPassword(const QString& stored) {
    const QString marker = QString::fromLatin1(kProtectedPasswordMarker);
    if (!stored.startsWith(marker))
        return stored;
    // Only a text the scrambler can have written counts as protected; anything else was typed in
    // by hand and is taken as it stands.
    QString plain;
    return fnk_ScrambleTryDecode(stored.mid(marker.size()), scrambleKey().key, plain) ? plain : stored;
}

void TfrmData::btnBaglantiAyarYukle() {
    readInstallationPasswords(); // an administrator may have mended the settings before a reconnect

    DBConnInfo.ConnString.clear();
    DBConnInfo.Db_Type = QStringLiteral("Access");
    DBConnInfo.tabloAdi_Main = QStringLiteral("qb_");
    DBConnInfo.tabloAdi_SirketDonem = QStringLiteral("qb_1_1_");
    DBConnInfo.isClient = false;
    DBConnInfo.dbFileDir = AktifDizin.dir_veri;
    DBConnInfo.dbFileName = ProgramInfo.programID + QStringLiteral("_Data.fdb");
    DBConnInfo.dbFilePassword = m_mainPasswordScrambled;

    const QString path = AktifDizin.dir_veri + kSettingsFile;
    if (!QFileInfo(path).isFile())
        throw DbError(
            QStringLiteral("Bağlantı ayarları dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(path)));

    try {
        adoBaglantiAyar->close();
        m_ayarConnection->close();
        m_ayarConnection->setConnectionString(fnk_connStrAyarDb());
        m_ayarConnection->open();
        adoBaglantiAyar->setSql(QStringLiteral("Select * from baglantiAyar "));
        adoBaglantiAyar->open();
        if (adoBaglantiAyar->isEmpty())
            return;
        adoBaglantiAyar->first();
        const auto text = [this](const char* field) {
            return adoBaglantiAyar->value(QLatin1String(field)).toString();
        };
        const auto flag = [this](const char* field) {
            return adoBaglantiAyar->value(QLatin1String(field)).toBool();
        };

        // Read the whole row first, so a missing column leaves the defaults untouched.
        const QString serverName = text("sqlserverName");
        const QString dbName = text("sqldbName");
        const QString userName = text("sqluserName");
        const QString password = unprotectSqlPassword(text("sqlsifre"));
        const QString prefix = text("tabloOnEki");
        // The prefix is pasted into every statement's table names: only letters, digits and "_".
        const bool prefixOk = std::all_of(prefix.cbegin(), prefix.cend(), [](QChar c) {
            return c.isLetterOrNumber() || c == QLatin1Char('_');
        });
        if (!prefixOk)
            throw DbError(QStringLiteral("Tablo ön eki geçersiz: \"%1\". Ön ek yalnız harf, rakam ve \"_\" "
                                         "içerebilir.")
                              .arg(prefix));
        const bool trusted = flag("sqlTrustedConnection");
        const bool loginInfo = flag("sqlLoginInfo");
        const bool internet = flag("sqlInternetSQLAcik");
        QString dbType = text("dbType").trimmed();
        // Every dialect decision compares the exact spelling; a hand-written "access" must not
        // silently pick neither engine.
        if (dbType.compare(QLatin1String("Access"), Qt::CaseInsensitive) == 0)
            dbType = QStringLiteral("Access");
        else if (dbType.compare(QLatin1String("msSQL"), Qt::CaseInsensitive) == 0)
            dbType = QStringLiteral("msSQL");

        DBConnInfo.ty_serverName = serverName;
        DBConnInfo.ty_dbName = dbName;
        DBConnInfo.ty_userName = userName;
        DBConnInfo.ty_passWord = password;
        DBConnInfo.tabloAdi_Main = prefix + QStringLiteral("_");
        DBConnInfo.tabloAdi_SirketDonem = prefix + QStringLiteral("_1_1_");
        DBConnInfo.ty_rbTrustedConnection = trusted;
        DBConnInfo.ty_rbLoginInfo = loginInfo;
        DBConnInfo.ty_CBInternetSQLAcik = internet;
        DBConnInfo.Db_Type = dbType;
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Bağlantı ayarları okunamadı (%1): %2")
                          .arg(QDir::toNativeSeparators(path), maskConnectionString(e.message())));
    }
}

// ---- SQL history --------------------------------------------------------------------------------------

void TfrmData::recordHistory(const QString& phase, const QString& sql) {
    if (m_history.size() >= kSqlHistoryCap)
        m_history.remove(0, m_history.size() - kSqlHistoryCap + 1);
    m_history.append({platform::clock::now(), phase, sql});
    emit sqlHistoryChanged();
}

bool TfrmData::btnac_MailBilgi() {
    if (FonkDB == nullptr) {
        platform::dialogs::showMessage(QStringLiteral("Sorgu servisi (FonkDB) oluşturulmamış."),
                                       platform::dialogs::DialogType::Error);
        return false;
    }
    adoMailAyar->close();
    adoMailAyar->setSql(QStringLiteral("Select TOP 1 * from ") + MainTablePrefix +
                        QStringLiteral("MAILAYAR "));
    if (!FonkDB->fnk_tblOPEN(adoMailAyar))
        return false; // the query service has shown the error
    if (!adoMailAyar->isEmpty())
        return true;
    try {
        adoMailAyar->append();
        adoMailAyar->setValue(QStringLiteral("UNVAN"), QStringLiteral("Firma Adı"));
        adoMailAyar->post();
    } catch (const platform::db::DbError& e) {
        adoMailAyar->cancel();
        platform::dialogs::showMessage(QStringLiteral("Mail ayarları kaydedilemedi.\r") + e.message(),
                                       platform::dialogs::DialogType::Error);
        return false;
    }
    return true;
}

void TfrmData::BTNEkle() {
    m_history.clear();
    emit sqlHistoryChanged();
}

// ---- SOAP traces ------------------------------------------------------------------------------------

QString TfrmData::maskSoapSecrets(const QString& xml) {
    if (auto masked = maskWellFormed(xml))
        return *masked;
    return maskByScan(xml);
}

void TfrmData::writeTrace(const QString& fileName, const QString& message) const {
    if (AktifDizin.dir_Temp.isEmpty())
        throw std::runtime_error("SOAP izleme dosyası yazılamadı: geçici klasör tanımlı değil.");
    const QString path = AktifDizin.dir_Temp + fileName;
    const QByteArray data = maskSoapSecrets(message).toUtf8();

    QDir().mkpath(AktifDizin.dir_Temp);
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
    if (!ok) {
        throw std::runtime_error(QStringLiteral("SOAP izleme dosyası yazılamadı: %1 (%2)")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
    }
}

void TfrmData::soapBeforeExecute(const QString& requestXml) {
    writeTrace(QStringLiteral("tmp_eftr_soap_BeforeExecute.xml"), requestXml);
}

void TfrmData::soapAfterExecute(const QString& replyXml) {
    writeTrace(QStringLiteral("tmp_eftr_soap_afterexecute.xml"), replyXml);
}
