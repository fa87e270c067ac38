#pragma once

#include "domain/configuration/category.h"
#include "domain/configuration/item.h"
#include "domain/refills/refill_summary.h"
#include "shared/utils/week_stepping.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRgb>
#include <QString>
#include <optional>

// The rules the refill history view draws with, kept out of the widgets.

// Week stepping of the history, which reaches week 53 in the years that have
// one (unlike the planning, which steps through 52 weeks).
RefillWeek previousRefillWeek(RefillWeek week);
RefillWeek nextRefillWeek(RefillWeek week);

inline constexpr WeekStepping kRefillStepping{&previousRefillWeek, &nextRefillWeek, &isoWeeksInYear};

// Chip colour of done against planned visits: light grey when nothing was
// planned, then light green, orange or red at ratios ≥ 1, ≥ 0.5 and below.
QRgb visitRatioColor(int done, int planned);

// Item name → category id, for the items with a category; a later item of the
// same name replaces an earlier one.
QHash<QString, QString> itemCategoryMap(const QList<Item>& items);

// One group of a machine visit's items under a category header. `category`
// is empty when no category has the id: the header then reads "Uncategorized".
struct RefillItemGroup {
    QString categoryId; // kUncategorizedGroup for items no catalogue item names
    std::optional<Category> category;
    QList<RefillItem> items;
};
inline const QString kUncategorizedGroup = QStringLiteral("_uncategorized");

// Groups in the order they are shown: by category name (or by the id when the
// category is unknown), case-sensitive, "_uncategorized" last; items keep
// their visit order inside a group.
QList<RefillItemGroup> groupItemsByCategory(const QList<RefillItem>& items,
                                            const QHash<QString, QString>& itemCategories,
                                            const QHash<QString, Category>& categories);

// "1.5 kg", "2 kg", "250 g": grams from 1000 up are shown in kilograms; one
// decimal unless whole; an empty unit leaves the trailing space.
QString formatQuantity(const QString& unit, double quantity);
// "07:05" in local time from an ISO 8601 date-time; the first five characters
// of a text that does not parse; empty stays empty.
QString formatVisitTime(const QString& text);
// "02/03" and "02/03/2026" from an ISO date; a text that does not parse is
// shown unchanged.
QString formatDateShort(const QString& text);
QString formatDateLong(const QString& text);
// Monday … Sunday in the interface language for 0 … 6; empty otherwise.
QString getDayName(int dayOfWeek);

// The operators the view shows: all of them, or the one the filter names.
QList<OperatorSummary> visibleOperators(const DailySummaryResponse& summary,
                                        const std::optional<QString>& operatorFilter);

// The shown week as CSV (RFC 4180, UTF-8 with a byte order mark, CRLF line
// ends): one line per item put into a machine, with the header
// operator, day, client, machine, item, quantity, unit.
QByteArray refillWeekCsv(const QList<OperatorSummary>& operators);
