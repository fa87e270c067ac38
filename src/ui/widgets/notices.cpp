/*
 * Shows a short message in a bar floating over the bottom of a window and notes each request in
 * one record shared by the whole process. Notices::show() writes the record, then finds the
 * window's bar or creates it, and the bar styles, fills, places and raises itself before starting
 * its timer. On timeout the bar is hidden, not deleted, so the window's next notice uses it again.
 */
#include "ui/widgets/notices.h"

#include "ui/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

struct Record {
    QString text;
    NoticeStyle style = NoticeStyle::standard;
    int durationMs = 0;
    int count = 0;
    QStringList texts;
};

// Created on first use and returned by reference, so show() and resetRecord() write to the same
// object the getters read.
Record& record() {
    static Record r;
    return r;
}

// The bar's look: a style hook of the theme.
QString lookOf(NoticeStyle style) {
    switch (style) {
    case NoticeStyle::error:
        return QStringLiteral("error");
    case NoticeStyle::success:
        return QStringLiteral("success");
    case NoticeStyle::info:
        return QStringLiteral("info");
    // Leaves the switch for the shared return below, which also covers a value outside the
    // enumerators.
    case NoticeStyle::standard:
        break;
    }
    return QStringLiteral("standard");
}

// The bar floats over the window's content, so it follows the window's size
// itself instead of taking part in any layout.
class NoticeBar : public QWidget {
public:
    explicit NoticeBar(QWidget* window) : QWidget(window), m_label(new QLabel(this)) {
        setObjectName(QStringLiteral("noticeBar"));
        // Without this attribute, a QWidget subclass doesn't paint the background a style sheet
        // gives it.
        setAttribute(Qt::WA_StyledBackground, true);
        m_label->setObjectName(QStringLiteral("noticeText"));
        m_label->setProperty("textStyle", QStringLiteral("notice"));
        m_label->setWordWrap(true);
        // A notice may carry a server's reply: shown as written, never as markup.
        m_label->setTextFormat(Qt::PlainText);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 14, 16, 14);
        layout->addWidget(m_label);
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
        // The window's resize events reach the bar through this filter; as the window's child, the
        // bar is destroyed with it.
        window->installEventFilter(this);
    }

    void present(const QString& text, NoticeStyle style, int durationMs) {
        Theme::setStyleHook(this, "notice", lookOf(style));
        m_label->setText(text);
        // Placed after the style and text are set, as the height depends on them, and on every
        // notice, because resizes are ignored while the bar is hidden.
        place();
        show();
        raise();
        // Starting a running timer restarts it, so a notice that replaces another gets its full
        // duration.
        m_timer.start(durationMs);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
            place();
        return QWidget::eventFilter(watched, event);
    }

private:
    void place() {
        const QWidget* window = parentWidget();
        const int margin = 12;
        // At most 720 wide and centred: a window of 1000 gives x = 140, while one of 400 gives a
        // width of 376 at x = 12.
        const int width = qMin(window->width() - 2 * margin, 720);
        // heightForWidth() allows for the wrapped lines; it is negative when the layout has no
        // such height, and the size hint serves instead.
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        setGeometry((window->width() - width) / 2, window->height() - height - margin, width, height);
    }

    QLabel* m_label;
    QTimer m_timer;
};

} // namespace

void Notices::show(QWidget* anyWidgetInWindow, const QString& text, NoticeStyle style, int durationMs) {
    Record& r = record();
    r.text = text;
    r.style = style;
    r.durationMs = durationMs;
    ++r.count;
    r.texts.append(text);
    if (anyWidgetInWindow == nullptr)
        return;
    QWidget* window = anyWidgetInWindow->window();
    // Direct children only, or the bar of a dialog parented to this window could be found. The
    // cast is dynamic_cast because NoticeBar has no Q_OBJECT, which qobject_cast needs.
    auto* bar = dynamic_cast<NoticeBar*>(
        window->findChild<QWidget*>(QStringLiteral("noticeBar"), Qt::FindDirectChildrenOnly));
    if (bar == nullptr)
        bar = new NoticeBar(window);
    bar->present(text, style, durationMs);
}

QString Notices::lastText() {
    return record().text;
}

NoticeStyle Notices::lastStyle() {
    return record().style;
}

int Notices::lastDurationMs() {
    return record().durationMs;
}

QStringList Notices::shownTexts() {
    return record().texts;
}

int Notices::shownCount() {
    return record().count;
}

void Notices::resetRecord() {
    record() = Record{};
}
