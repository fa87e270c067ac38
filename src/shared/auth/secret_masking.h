#pragma once

#include <QString>

// A reply body as it may be shown or logged: when it is a JSON object, the
// values of its "api_key" and "claim_token" members (at any depth) read
// "***"; everything else is kept as it was written, spacing and member order
// included. Any other text is returned unchanged.
QString maskSecrets(const QString& body);
