#ifndef BOUNDEDPOOL_H
#define BOUNDEDPOOL_H

#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

#include <deque>
#include <utility>

// Runs work(i) for i from 0 to count - 1 on `jobs` threads with never more
// than `jobs` items started and not yet handed back, so that memory follows
// the items in flight rather than their number. Each result goes to
// done(i, result) on the calling thread as it comes; tick() runs there too,
// at least every tickMs while it waits. work must be safe to call from
// several threads at once.
template <typename Result, typename Work, typename Done, typename Tick>
void runBounded(int jobs, int count, const Work &work, const Done &done, const Tick &tick,
                int tickMs)
{
    QThreadPool pool;
    pool.setMaxThreadCount(jobs);
    QMutex mutex;
    QWaitCondition finished;
    std::deque<std::pair<int, Result>> results;
    int next = 0;
    int inFlight = 0;
    while (next < count || inFlight > 0) {
        for (; next < count && inFlight < jobs; ++next, ++inFlight) {
            const int item = next;
            pool.start([&, item] {
                Result result = work(item);
                const QMutexLocker lock(&mutex);
                results.emplace_back(item, std::move(result));
                finished.wakeOne();
            });
        }
        std::deque<std::pair<int, Result>> ready;
        {
            QMutexLocker lock(&mutex);
            if (results.empty())
                finished.wait(&mutex, static_cast<unsigned long>(tickMs));
            ready.swap(results);
        }
        for (auto &r : ready) {
            --inFlight;
            done(r.first, std::move(r.second));
        }
        tick();
    }
}

#endif // BOUNDEDPOOL_H
