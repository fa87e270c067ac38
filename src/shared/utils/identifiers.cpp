/*
 * Derives identifiers from names by lower-casing, folding accents and dropping whatever lies
 * outside a small ASCII set. The generators with a fixed prefix share generateSlugId(), while
 * generateLocationId() keeps word breaks as hyphens. generateMachineUid() splits at the colons
 * that generateLocationId() puts in, so the two must change together. Altering any folding step
 * changes the identifier that an existing name gives.
 */
#include "shared/utils/identifiers.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct Fold {
    const char16_t* characters;
    const char16_t* replacement;
};

// Lower-case letters suffice because foldAccents() lower-cases first. A letter missing here, such
// as "ø", passes through foldAccents() unchanged and is then dropped from slugs.
constexpr Fold kFolds[] = {
    {u"àáâãäå", u"a"}, {u"èéêë", u"e"}, {u"ìíîï", u"i"}, {u"òóôõö", u"o"}, {u"ùúûü", u"u"},
    {u"ýÿ", u"y"},     {u"ñ", u"n"},    {u"ç", u"c"},    {u"œ", u"oe"},    {u"æ", u"ae"},
};

// The white space of ECMAScript's \s, which the identifiers were first defined
// with; PCRE's own \s differs on U+0085 and U+FEFF.
const QRegularExpression& whiteSpaceRuns() {
    static const QRegularExpression re(
        QStringLiteral("[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
                       "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]+"));
    return re;
}

} // namespace

QString foldAccents(const QString& text) {
    QString result = text.toLower();
    for (const Fold& fold : kFolds) {
        const QString replacement = QString::fromUtf16(fold.replacement);
        for (const char16_t* c = fold.characters; *c; ++c)
            result.replace(QChar(*c), replacement);
    }
    return result;
}

// "Café Crème 2" with the prefix "item-" gives "item-cafecreme2". Names that differ only in spaces
// or punctuation give the same result, and a name with no usable character gives the bare prefix.
QString generateSlugId(const QString& name, const QString& prefix) {
    static const QRegularExpression notSlug(QStringLiteral("[^a-z0-9]"));
    QString slug = foldAccents(name);
    slug.remove(QLatin1Char(' '));
    slug.remove(notSlug);
    return prefix + slug;
}

QString generateCategoryId(const QString& name) {
    return generateSlugId(name, QStringLiteral("cat-"));
}
QString generateItemId(const QString& name) {
    return generateSlugId(name, QStringLiteral("item-"));
}
QString generateMachineTypeId(const QString& name) {
    return generateSlugId(name, QStringLiteral("mt-"));
}
QString generateZoneId(const QString& name) {
    return generateSlugId(name, QStringLiteral("zone-"));
}
QString generateClientId(const QString& name) {
    return generateSlugId(name, QStringLiteral("client-"));
}

QString generateLocationId(const QString& description, const QString& clientId) {
    static const QRegularExpression notSlug(QStringLiteral("[^a-z0-9-]"));
    static const QRegularExpression hyphenRuns(QStringLiteral("-+"));
    static const QRegularExpression edgeHyphen(QStringLiteral("^-|-$"));
    // The order matters. White space must become hyphens before the filter would delete it, and
    // runs are merged after the filter because removing a character can bring two hyphens
    // together: "Hall & Café" becomes "hall-&-cafe", then "hall--cafe", then "hall-cafe".
    QString slug = foldAccents(description);
    slug.replace(whiteSpaceRuns(), QStringLiteral("-"));
    slug.remove(notSlug);
    slug.replace(hyphenRuns, QStringLiteral("-"));
    // Runs are already merged, so at most one hyphen is left at each end.
    slug.remove(edgeHyphen);
    return QStringLiteral("site:") + clientId + QLatin1Char(':') + slug;
}

// Without a location the result ends in "generic:default". A full one such as
// "site:client-acme:hall-a" with type "mt-x" gives "uid:mt-x:client-acme:hall-a".
QString generateMachineUid(const std::optional<QString>& locationId, const QString& machineTypeId) {
    QString clientPart = QStringLiteral("generic");
    QString sitePart = QStringLiteral("default");
    if (locationId && !locationId->isEmpty()) {
        const QStringList parts = locationId->split(QLatin1Char(':'));
        if (parts.size() >= 3) {
            clientPart = parts[1];
            // Further colons in the site part become hyphens, so that it stays a single field of
            // the result.
            sitePart = parts.mid(2).join(QLatin1Char('-'));
        } else if (parts.size() == 2) {
            sitePart = parts[1];
        } else {
            // With no colon at all, the whole text is the site, less the first "site-" found in
            // it: "site-12" gives "12". The 5 is the length of that marker.
            sitePart = *locationId;
            const qsizetype at = sitePart.indexOf(QStringLiteral("site-"));
            if (at >= 0)
                sitePart.remove(at, 5);
        }
    }
    return QStringLiteral("uid:") + machineTypeId + QLatin1Char(':') + clientPart + QLatin1Char(':') +
           sitePart;
}
