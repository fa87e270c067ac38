#pragma once

#include <QList>
#include <QString>

// One line of a catalogue list, as the pane draws it: a record card or the
// heading of a group of cards. The panes' controllers build these, so the
// order, grouping and counting rules stay out of the widgets.
struct CatalogueCard {
    enum class Kind { record, group };
    enum class Tone { muted, accent };

    Kind kind = Kind::record;
    QString id;       // the record's identifier; empty for a group heading
    QString emoji;    // drawn large at the left (a category's icon), or empty
    QString icon;     // Material icon name at the left when there is no emoji
    QString title;
    QString subtitle; // empty: none
    Tone subtitleTone = Tone::muted;
    int badge = -1;   // count pill after a group heading's title; -1: none
    // A visit frequency's week strip as the subtitle.
    bool hasWeekStrip = false;
    QList<int> stripDays;
    bool stripTwiceDaily = false;

    bool isRecord() const { return kind == Kind::record; }
    bool operator==(const CatalogueCard&) const = default;
};
