/*
 * Turns icon names into glyphs of an icon font and draws them as cached icons. A name is looked up
 * in a table made of a built-in list overlaid with the package's map; its code point is then
 * painted in the asked colour at two pixel sizes. The table and the outcome of the font search are
 * worked out on first use and kept, so a map that appears later is not read until a restart.
 */
#include "ui/theme/icons.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

namespace {

const QString kFamily = QStringLiteral("Material Icons");

// Where the Debian package fonts-material-design-icons-iconfont puts the font
// and its name-to-codepoint map.
const QString kFontPath =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
const QString kCodepointsPath =
    QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");

// The glyphs the screens use, so they still resolve if the package's map is
// missing or renamed.
const QHash<QString, char32_t>& builtInCodepoints() {
    static const QHash<QString, char32_t> table = {
        {QStringLiteral("add"), 0xe145},
        {QStringLiteral("apartment"), 0xea40},
        {QStringLiteral("assignment"), 0xe85d},
        {QStringLiteral("auto_fix_high"), 0xe663},
        {QStringLiteral("bar_chart"), 0xe26b},
        {QStringLiteral("business"), 0xe0af},
        {QStringLiteral("calendar_view_week"), 0xefe8},
        {QStringLiteral("category"), 0xe574},
        {QStringLiteral("check_circle"), 0xe86c},
        {QStringLiteral("clear"), 0xe14c},
        {QStringLiteral("close"), 0xe5cd},
        {QStringLiteral("cloud_off"), 0xe2c1},
        {QStringLiteral("coffee_maker"), 0xeff0},
        {QStringLiteral("content_copy"), 0xe14d},
        {QStringLiteral("dashboard"), 0xe871},
        {QStringLiteral("delete"), 0xe872},
        {QStringLiteral("delete_forever"), 0xe92b},
        {QStringLiteral("domain"), 0xe7ee},
        {QStringLiteral("edit"), 0xe3c9},
        {QStringLiteral("email"), 0xe0be},
        {QStringLiteral("emoji_emotions"), 0xea22},
        {QStringLiteral("error"), 0xe000},
        {QStringLiteral("error_outline"), 0xe001},
        {QStringLiteral("event_repeat"), 0xeb7b},
        {QStringLiteral("filter_alt_off"), 0xeb32},
        {QStringLiteral("filter_list"), 0xe152},
        {QStringLiteral("filter_list_off"), 0xeb57},
        {QStringLiteral("history"), 0xe889},
        {QStringLiteral("info"), 0xe88e},
        {QStringLiteral("inventory"), 0xe179},
        {QStringLiteral("inventory_2"), 0xe1a1},
        {QStringLiteral("local_shipping"), 0xe558},
        {QStringLiteral("location_off"), 0xe0c7},
        {QStringLiteral("location_on"), 0xe0c8},
        {QStringLiteral("logout"), 0xe9ba},
        {QStringLiteral("mail"), 0xe158},
        {QStringLiteral("map"), 0xe55b},
        {QStringLiteral("menu"), 0xe5d2},
        {QStringLiteral("numbers"), 0xeac7},
        {QStringLiteral("open_in_new"), 0xe89e},
        {QStringLiteral("person"), 0xe7fd},
        {QStringLiteral("refresh"), 0xe5d5},
        {QStringLiteral("repeat"), 0xe040},
        {QStringLiteral("restore_from_trash"), 0xe938},
        {QStringLiteral("route"), 0xeacd},
        {QStringLiteral("schedule"), 0xe8b5},
        {QStringLiteral("search"), 0xe8b6},
        {QStringLiteral("settings"), 0xe8b8},
        {QStringLiteral("sync"), 0xe627},
        {QStringLiteral("touch_app"), 0xe913},
        {QStringLiteral("warning"), 0xe002},
        {QStringLiteral("wifi_off"), 0xe648},
    };
    return table;
}

// Reads lines of the form `"name": e145,` from the package's map.
QHash<QString, char32_t> loadCodepoints() {
    // Starting from the built-in glyphs means that a map that cannot be opened still leaves those
    // usable.
    QHash<QString, char32_t> codepoints = builtInCodepoints();
    QFile file(kCodepointsPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return codepoints;
    }
    // Captures the name and 4 to 6 hex digits: `"menu": e5d2` gives "menu" and "e5d2", read in
    // base 16 as 0xe5d2. Text that does not fit the pattern is skipped.
    static const QRegularExpression entry(QStringLiteral(R"re("([a-z0-9_]+)"\s*:\s*([0-9a-fA-F]{4,6}))re"));
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        bool ok = false;
        const uint value = match.captured(2).toUInt(&ok, 16);
        if (ok) {
            // Replaces a built-in entry of the same name, so the installed package's code point
            // wins.
            codepoints.insert(match.captured(1), static_cast<char32_t>(value));
        }
    }
    return codepoints;
}

const QHash<QString, char32_t>& codepoints() {
    static const QHash<QString, char32_t> table = loadCodepoints();
    return table;
}

} // namespace

bool ensureMaterialIconFont() {
    // The lambda runs on the first call only; later calls return that first answer, and the
    // warning appears at most once. The font database needs the application object to exist by
    // then.
    static bool available = [] {
        if (QFontDatabase::hasFamily(kFamily)) {
            return true;
        }
        // Tried only when the family is not already installed. The call returns an id from 0 up,
        // or -1 on failure.
        if (QFontDatabase::addApplicationFont(kFontPath) >= 0) {
            return true;
        }
        qWarning() << "[Theme] the Material Icons font is missing; icons will be blank";
        return false;
    }();
    return available;
}

QString materialIconFamily() {
    return kFamily;
}

QString materialGlyph(const QString& name) {
    const auto it = codepoints().constFind(name);
    if (it == codepoints().constEnd()) {
        qWarning() << "[Theme] unknown icon" << name;
        return {};
    }
    const char32_t codepoint = it.value();
    // Goes through UCS-4 because a code point above 0xFFFF takes two QChars; 0xe145 takes one.
    return QString::fromUcs4(&codepoint, 1);
}

QIcon materialIcon(const QString& name, const QColor& color, int size) {
    const QString glyph = materialGlyph(name);
    // Nothing is cached on this path, so an unknown name warns again at each request.
    if (glyph.isEmpty() || size <= 0) {
        return {};
    }
    ensureMaterialIconFont();

    // Pixmaps must go before the application object does.
    static QHash<QString, QIcon> cache;
    // The static makes the registration happen once, however many icons are drawn.
    static const bool cleanupRegistered = [] {
        qAddPostRoutine([] { cache.clear(); });
        return true;
    }();
    Q_UNUSED(cleanupRegistered);
    // Opaque black "menu" at 24 gives "menu|#ff000000|24". The alpha is part of the key, so
    // colours that differ only in opacity do not share an icon.
    const QString key =
        name + QLatin1Char('|') + color.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(size);
    if (const auto hit = cache.constFind(key); hit != cache.constEnd()) {
        return hit.value();
    }

    QIcon icon;
    // Size 24 yields pixmaps of 24 and 48 pixels, from which QIcon picks by the pixels it needs.
    for (int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font(kFamily);
        font.setPixelSize(size * scale);
        // Without this, Qt could draw a glyph the font lacks from some other font.
        font.setStyleStrategy(QFont::NoFontMerging);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
        // Painting must end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    cache.insert(key, icon);
    return icon;
}
