#pragma once

#include <atomic>
#include <exception>
#include <thread>
#include <utility>

namespace quillory {

// A second thread for two pieces of work of about a tenth of a millisecond
// each, which a thread started for each pair costs as much as it saves. It
// waits, spinning a short while before it sleeps, for the second piece of
// the next pair; when it has not started that piece by the time the caller
// has finished the first, the caller does it too. So a busy machine makes the
// pair take as long as doing both in turn, never longer. Used by one caller
// thread at a time.
class HelperThread {
public:
    HelperThread();
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Runs `first` on the calling thread and `second` on this helper, or on
    // the caller after `first` if the helper has not started it; returns when
    // both are done. Rethrows what either threw (the first's before the second's).
    template <typename First, typename Second>
    void run_both(const First& first, const Second& second)
    {
        post(&call<Second>, &second);
        std::exception_ptr failure;
        try {
            first();
        } catch (...) {
            failure = std::current_exception();
        }
        finish_posted();
        const std::exception_ptr posted_failure = std::exchange(posted_failure_, nullptr);
        if (failure) std::rethrow_exception(failure);
        if (posted_failure) std::rethrow_exception(posted_failure);
    }

private:
    enum class State { IDLE, POSTED, TAKEN, DONE, STOPPING };

    template <typename Work>
    static void call(const void* work)
    {
        (*static_cast<const Work*>(work))();
    }

    void post(void (*work)(const void*), const void* context);
    // Runs the posted work here unless the helper took it, then waits for it.
    void finish_posted();
    void run_posted();
    void serve();

    void (*work_)(const void*) = nullptr;
    const void* context_ = nullptr;
    std::exception_ptr posted_failure_;
    std::atomic<State> state_{State::IDLE};
    std::thread thread_;
};

}  // namespace quillory
