#pragma once

#include <QtGlobal>

#include <functional>

namespace parallel {

// Runs task(0) to task(count - 1) on up to four threads at once, the caller's among them, and
// returns when all are done. A thread that cannot be started leaves its share to the others.
void run(qsizetype count, const std::function<void(qsizetype)>& task);

} // namespace parallel
