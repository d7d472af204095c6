// A fixed set of threads that convert the pieces of one batch at a time, so
// that no thread is started for each batch.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class workers {
public:
    explicit workers(unsigned count);
    ~workers();
    workers(const workers &) = delete;
    workers &operator=(const workers &) = delete;

    // Starts job(i) for every i below n on the threads; job must live until wait().
    void start(std::size_t n, const std::function<void(std::size_t)> &job);
    // Returns when every job started is done.
    void wait();

private:
    void work();
    bool take(std::size_t *i);  // the next job's index, under the lock
    void done_one();

    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable wake_;   // a batch is there, or the end
    std::condition_variable done_;   // the last job of a batch is done
    const std::function<void(std::size_t)> *job_ = nullptr;
    std::size_t count_ = 0;          // jobs in the batch
    std::size_t next_ = 0;           // the next one to take
    std::size_t finished_ = 0;       // the ones done
    unsigned batch_ = 0;             // counts the batches, so a thread sees a new one
    bool quit_ = false;
};
