/*
 * Builds a line edit with a search icon, a clear button and spoken names for both, owned by the
 * given parent.
 */
#include "ui/widgets/search_field.h"

#include "domain/l10n/app_localizations.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>

QLineEdit* makeSearchField(const QString& objectName, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(AppLocalizations::searchHint());
    field->setAccessibleName(AppLocalizations::searchHint());
    // Must precede the lookup below, since the clear action exists only once this is on.
    field->setClearButtonEnabled(true);
    // Qt's own clear action, found by the name Qt gives it.
    if (auto* clear = field->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(QCoreApplication::translate("SearchField", "Clear search"));
    QAction* icon = field->addAction(materialIcon(QStringLiteral("search"), Theme::onSurfaceVariant(), 18),
                                     QLineEdit::LeadingPosition);
    // The icon shows no text; this only names it.
    icon->setText(AppLocalizations::searchHint());
    return field;
}
