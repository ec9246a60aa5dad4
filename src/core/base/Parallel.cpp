/*
 * Shares numbered tasks among a few threads through one atomic counter, so each index is handed
 * out once and a quick thread takes more.
 */
#include "core/base/Parallel.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace parallel {

void run(qsizetype count, const std::function<void(qsizetype)>& task)
{
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < count; i = next++)
            task(i);
    };
    std::vector<std::thread> workers;
    // Starts at 1 because the caller works too: three tasks start two threads.
    for (qsizetype w = 1; w < qMin<qsizetype>(count, 4); ++w) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the threads there are do the rest
        }
    }
    work();
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace parallel
