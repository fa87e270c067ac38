/*
 * Masks secret values by scanning the reply's own text instead of writing the parsed JSON out
 * again, which would lose spacing and member order. maskSecrets() first lets Qt confirm that the
 * body is a JSON object; the simple scanners below it rely on that and do no validation
 * themselves. They only work out where a string or value ends, and run to the end of the text if
 * no end is found.
 */
#include "shared/auth/secret_masking.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
const QString kMask = QStringLiteral("\"***\"");

bool isSecretKey(const QString& key) {
    return key == QLatin1String("api_key") || key == QLatin1String("claim_token");
}

// End (one past) of the string token that opens at `start` (a quote).
qsizetype stringEnd(const QString& text, qsizetype start) {
    // The character after a backslash is skipped, so an escaped quote does not end the token.
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        if (text[i] == u'\\')
            ++i;
        else if (text[i] == u'"')
            return i + 1;
    }
    return text.size();
}

qsizetype skipSpace(const QString& text, qsizetype i) {
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

// End (one past) of the JSON value that starts at `start`.
qsizetype valueEnd(const QString& text, qsizetype start) {
    if (start >= text.size())
        return start;
    const QChar first = text[start];
    if (first == u'"')
        return stringEnd(text, start);
    if (first == u'{' || first == u'[') {
        int depth = 0;
        for (qsizetype i = start; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'"') {
                // Strings are stepped over whole, so a bracket inside one does not change the
                // depth. The minus one makes up for the loop's own increment.
                i = stringEnd(text, i) - 1;
            } else if (c == u'{' || c == u'[') {
                ++depth;
            } else if (c == u'}' || c == u']') {
                if (--depth == 0)
                    return i + 1;
            }
        }
        return text.size();
    }
    // Numbers, true, false and null have no closing mark: they run up to a comma, a closing
    // bracket or white space.
    qsizetype i = start;
    while (i < text.size() && text[i] != u',' && text[i] != u'}' && text[i] != u']' && !text[i].isSpace())
        ++i;
    return i;
}

QString decodedKey(const QString& token) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + token.toUtf8() + "]");
    return doc.array().first().toString();
}
} // namespace

QString maskSecrets(const QString& body) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return body;
    // The text is valid JSON: every string token is found by its quotes, and
    // a string followed by ':' is a member name.
    QString out;
    out.reserve(body.size());
    qsizetype i = 0;
    while (i < body.size()) {
        if (body[i] != u'"') {
            out += body[i++];
            continue;
        }
        const qsizetype end = stringEnd(body, i);
        const QString token = body.mid(i, end - i);
        out += token;
        i = end;
        const qsizetype colon = skipSpace(body, i);
        // A string value has no colon after it, so one that happens to read "api_key" is copied
        // like other text.
        if (colon >= body.size() || body[colon] != u':' || !isSecretKey(decodedKey(token)))
            continue;
        const qsizetype valueStart = skipSpace(body, colon + 1);
        out += body.mid(i, valueStart - i);
        out += kMask;
        // In {"api_key": "k1"} the name ends at 10, the value starts at 12 and copying resumes at
        // 16, the closing brace. An object or array as value is skipped whole.
        i = valueEnd(body, valueStart);
    }
    return out;
}
