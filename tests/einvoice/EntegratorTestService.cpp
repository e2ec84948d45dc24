// The tests' integrator on its own, for trying the e-invoice screens by hand: plain HTTP on
// 127.0.0.1 (the program warns about that), any login accepted, one registered receiver. It prints
// what to put on the company card and serves until it is stopped. Test data only.
//
//   entegrator_testservice [receiver-tax-number] [receiver-title]

#include "tests/einvoice/EntegratorTestServer.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString vkn = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("9876543210");
    const QString unvan =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("ALICI GIDA SANAYİ VE TİCARET A.Ş.");

    entegratortest::EntegratorTestServer server(entegratortest::EntegratorTestServer::Scheme::Http);
    entegratortest::Mailbox m;
    m.identifier = vkn;
    m.alias = QStringLiteral("urn:mail:defaultpk@alici.example");
    m.title = unvan;
    server.addUser(m);
    server.setRenderDocuments(true); // the documents a download asks for (PDF, HTML)

    std::printf("Integrator test service on %s (tests only; any login, SMS code 123456).\n"
                "Company card: E_FATURA=True, EFTR_DEFURL=%s, EFTR_DEFWSDL=%s, EFTR_USEWDSL=False,\n"
                "EFATURA_GIB_MUKELLEFTURU=efatura or interaktif; registered receiver %s.\n",
                qPrintable(server.serviceUrl()), qPrintable(server.serviceUrl()),
                qPrintable(server.wsdlUrl()), qPrintable(vkn));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
