/*
 * Records in the promise what each co_await waits for and then suspends, leaving the scheduler to
 * read that record and decide when to resume.
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the frame goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
    wait = WaitKind::GameTime;
    // The deadline is fixed when the wait begins: Seconds{2} awaited at game time 10 is due once
    // Time::time() reaches 12.
    until = Time::time() + s.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
    wait = WaitKind::RealTime;
    until = Time::unscaledTime() + s.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Condition;
    condition = std::move(w.condition);
    return {};
}

}  // namespace engine
