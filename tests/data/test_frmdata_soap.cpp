// SOAP trace files: credentials masked, namespaces kept, broken messages never leak.

#include "data/SoapSecretMask.h"
#include "data/common/KurulumAyar.h"
#include "data/frmData.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kLoginRequest = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<s:Body><LoginRequest xmlns=\"http://tempuri.org/\" xmlns:h=\"urn:hdr\">"
    "<h:REQUEST_HEADER><h:SESSION_ID>-1</h:SESSION_ID><h:CLIENT_TXN_ID>c0ffee-1</h:CLIENT_TXN_ID>"
    "<h:SECRET_KEY>Key-77z</h:SECRET_KEY></h:REQUEST_HEADER>"
    "<USER_NAME>demo.kullanici</USER_NAME><PASSWORD>Pw!9&lt;x&amp;y</PASSWORD>"
    "</LoginRequest></s:Body></s:Envelope>");

// The element and attribute structure with namespaces, and the texts, as a reader sees them.
QStringList structure(const QString& xml) {
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            QString line = "<" + r.qualifiedName().toString() + " {" + r.namespaceUri().toString() + "}";
            for (const auto& ns : r.namespaceDeclarations())
                line += " xmlns:" + ns.prefix().toString() + "=" + ns.namespaceUri().toString();
            for (const auto& a : r.attributes())
                line += " " + a.qualifiedName().toString() + "{" + a.namespaceUri().toString() +
                        "}=" + a.value().toString();
            out << line;
            break;
        }
        case QXmlStreamReader::EndElement:
            out << "</" + r.qualifiedName().toString();
            break;
        case QXmlStreamReader::Characters:
            out << "#" + r.text().toString();
            break;
        default:
            break;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString() << "\n" << xml.toStdString();
    return out;
}

TEST(SoapSecretMask, LoginRequestKeepsUserAndStructure) {
    const QString masked = soaptrace::maskSoapSecrets(kLoginRequest);
    for (const char* secret : {"Key-77z", "Pw!9", "&lt;x", ">-1<"})
        EXPECT_FALSE(masked.contains(QLatin1String(secret))) << secret << "\n" << masked.toStdString();

    EXPECT_TRUE(masked.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    EXPECT_TRUE(masked.contains(QStringLiteral("<USER_NAME>demo.kullanici</USER_NAME>")));
    EXPECT_TRUE(masked.contains(QStringLiteral("<PASSWORD>*****</PASSWORD>")));
    EXPECT_TRUE(masked.contains(QStringLiteral("<h:SECRET_KEY>*****</h:SECRET_KEY>")));
    EXPECT_TRUE(masked.contains(QStringLiteral("<h:SESSION_ID>*****</h:SESSION_ID>")));

    // Same elements, prefixes, namespaces and texts, except the three secrets.
    QStringList expected = structure(kLoginRequest);
    for (QString& item : expected)
        if (item == "#-1" || item == "#Key-77z" || item == "#Pw!9<x&y")
            item = QStringLiteral("#*****");
    EXPECT_EQ(structure(masked), expected);
}

TEST(SoapSecretMask, WellFormedCases) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        // The content of a secret element goes whole, child elements included.
        {"<a><PASSWORD><x>sır1</x>sır2<PASSWORD>sır3</PASSWORD></PASSWORD><b>kalır</b></a>",
         "<a><PASSWORD>*****</PASSWORD><b>kalır</b></a>"},
        // Any namespace, any letter case, CDATA as well.
        {"<a "
         "xmlns:q=\"urn:q\"><q:Password><![CDATA[sır4]]></q:Password><q:session_id>sır5</q:session_id></a>",
         "<a xmlns:q=\"urn:q\"><q:Password>*****</q:Password><q:session_id>*****</q:session_id></a>"},
        // Attributes named so, in any namespace; other attributes kept.
        {"<Auth xmlns:k=\"urn:k\" user=\"u1\" PASSWORD=\"sır6\" k:SECRET_KEY=\"sır7\"/>",
         "<Auth xmlns:k=\"urn:k\" user=\"u1\" PASSWORD=\"*****\" k:SECRET_KEY=\"*****\"/>"},
        // A commented-out credential is still in the trace.
        {"<a><!-- <PASSWORD>sır8</PASSWORD> --><b/></a>", "<a><!-- <PASSWORD>*****</PASSWORD> --><b/></a>"},
        // Nothing to hide in an empty element; names that merely contain the word stay.
        {"<a><PASSWORD/><OLD_PASSWORD_HINT>ipucu</OLD_PASSWORD_HINT></a>",
         "<a><PASSWORD/><OLD_PASSWORD_HINT>ipucu</OLD_PASSWORD_HINT></a>"},
    };
    for (const Case& c : cases) {
        const QString masked = soaptrace::maskSoapSecrets(c.in);
        EXPECT_EQ(masked, c.out) << c.in.toStdString();
        EXPECT_FALSE(masked.contains(QStringLiteral("sır"))) << masked.toStdString();
    }
}

