#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

// QCoro::waitFor never returns when the task throws: run the task inside a
// wrapper that catches, then rethrow here, outside any coroutine, so QVERIFY
// and QVERIFY_THROWS_EXCEPTION work on the result.
namespace testing_detail {
template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::optional<T>* out, std::exception_ptr* error) {
    try {
        out->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
}
inline QCoro::Task<void> captureVoid(QCoro::Task<void> task, std::exception_ptr* error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}
} // namespace testing_detail

template <typename T>
T runTask(QCoro::Task<T> task) {
    if constexpr (std::is_void_v<T>) {
        std::exception_ptr error;
        QCoro::waitFor(testing_detail::captureVoid(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> out;
        std::exception_ptr error;
        QCoro::waitFor(testing_detail::capture<T>(std::move(task), &out, &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*out);
    }
}
