#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

// Every "now" and "today" of the program comes from here, so tests can fix
// the date (New Year weeks, expiry) without touching the system clock.
class Clock {
public:
    static QDateTime now() { return source() ? source()() : QDateTime::currentDateTime(); }
    static QDate today() { return now().date(); }

    // Tests: fix the clock to a moment, or hand it a function; nullptr restores it.
    static void set(std::function<QDateTime()> fn) { source() = std::move(fn); }
    static void fix(const QDateTime& moment) {
        set([moment] { return moment; });
    }
    static void reset() { set(nullptr); }

private:
    static std::function<QDateTime()>& source() {
        static std::function<QDateTime()> fn;
        return fn;
    }
};
