#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QToolButton;

// What a product puts on its about view.
struct AboutInfo {
    QString applicationName;
    QString subtitle;
    QString description;
    QIcon icon; // drawn large, already in the product's colour
    QString mailSubject;
};

// The generic about view: a product card, and a contact card with the
// maker's address, Copy and Send buttons and a QR code of the address.
//
// The view shows no notice itself: it asks its host through noticeRequested().
class AboutContent : public QWidget {
    Q_OBJECT
public:
    // No toggle: the view never offers "Show menu" (standalone route).
    AboutContent(AboutInfo info, bool sidebarVisible, std::function<void()> toggleSidebar,
                 QWidget* parent = nullptr);

    // The maker's contact address.
    static QString contactEmail();
    // The QR code shown beside it, encoding that address.
    static QImage qrCodeEmail();
    // "mailto:{address}?subject={subject}"; the subject is not encoded further
    // than the URI parser does (a space becomes %20).
    static QUrl mailtoUrl(const QString& address, const QString& subject);

    // The shell calls this when the sidebar is hidden or shown again.
    void setSidebarVisible(bool visible);

Q_SIGNALS:
    void noticeRequested(const QString& text, int durationMs);

private:
    void copyEmail();
    void sendEmail();

    AboutInfo m_info;
    std::function<void()> m_toggleSidebar;
    QToolButton* m_menuButton;
};
