/*
 * Turns a tab-separated table into emoji groups for display and two hashes for lookup, and keeps a
 * short list of recent choices in QSettings. parse() puts every well-formed line in both hashes
 * but lists only the emojis without a skin tone. skinToned() then goes from emoji to name, adds
 * the tone to the name, and goes back from name to emoji.
 */
#include "domain/configuration/emoji_catalogue.h"

#include <QFile>
#include <QSettings>

namespace {
const QString kRecentKey = QStringLiteral("emojiPicker/recent");
}

const QStringList& EmojiCatalogue::skinTones() {
    static const QStringList tones = {QStringLiteral("light skin tone"), QStringLiteral("medium-light skin tone"),
                                      QStringLiteral("medium skin tone"), QStringLiteral("medium-dark skin tone"),
                                      QStringLiteral("dark skin tone")};
    return tones;
}

EmojiCatalogue EmojiCatalogue::parse(const QString& table) {
    EmojiCatalogue catalogue;
    const QStringList lines = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A line without exactly three fields is skipped and the rest of the table is still read.
        if (fields.size() != 3)
            continue;
        const QString& group = fields.at(0);
        const QString& text = fields.at(1);
        const QString& name = fields.at(2);
        catalogue.m_byName.insert(name, text);
        catalogue.m_nameOf.insert(text, name);
        // This test comes after the hash inserts, so variants stay reachable by skinToned()
        // although no group lists them.
        if (name.contains(QLatin1String("skin tone")))
            continue;
        // Only the last group is compared, so the lines of a group must stand together; a name
        // that returns later opens a second group.
        if (catalogue.m_groups.isEmpty() || catalogue.m_groups.last().name != group)
            catalogue.m_groups.append({group, {}});
        catalogue.m_groups.last().emojis.append({text, name});
    }
    return catalogue;
}

// The table is read once, on the first call; if the resource cannot be opened, the catalogue stays
// empty for the whole run.
const EmojiCatalogue& EmojiCatalogue::builtIn() {
    static const EmojiCatalogue catalogue = [] {
        QFile file(QStringLiteral(":/emoji/emoji.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return EmojiCatalogue();
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return catalogue;
}

// For an emoji named "waving hand" and tone 2, the name looked up is "waving hand: medium-light
// skin tone", at index 1 of the tones.
QString EmojiCatalogue::skinToned(const QString& emoji, int tone) const {
    if (tone <= 0 || tone > skinTones().size())
        return emoji;
    const auto name = m_nameOf.constFind(emoji);
    if (name == m_nameOf.constEnd())
        return emoji;
    return m_byName.value(*name + QStringLiteral(": ") + skinTones().at(tone - 1), emoji);
}

QStringList RecentEmojis::load() {
    return QSettings().value(kRecentKey).toStringList().mid(0, maxCount);
}

void RecentEmojis::remember(const QString& emoji) {
    QStringList recent = load();
    // Removing the old entry first keeps the list free of duplicates: choosing c in a, b, c gives
    // c, a, b.
    recent.removeAll(emoji);
    recent.prepend(emoji);
    QSettings().setValue(kRecentKey, recent.mid(0, maxCount));
}
