#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

// A planning write the controller would not start (a past week, a week that
// is not the one loaded, another write still running): nothing was sent.
class PlanningWriteRefused : public std::runtime_error {
public:
    explicit PlanningWriteRefused(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The server refused a planning write because the week changed meanwhile
// (another user planned it): the controller has reloaded the week.
class WeekChangedElsewhere : public std::runtime_error {
public:
    explicit WeekChangedElsewhere(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// A planning operation's failure as the body's error view shows it: only
// its text, never a connection panel (the week on screen was loaded fine).
class PlanningFailure : public std::runtime_error {
public:
    explicit PlanningFailure(const QString& text) : std::runtime_error(text.toStdString()) {}
};

bool isWeekChangedElsewhere(const std::exception_ptr& error);

// The text shown when a planning write met the server's 409.
QString weekChangedElsewhereText();
