// The SQL Server engine: the OLE DB to FreeTDS ODBC mapping, password masking, and a connect to a
// closed port that must fail cleanly. No SQL Server runs on these machines.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlServerEngine.h"
#include "tests/support/TestEnv.h"

#include <QSqlDatabase>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

using testenv::messageOf;

// A loopback port that nothing listens on: bound by us, then released.
int closedLoopbackPort() {
    // Binding to port 0 lets the kernel pick a free loopback port; getsockname then reads back
    // which port it picked, and closing the socket releases it, so nothing listens there
    // afterwards.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    // If socket, bind or getsockname fails, the function returns -1, and the connect test stops at
    // ASSERT_GT(port, 0). Because of the short-circuit, bind is tried only on a valid fd.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    // sin_port is in network byte order, so ntohs converts it before the socket is closed.
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

} // namespace

// Each expected string must match exactly, key order and semicolons included. From the cases: 1433
// is added only when no instance and no port are given; a named instance gets no PORT; "host,
// 1500" is split and trimmed; a "tcp:" prefix and the instance are dropped when a port is given;
// "(local)" becomes localhost; Provider, Persist Security Info and Network Library never appear;
// an empty Password produces no PWD.
TEST(SqlServerMappingTest, OleDbStringsBecomeFreeTdsStrings) {
    struct Case {
        QString oledb;
        QString odbc;
    };
    const Case cases[] = {
        // as the connect operation builds it: SQL login over TCP
        {"Initial Catalog=PENDRA;Data Source=SRV01;Provider=SQLOLEDB.1;Persist Security Info=False;User "
         "ID=sa;"
         "Password=p@ss;Network Library=DBMSSOCN",
         "DRIVER={FreeTDS};SERVER=SRV01;PORT=1433;DATABASE=PENDRA;UID=sa;PWD=p@ss;TDS_Version=7.4;"
         "ClientCharset=UTF-8;"},
        {"Initial Catalog=PENDRA;Data Source=SRV01\\SQLEXPRESS;Provider=SQLOLEDB.1;Persist Security "
         "Info=False;"
         "User ID=sa;Password=x",
         "DRIVER={FreeTDS};SERVER=SRV01\\SQLEXPRESS;DATABASE=PENDRA;UID=sa;PWD=x;TDS_Version=7.4;"
         "ClientCharset=UTF-8;"},
        {"Initial Catalog=master;Data Source=db.example, 1500;Provider=SQLOLEDB.1;User ID=sa;Password=x",
         "DRIVER={FreeTDS};SERVER=db.example;PORT=1500;DATABASE=master;UID=sa;PWD=x;TDS_Version=7.4;"
         "ClientCharset=UTF-8;"},
        {"Data Source=tcp:SRV\\INST,1600;Provider=SQLOLEDB.1;User ID=sa;Password=x",
         "DRIVER={FreeTDS};SERVER=SRV;PORT=1600;UID=sa;PWD=x;TDS_Version=7.4;ClientCharset=UTF-8;"},
        {"Data Source=(local);Initial Catalog=A;Provider=SQLOLEDB.1;User ID=u;Password=p",
         "DRIVER={FreeTDS};SERVER=localhost;PORT=1433;DATABASE=A;UID=u;PWD=p;TDS_Version=7.4;ClientCharset="
         "UTF-8;"},
        // a password with ODBC's separators travels in braces
        {"Data Source=S;Provider=SQLOLEDB.1;User ID=u;Password=\"a;b}c\"",
         "DRIVER={FreeTDS};SERVER=S;PORT=1433;UID=u;PWD={a;b}}c};TDS_Version=7.4;ClientCharset=UTF-8;"},
        {"Initial Catalog=Şirket Verisi;Data Source=S;Provider=SQLOLEDB.1;User ID=u;Password=",
         "DRIVER={FreeTDS};SERVER=S;PORT=1433;DATABASE=Şirket "
         "Verisi;UID=u;TDS_Version=7.4;ClientCharset=UTF-8;"},
    };
    // Streaming the OLE DB input names the failing case in the gtest output.
    for (const Case& c : cases)
        EXPECT_EQ(toOdbcConnectionString(c.oledb), c.odbc) << c.oledb.toStdString();
}

// Only the start of each message is checked. The port cases expect the rejected value echoed back:
// 99999 is above 65535 and "abc" is not a number. Both an empty and a missing Data Source give the
// same message.
TEST(SqlServerMappingTest, WhatFreeTdsCannotDoIsRefusedClearly) {
    struct Case {
        QString oledb;
        QString start;
    };
    const Case cases[] = {
        {"Initial Catalog=A;Data Source=S;Provider=SQLOLEDB.1;Persist Security Info=False;Integrated "
         "Security=SSPI;"
         "Network Library=DBMSSOCN",
         "SQL Server'a Windows kimlik doğrulamasıyla"},
        {"Initial Catalog=A;Data Source=;Provider=SQLOLEDB.1;User ID=u;Password=p",
         "SQL Server adı tanımsız"},
        {"Initial Catalog=A;Provider=SQLOLEDB.1", "SQL Server adı tanımsız"},
        {"Data Source=S,99999;Provider=SQLOLEDB.1", "SQL Server bağlantı noktası geçersiz: 99999"},
        {"Data Source=S,abc;Provider=SQLOLEDB.1", "SQL Server bağlantı noktası geçersiz: abc"},
    };
    for (const Case& c : cases) {
        // The mapped string is discarded here; only the error text that messageOf returns for the
        // call is checked.
        const QString message = messageOf([&] { toOdbcConnectionString(c.oledb); });
        EXPECT_TRUE(message.startsWith(c.start)) << message.toStdString();
    }
}

