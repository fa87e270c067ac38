#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Colour of a transient notice. Most notices use the standard one; a few
// screens colour successes, failures or information.
enum class NoticeStyle { standard, error, success, info };

// Transient notices (snack bars) at the bottom of a window.
//
//     Notices::show(this, tr("Category created"));
//     Notices::show(this, failedActionNotice(error), NoticeStyle::error);
//     Notices::show(this, AppSharedLocalizations::emailCopied(), NoticeStyle::standard, 2000);
//
// A new notice replaces the one on screen. Every call is recorded, even
// without a window, so tests read what the user was told:
//
//     Notices::resetRecord();
//     ... click ...
//     QCOMPARE(Notices::lastText(), QStringLiteral("Category created"));
//     QCOMPARE(Notices::shownCount(), 1);
class Notices {
public:
    static constexpr int defaultDurationMs = 4000;

    // Shows `text` at the bottom of the window holding `anyWidgetInWindow`
    // (nullptr only records it) for `durationMs` milliseconds.
    static void show(QWidget* anyWidgetInWindow, const QString& text,
                     NoticeStyle style = NoticeStyle::standard, int durationMs = defaultDurationMs);

    // ---- For tests ----
    static QString lastText();
    static NoticeStyle lastStyle();
    static int lastDurationMs();
    // Number of notices shown since the last resetRecord().
    static int shownCount();
    // Their texts, in order.
    static QStringList shownTexts();
    static void resetRecord();
};
