// Labels that can carry text from outside (a server's reply, an error)
// show it as written: markup in it is never drawn or fetched.
#include "domain/l10n/translations.h"
#include "test_env.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/connection_error_widget.h"
#include "ui/widgets/notices.h"

#include <QLabel>
#include <QtTest>

namespace {
// QLabel's default AutoText would take this string for rich text, so a label that does not ask for
// plain text would draw the bold tag and try to load the image.
const QString kMarkup = QStringLiteral("<b>x</b><img src=\"http://127.0.0.1:9/x.png\">");
}

class TestPlainText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        isolateTestEnvironment("test_plain_text");
        installTranslations(QLocale(QStringLiteral("en")));
    }

    void noticeShowsMarkupAsWritten() {
        QWidget window;
        window.resize(800, 600);
        window.show();
        Notices::show(&window, QStringLiteral("Error: ") + kMarkup, NoticeStyle::error);
        auto* label = window.findChild<QLabel*>(QStringLiteral("noticeText"));
        QVERIFY(label);
        // The format is checked as well as the text, because text() returns the string it was
        // given in rich text mode too and alone would prove nothing.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), QStringLiteral("Error: ") + kMarkup);
    }

    void connectionPanelTextsArePlain() {
        ConnectionErrorWidget panel(ConnectionErrorType::serverUnavailable, [] {});
        // The format is fixed at construction, so the panel need not be shown.
        for (const char* name : {"connectionErrorTitle", "connectionErrorMessage"})
            QCOMPARE(panel.findChild<QLabel*>(QLatin1String(name))->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(TestPlainText)
#include "test_plain_text.moc"
