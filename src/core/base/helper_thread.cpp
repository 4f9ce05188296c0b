#include "base/helper_thread.h"

#include <chrono>

namespace quillory {
namespace {

// A pair's second piece comes within this long of the last one in a busy
// loop: waiting awake so long takes a sleeping thread's wake-up off each.
constexpr std::chrono::microseconds SPIN_BEFORE_SLEEP{200};

// For a state the other thread may sleep on: its notify_all wakes no one when
// it sees no thread waiting, and after a mere release store that check may
// be done before the new state is seen, while the other thread, about to
// sleep, still sees the old one; it then sleeps for ever. Sequentially
// consistent stores and waits order the check after the change.
constexpr std::memory_order WAKING = std::memory_order_seq_cst;

}  // namespace

HelperThread::HelperThread() : thread_([this] { serve(); })
{
}

HelperThread::~HelperThread()
{
    state_.store(State::STOPPING, WAKING);
    state_.notify_all();
    thread_.join();
}

void HelperThread::post(void (*work)(const void*), const void* context)
{
    work_ = work;
    context_ = context;
    state_.store(State::POSTED, WAKING);
    state_.notify_all();
}

void HelperThread::finish_posted()
{
    State expected = State::POSTED;
    if (state_.compare_exchange_strong(expected, State::TAKEN, std::memory_order_acq_rel)) {
        run_posted();
    } else {
        for (State now = expected; now != State::DONE; now = state_.load(std::memory_order_acquire))
            state_.wait(now, WAKING);
    }
    state_.store(State::IDLE, std::memory_order_release);
}

void HelperThread::run_posted()
{
    try {
        work_(context_);
    } catch (...) {
        // An exception leaving serve() would end the program, so it is kept for run_both to
        // rethrow.
        posted_failure_ = std::current_exception();
    }
}

void HelperThread::serve()
{
    for (;;) {
        const auto spin_end = std::chrono::steady_clock::now() + SPIN_BEFORE_SLEEP;
        State now = state_.load(std::memory_order_acquire);
        while (now != State::POSTED && now != State::STOPPING &&
               std::chrono::steady_clock::now() < spin_end) {
            now = state_.load(std::memory_order_acquire);
        }
        while (now != State::POSTED && now != State::STOPPING) {
            state_.wait(now, WAKING);
            now = state_.load(std::memory_order_acquire);
        }
        if (now == State::STOPPING) return;
        if (!state_.compare_exchange_strong(now, State::TAKEN, std::memory_order_acq_rel)) continue;
        run_posted();
        state_.store(State::DONE, WAKING);
        state_.notify_all();
    }
}

}  // namespace quillory
