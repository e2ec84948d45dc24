// The SOAP trace mask on any message, well-formed or not: it must end and give a text. Masking the
// masked form of a well-formed message again must change nothing; a broken message is masked by a
// scan that may mask more on a second pass, never less.

#include "data/SoapSecretMask.h"
#include "fuzz/FuzzSupport.h"

#include <QXmlStreamReader>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString message = fuzz::text(data, size);
    const QString once = soaptrace::maskSoapSecrets(message);
    const QString twice = soaptrace::maskSoapSecrets(once);
    QXmlStreamReader reader(message);
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        fuzz::requireSame(once, twice, "masking a masked message changes it");
    return 0;
}
