// The SOAP trace mask on any message, well-formed or not: it must end and give a text; masking a
// masked message again must change nothing (a trace is never masked differently twice).

#include "data/frmData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString once = TfrmData::maskSoapSecrets(fuzz::text(data, size));
    fuzz::requireSame(once, TfrmData::maskSoapSecrets(once), "masking a masked message changes it");
    return 0;
}
