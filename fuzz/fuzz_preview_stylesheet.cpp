// The preview's reader of a document's stylesheet instruction (<?xml-stylesheet ... href="..."?>)
// on any document: it ends and names a design or nothing. And the instruction the invoice writer
// puts into a document for a design path reads back as that very path.

#include "einvoice/UblWriter.h"
#include "einvoice/forms/HtmlPreview.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    (void)htmlpreview::stilYolu(input);

    // The input as a design path. Paths that are addresses ("file:...") are read as addresses, and
    // a CR is a line break to XML: neither stands for itself.
    const QString yol = fuzz::text(data, size);
    bool sade = !yol.isEmpty() && !yol.contains(QLatin1Char(':')) && !yol.contains(QLatin1Char('\r'));
    for (const QChar c : yol)
        sade = sade && (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n')) &&
               !c.isSurrogate() && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF &&
               c != QChar::ReplacementCharacter;
    if (sade) {
        const QByteArray doc =
            "<?xml version=\"1.0\"?>\n<?xml-stylesheet " + ubl::stilTalimati(yol).toUtf8() + "?>\n<Invoice/>";
        fuzz::requireSame(yol, htmlpreview::stilYolu(doc), "the written instruction reads back as its path");
    }
    return 0;
}
