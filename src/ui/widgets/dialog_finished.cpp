/*
 * Keeps the awaiter in the coroutine's frame until the wait ends.
 */
#include "ui/widgets/dialog_finished.h"

QCoro::Task<int> awaitFinished(QDialog* dialog) {
    DialogFinished finished{dialog};
    co_return co_await finished;
}