TEST(SoapSecretMask, BrokenMessagesDoNotLeak) {
    struct Case {
        QString in;
        QStringList kept;
    };
    const Case cases[] = {
        // Cut off inside the password.
        {"<Login><USER_NAME>demo</USER_NAME><PASSWORD>sır1",
         {"<USER_NAME>demo</USER_NAME>", "<PASSWORD>*****"}},
        // A prefix that no declaration binds.
        {"<ns:Login><ns:PASSWORD>sır2</ns:PASSWORD><ns:USER_NAME>demo</ns:USER_NAME></ns:Login>",
         {"<ns:PASSWORD>*****</ns:PASSWORD>", "<ns:USER_NAME>demo</ns:USER_NAME>"}},
        // Mismatched end tags and a second root.
        {"<Login><SESSION_ID>sır3</session_id></Login2><x/>",
         {"<SESSION_ID>*****</session_id></Login2><x/>"}},
        // An open quote would otherwise swallow the tags that follow it.
        {"<a b=\"x><PASSWORD>sır4</PASSWORD><c d=\"y>", {"<PASSWORD>*****</PASSWORD>"}},
        // Attributes of a broken message, quoted, unquoted and unterminated.
        {"<a PASSWORD='sır5' SECRET_KEY=sır6 user=\"u\"><b>",
         {"PASSWORD='*****'", "SECRET_KEY=*****", "user=\"u\""}},
        {"<a user=\"u\" PASSWORD=\"sır7>metin", {"user=\"u\"", "PASSWORD=\"*****>metin"}},
        // Nested secrets: the outer one is masked up to its own end tag.
        {"<PASSWORD><PASSWORD>sır8</PASSWORD>sır9</PASSWORD><after>1</after><unclosed>",
         {"<PASSWORD>*****</PASSWORD><after>1</after><unclosed>"}},
        // Text with a lone '<' and an undeclared entity stays readable.
        {"<hata>3 < 4 &nbsp;</hata><PASSWORD>sır10</PASSWORD>", {"<hata>3 < 4 &nbsp;</hata>"}},
        // A tag that lost its '>' ends at the next '<': the secret element after it is still seen.
        {"<x<Password>sır11</Password><y>kalır</y>", {"<x<Password>*****</Password><y>kalır</y>"}},
        {"</x<SECRET_KEY>sır12</SECRET_KEY>", {"</x<SECRET_KEY>*****</SECRET_KEY>"}},
        {"<a<b<PASSWORD>sır13", {"<a<b<PASSWORD>*****"}},
        {"<x y=\"1\"<SESSION_ID>sır14</SESSION_ID><z/>", {"<x y=\"1\"<SESSION_ID>*****</SESSION_ID><z/>"}},
        // A secret value cut by such a '<' may go on behind it: the rest of the text is masked.
        {"<a PASSWORD=\"sır15<b>sır16\"><c>sır17</c>", {"<a PASSWORD=\"*****"}},
        {"<a PASSWORD=sır18<b>sır19", {"<a PASSWORD=*****"}},
    };
    for (const Case& c : cases) {
        const QString masked = soaptrace::maskSoapSecrets(c.in);
        EXPECT_FALSE(masked.contains(QStringLiteral("sır"))) << c.in.toStdString() << "\n"
                                                             << masked.toStdString();
        for (const QString& k : c.kept)
            EXPECT_TRUE(masked.contains(k)) << k.toStdString() << "\n" << masked.toStdString();
    }

    // A broken reply without secrets (an HTML error page) is written as it came.
    const QString html = QStringLiteral("<html><body><h1>502 Bad Gateway</h1><br><hr>nginx</body></html>");
    EXPECT_EQ(soaptrace::maskSoapSecrets(html), html);
}

class FrmDataSoapTrace : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::startProgramIn(m_prog.path());
        QDir().mkpath(AktifDizin.dir_Temp);
        m_data = std::make_unique<TfrmData>();
    }
    void TearDown() override {
        m_data.reset();
        testenv::endProgram();
    }
    static QString read(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    testenv::ProgramFolder m_prog;
    std::unique_ptr<TfrmData> m_data;
};

TEST_F(FrmDataSoapTrace, EachCallOverwritesItsFile) {
    const QString before = AktifDizin.dir_Temp + "tmp_eftr_soap_BeforeExecute.xml";
    const QString after = AktifDizin.dir_Temp + "tmp_eftr_soap_afterexecute.xml";

    m_data->soapBeforeExecute(kLoginRequest);
    const QString written = read(before);
    EXPECT_EQ(written, soaptrace::maskSoapSecrets(kLoginRequest));
    EXPECT_TRUE(written.contains(QStringLiteral("demo.kullanici")));
    EXPECT_FALSE(written.contains(QStringLiteral("Key-77z")));
    EXPECT_FALSE(QFile::exists(after));

    const QString reply = QStringLiteral("<r><SESSION_ID>oturum-42</SESSION_ID><ÜNVAN>Şirket Ğ</ÜNVAN></r>");
    m_data->soapAfterExecute(reply);
    EXPECT_EQ(read(after), QStringLiteral("<r><SESSION_ID>*****</SESSION_ID><ÜNVAN>Şirket Ğ</ÜNVAN></r>"));

    // A shorter message leaves nothing of the longer one behind.
    m_data->soapBeforeExecute(QStringLiteral("<kisa/>"));
    EXPECT_EQ(read(before), QStringLiteral("<kisa/>"));
    EXPECT_EQ(read(after), QStringLiteral("<r><SESSION_ID>*****</SESSION_ID><ÜNVAN>Şirket Ğ</ÜNVAN></r>"));
}

TEST_F(FrmDataSoapTrace, WriteFailureReachesTheCall) {
    // A file where the temporary folder should be.
    QFile blocker(m_prog.file("engel"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AktifDizin.dir_Temp = m_prog.file("engel/");
    try {
        m_data->soapBeforeExecute(kLoginRequest);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(
            QString::fromStdString(e.what()).contains(QStringLiteral("tmp_eftr_soap_BeforeExecute.xml")));
    }
    AktifDizin.dir_Temp.clear();
    EXPECT_THROW(m_data->soapAfterExecute(kLoginRequest), std::runtime_error);
}

} // namespace
