// The SOAP client's reading of a WSDL document on any body: it gives the address of the asked
// port or a platform::Error, never another failure; an address it gives has a scheme and a host.

#include "fuzz/FuzzSupport.h"
#include "platform/Error.h"
#include "platform/http/SoapClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QUrl wsdl(QStringLiteral("https://127.0.0.1/EFaturaEDM21ea/EFaturaEDM.svc?singleWsdl"));
    try {
        const QUrl address = platform::http::wsdlAddress(
            fuzz::bytes(data, size), QStringLiteral("EFaturaEDM"), QStringLiteral("EFaturaEDMPort"), wsdl);
        fuzz::require(address.isValid() && !address.scheme().isEmpty() && !address.host().isEmpty(),
                      "a WSDL address without a scheme or host was given");
    } catch (const platform::Error&) {
    }
    return 0;
}
