#pragma once
// Credentials masked out of a SOAP message before it reaches a trace file. A pure text transform:
// the values of PASSWORD, SECRET_KEY and SESSION_ID elements and attributes (any prefix, any
// letter case) become "*****"; everything else is kept as written.

#include <QString>

namespace soaptrace {

// Well-formed XML is copied token by token; anything else (a broken or cut reply, an HTML error
// page) is scanned tag by tag, and the content of a secret element is masked up to its end tag or,
// without one, to the end of the text. Never throws; any input gives an output without the secrets.
QString maskSoapSecrets(const QString& xml);

} // namespace soaptrace
