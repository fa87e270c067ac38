#pragma once

#include "domain/l10n/translations.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QLocale>
#include <QString>
#include <QTest>

// The four looks screens are pictured in: English and French, light and
// dark. Rows of a data function, in the columns "language" and "dark"; the
// row's tag ("fr_dark") names its pictures.
inline void addLookRows() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    QTest::newRow("en_light") << "en" << false;
    QTest::newRow("fr_light") << "fr" << false;
    QTest::newRow("en_dark") << "en" << true;
    QTest::newRow("fr_dark") << "fr" << true;
}

// Puts the application in a row's look.
inline void applyLook(const QString& language, bool dark) {
    Theme::apply(*qobject_cast<QApplication*>(QCoreApplication::instance()),
                 dark ? Theme::Mode::Dark : Theme::Mode::Light);
    installTranslations(QLocale(language));
}
