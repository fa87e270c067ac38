#pragma once

#include <QHash>
#include <QString>
#include <optional>

// A zone or visit frequency text of a clients file that names no stored
// record, once per column however many rows hold it.
struct UnknownValue {
    enum class Kind { zone, visit };
    Kind kind = Kind::zone;
    // As the first row holding it spells it.
    QString text;
    bool operator==(const UnknownValue&) const = default;
};

// What the user answered in the preview for the unknown values of a file.
// One answer stands for every row holding the value, whatever its case or
// blanks around. A value without answer leaves those rows invalid.
class UnknownValueChoices {
public:
    // `recordId` empty: the cells are read as empty.
    void choose(const UnknownValue& value, const QString& recordId);
    void forget(const UnknownValue& value);
    // None: not answered; an empty id: leave the cell empty.
    std::optional<QString> choice(const UnknownValue& value) const;

private:
    static QString key(const UnknownValue& value);
    QHash<QString, QString> m_choices;
};
