#pragma once

#include <QString>
#include <exception>

// How a load or an action failed, as the status views tell it to the user.
enum class ConnectionErrorType {
    noNetwork,         // this machine cannot reach any network
    serverUnavailable, // the network works but the server does not answer
};

// Whether a failure is a transport failure (no HTTP reply at all) rather than
// a reply of the server. A server reply (ApiException) counts only when its
// text happens to carry one of the transport phrases.
bool isConnectionError(const std::exception& error);
bool isConnectionError(const std::exception_ptr& error);

// Whether the server refused the request (a 4xx reply), and so did not do
// it. Anything else (no answer, an answer the client could not take) leaves
// that unknown.
bool isRefusal(const std::exception_ptr& error);

// Which of the two connection panels fits a failure.
ConnectionErrorType detectErrorType(const std::exception& error);
ConnectionErrorType detectErrorType(const std::exception_ptr& error);

// The text form of any failure, as error views and notices show it.
QString failureText(const std::exception_ptr& error);

// The one-line notice for an action (save, delete, restore, …) that failed.
QString failedActionNotice(const std::exception& error);
QString failedActionNotice(const std::exception_ptr& error);
