/*
 * Builds the frame shared by the catalogue forms and leaves the fields to its user, who adds them
 * through addField() or body(). It keeps no record and no mode beyond the text of the primary
 * button. Clicks are only passed on as signals: the form neither closes itself nor checks or saves
 * anything, so the receiver decides what follows.
 */
#include "ui/configuration/catalogue_form.h"

#include "domain/l10n/app_localizations.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The buttons and title get this form as parent at once, while `m_body` has no owner until it is
// added to the outer layout. The primary button starts in add mode, before any call to
// setEditing().
CatalogueForm::CatalogueForm(QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)), m_close(new QToolButton(this)), m_body(new QVBoxLayout),
      m_cancel(new QPushButton(AppSharedLocalizations::cancel(), this)),
      m_primary(new QPushButton(AppLocalizations::create(), this)) {
    setObjectName(QStringLiteral("catalogueForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    m_title->setObjectName(QStringLiteral("formTitle"));
    m_title->setProperty("textStyle", QStringLiteral("title"));
    m_title->setTextFormat(Qt::PlainText);
    titleRow->addWidget(m_title, 1);
    m_close->setObjectName(QStringLiteral("formClose"));
    m_close->setIcon(materialIcon(QStringLiteral("close"), Theme::onSurfaceVariant(), 20));
    m_close->setAutoRaise(true);
    setCloseTooltip(AppLocalizations::close());
    titleRow->addWidget(m_close);
    layout->addLayout(titleRow);

    m_body->setSpacing(8);
    layout->addLayout(m_body);
    // Takes the spare height, so the fields stay at the top and the buttons at the bottom.
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel->setObjectName(QStringLiteral("formCancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_primary->setObjectName(QStringLiteral("formPrimary"));
    m_primary->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_primary);
    layout->addLayout(buttons);

    connect(m_close, &QToolButton::clicked, this, &CatalogueForm::closeClicked);
    connect(m_cancel, &QPushButton::clicked, this, &CatalogueForm::cancelClicked);
    connect(m_primary, &QPushButton::clicked, this, &CatalogueForm::primaryClicked);
}

void CatalogueForm::setTitle(const QString& title) {
    m_title->setText(title);
}

void CatalogueForm::setEditing(bool editing) {
    m_primary->setText(editing ? AppLocalizations::update() : AppLocalizations::create());
}

void CatalogueForm::setCloseTooltip(const QString& tooltip) {
    m_close->setToolTip(tooltip);
    // The button shows only an icon, so a screen reader needs the same text as its name.
    m_close->setAccessibleName(tooltip);
}

// Appends below the fields already there, and the layout makes the form the parent of `field`. The
// caption is returned because it is a separate widget: hiding the field does not hide it.
QLabel* CatalogueForm::addField(const QString& label, QWidget* field) {
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field);
    m_body->addWidget(caption);
    m_body->addWidget(field);
    return caption;
}
