// The SOAP trace mask on any message, well-formed or not: it must end and give a text; masking a
// masked message again must change nothing (a trace is never masked differently twice).

#include "data/SoapSecretMask.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString once = soaptrace::maskSoapSecrets(fuzz::text(data, size));
    fuzz::requireSame(once, soaptrace::maskSoapSecrets(once), "masking a masked message changes it");
    return 0;
}
