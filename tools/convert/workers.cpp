// The worker threads: each waits for a batch, takes jobs until none is left,
// and waits again.

#include "workers.h"

workers::workers(unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        threads_.emplace_back([this] { work(); });
}

workers::~workers()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread &t : threads_)
        t.join();
}

bool workers::take(std::size_t *i)
{
    if (next_ >= count_)
        return false;
    *i = next_++;
    return true;
}

void workers::done_one()
{
    std::lock_guard<std::mutex> hold(lock_);
    if (++finished_ == count_)
        done_.notify_all();
}

void workers::start(std::size_t n, const std::function<void(std::size_t)> &job)
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        job_ = &job, count_ = n, next_ = 0, finished_ = 0, ++batch_;
    }
    wake_.notify_all();
}

void workers::wait()
{
    std::unique_lock<std::mutex> hold(lock_);
    done_.wait(hold, [this] { return finished_ == count_; });
    job_ = nullptr;
}

void workers::work()
{
    unsigned seen = 0;
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [&] { return quit_ || (batch_ != seen && job_ != nullptr); });
        if (quit_)
            return;
        seen = batch_;
        for (std::size_t i = 0; take(&i);) {
            const auto *job = job_;
            hold.unlock();
            (*job)(i);
            done_one();
            hold.lock();
        }
    }
}
