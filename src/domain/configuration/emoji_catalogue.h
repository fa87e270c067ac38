#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The emoji the picker offers, read from the table made at build time from
// Unicode's emoji test data ("group<TAB>emoji<TAB>English name" per line).
// Skin-tone variants are not listed on their own: they are reached from
// their base emoji through skinToned().
class EmojiCatalogue {
public:
    struct Emoji {
        QString text;
        QString name;
    };
    struct Group {
        QString name;
        QList<Emoji> emojis;
    };

    // The five Fitzpatrick tones, lightest first, as the names spell them.
    static const QStringList& skinTones();

    static EmojiCatalogue parse(const QString& table);
    // The table packaged with the application (":/emoji/emoji.tsv").
    static const EmojiCatalogue& builtIn();

    const QList<Group>& groups() const { return m_groups; }
    // `emoji` in `tone` (0 = none, 1–5 lightest to darkest) when Unicode
    // has that variant; otherwise `emoji` itself.
    QString skinToned(const QString& emoji, int tone) const;

private:
    QList<Group> m_groups;
    QHash<QString, QString> m_nameOf;   // emoji → name
    QHash<QString, QString> m_byName;   // name → emoji, variants included
};

// The recently chosen emojis, most recent first, kept in the preferences.
class RecentEmojis {
public:
    static constexpr int maxCount = 28;
    static QStringList load();
    // Moves `emoji` to the front, dropping the oldest beyond maxCount.
    static void remember(const QString& emoji);
};
