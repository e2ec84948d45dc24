// The integrator's replies on any body, through the readers of the operations the program calls:
// each gives its reply or a platform::Error, never another failure. A body nested deeper than the
// limit is refused by each reader, and an accepted login never carries a session id longer than
// its limit.

#include "einvoice/EFaturaEDMPort.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Error.h"
#include "platform/http/SoapClient.h"

#include <QXmlStreamReader>

#include <functional>
#include <utility>

namespace {

// The deepest nesting a well-formed reading meets before any error.
int depthOf(const QByteArray& body) {
    QXmlStreamReader xml(body);
    int depth = 0, deepest = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            deepest = std::max(deepest, ++depth);
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return deepest;
}

// True when `read` accepted the body.
template <typename F> bool accepted(F read) {
    try {
        read();
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace edm;
    const QByteArray body = fuzz::bytes(data, size);
    const bool tooDeep = depthOf(body) > platform::http::kMaxXmlDepth;
    // Each reader whose reply element the body names, the login's for any other body (a fault, a
    // broken text): a mutation of the name moves the input to another reader.
    const std::pair<const char*, std::function<void()>> readers[] = {
        {"LoginResponse",
         [&] {
             const LoginResponse r = yanit::Login(body);
             fuzz::require(!r.SESSION_ID || r.SESSION_ID->trimmed().size() <= kMaxSessionIdLength,
                           "a login reply with a session id over the limit was accepted");
         }},
        {"LoadInvoiceResponse", [&] { yanit::LoadInvoice(body); }},
        {"SendInvoiceResponse", [&] { yanit::SendInvoice(body); }},
        {"GetInvoiceResponse", [&] { yanit::GetInvoice(body); }},
        {"MarkInvoiceResponse", [&] { yanit::MarkInvoice(body); }},
        {"CheckUserResponse", [&] { yanit::CheckUser(body); }},
        {"CheckCounterResponse", [&] { yanit::CheckCounter(body); }},
        {"GetInvoiceStatusResponse", [&] { yanit::GetInvoiceStatus(body); }},
        {"SendInvoiceResponseWithServerSignResponse",
         [&] { yanit::SendInvoiceResponseWithServerSign(body); }},
    };
    int ran = 0, read = 0;
    for (const auto& [element, reader] : readers) {
        if (!body.contains(element))
            continue;
        ++ran;
        read += accepted(reader);
    }
    if (ran == 0)
        read += accepted(readers[0].second);
    if (tooDeep)
        fuzz::require(read == 0, "a reply nested deeper than the limit was read");
    return 0;
}
