#pragma once

#include "domain/status/dependency_state.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QWidget>
#include <optional>

class QLabel;

// The name of a referenced record, with whether that record still exists:
// plain when it does, struck through behind a bin icon when it is in the
// bin, "--" when nothing is referenced.
class DependencyLabel : public QWidget {
    Q_OBJECT
public:
    struct Style {
        std::optional<QFont> font;
        std::optional<QColor> color;
    };

    DependencyLabel(const QString& text, DependencyState state, QWidget* parent = nullptr);
    DependencyLabel(const QString& text, DependencyState state, const Style& style,
                    QWidget* parent = nullptr);

    DependencyState state() const { return m_state; }

    // The look of a record in the bin, wherever its name is drawn (here, and
    // in form drop-downs): a bin icon sized to the text, then the name grey
    // and struck through.
    static int deletedIconSize(const QFont& font);
    static QIcon deletedIcon(int size);
    static QColor deletedTextColor();
    // The text on screen ("--" for unset), whole, before any ellipsis.
    QString shownText() const;

private:
    DependencyState m_state;
    QLabel* m_text = nullptr;
};
