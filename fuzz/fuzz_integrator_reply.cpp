// The integrator's replies on any body, through the reader of every operation the program calls:
// each gives its reply or a platform::Error, never another failure. A body nested deeper than the
// limit is refused by every reader, and an accepted login never carries a session id longer than
// its limit.

#include "einvoice/EFaturaEDMPort.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Error.h"
#include "platform/http/SoapClient.h"

#include <QXmlStreamReader>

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
    const bool any =
        accepted([&] {
            const LoginResponse r = yanit::Login(body);
            fuzz::require(!r.SESSION_ID || r.SESSION_ID->trimmed().size() <= kMaxSessionIdLength,
                          "a login reply with a session id over the limit was accepted");
        }) |
        accepted([&] { yanit::LoadInvoice(body); }) | accepted([&] { yanit::SendInvoice(body); }) |
        accepted([&] { yanit::GetInvoice(body); }) | accepted([&] { yanit::MarkInvoice(body); }) |
        accepted([&] { yanit::CheckUser(body); }) | accepted([&] { yanit::CheckCounter(body); }) |
        accepted([&] { yanit::GetInvoiceStatus(body); }) |
        accepted([&] { yanit::SendInvoiceResponseWithServerSign(body); });
    if (tooDeep)
        fuzz::require(!any, "a reply nested deeper than the limit was read");
    return 0;
}