// The whole PWD value becomes five stars whatever its length. A braced value is masked up to its
// closing brace, so ";" and "}}" inside it do not leak and "X=1" survives. The key matches
// case-insensitively ("pwd"), and a string without PWD comes back unchanged.
TEST(SqlServerMappingTest, PasswordsAreMasked) {
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"DRIVER={FreeTDS};SERVER=S;UID=u;PWD=secret;TDS_Version=7.4;",
         "DRIVER={FreeTDS};SERVER=S;UID=u;PWD=*****;TDS_Version=7.4;"},
        {"SERVER=S;PWD={a;b}}c};X=1", "SERVER=S;PWD=*****;X=1"},
        {"server=S;pwd=secret", "server=S;pwd=*****"},
        {"SERVER=S;UID=u", "SERVER=S;UID=u"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(maskOdbcPassword(c.in), c.out) << c.in.toStdString();
}

// Names keep their colon and are listed once each, in first-seen order, so ":A" used twice gives
// one entry. Colons inside '...' or "..." literals, inside [bracketed] names (with "]]" escapes),
// in "::" casts and in times such as '12:30' are not placeholders, and a doubled '' keeps a
// literal open.
TEST(SqlServerMappingTest, PlaceholdersAreFoundAsTheDriverFindsThem) {
    struct Case {
        QString sql;
        QStringList names;
    };
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b_2", {":A", ":b_2"}},
        {"UPDATE T SET A = :A WHERE B = :A OR C = :KEY", {":A", ":KEY"}},
        {"SELECT ':X', \":Y\", [c:D], [e]]:F] FROM T WHERE E = :E", {":E"}},
        {"SELECT CONVERT(VARCHAR, x)::text, '12:30' FROM T", {}},
        {"SELECT [a]]:x]]], ##t.[:y] FROM #gecici WHERE B = :B", {":B"}}, // T-SQL names and temp tables
        {"SELECT 'it''s :no' FROM T WHERE C = :C", {":C"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namedPlaceholders(c.sql), c.names) << c.sql.toStdString();
    // The driver would cut ":TARİH" to ":TAR" and send the rest as SQL.
    EXPECT_TRUE(messageOf([] {
                    namedPlaceholders(QStringLiteral("WHERE TARIH = :TARİH"));
                }).endsWith(QStringLiteral(": :TARİ")));
}

// The refusal comes when open() is called, not when setConnectionString is, and the message names
// Integrated Security.
TEST(SqlServerConnectTest, IntegratedSecurityFailsAtOpen) {
    Connection conn;
    conn.setConnectionString(QStringLiteral("Initial Catalog=A;Data Source=127.0.0.1;Provider=SQLOLEDB.1;"
                                            "Persist Security Info=False;Integrated Security=SSPI"));
    EXPECT_TRUE(messageOf([&] { conn.open(); }).contains(QStringLiteral("Integrated Security")));
    EXPECT_FALSE(conn.isOpen());
}

TEST(SqlServerConnectTest, AClosedPortFailsCleanlyWithoutThePassword) {
    // Without the QODBC plugin the test stops here and names the package that provides it.
    ASSERT_TRUE(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) << "libqt6sql6-odbc is needed";
    const int port = closedLoopbackPort();
    ASSERT_GT(port, 0);
    const QString password = QStringLiteral("Gizli-Parola-987");
    Connection conn;
    conn.setConnectionString(
        QStringLiteral("Initial Catalog=PENDRA;Data Source=127.0.0.1,%1;Provider=SQLOLEDB.1;"
                       "Persist Security Info=False;User ID=sa;Password=%2;"
                       "Network Library=DBMSSOCN")
            .arg(port)
            .arg(password));
    // A snapshot of the QSqlDatabase registry, so the test can show that two failed opens left no
    // named connection behind.
    const QStringList namesBefore = QSqlDatabase::connectionNames();
    for (int attempt = 0; attempt < 2; ++attempt) { // a retry after a failure works the same
        const QString message = messageOf([&] { conn.open(); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("SQL Server'a bağlanılamadı: ")))
            << message.toStdString();
        // The error text must not contain the password, even though the mapped ODBC string carries
        // it in PWD.
        EXPECT_FALSE(message.contains(password));
        EXPECT_FALSE(conn.isOpen());
    }
    EXPECT_EQ(QSqlDatabase::connectionNames(), namesBefore) << "a failed connect leaves no connection behind";
    // After a failed open, execute refuses with the not-open message instead of using a half-made
    // connection.
    EXPECT_EQ(messageOf([&] { conn.execute(QStringLiteral("SELECT 1")); }),
              QStringLiteral("Veritabanı bağlantısı açık değil."));
}
