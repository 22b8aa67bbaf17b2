#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Moves work onto the main thread: SDK results that arrive on other threads (or must not run
// inside the call that asked for them) are posted here and run from the frame, where game state
// may be touched. The thread that makes the dispatcher is its main thread.
class MainThreadDispatcher {
public:
    using Clock = std::function<double()>;  // real seconds; read on the main thread only

    explicit MainThreadDispatcher(Clock realClock);

    // Any thread: runs at the next Pump.
    void Post(std::function<void()> work);
    // Main thread: runs at the first Pump at least `realSeconds` after now.
    void PostAfter(double realSeconds, std::function<void()> work);

    // Main thread, once a frame: runs the work that is due, in the order it was posted. Work
    // posted while pumping waits for the next Pump. Returns how many ran.
    int Pump();

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    int PendingCount() const;  // posted and not yet run, due or not

private:
    struct Item {
        uint64_t order;
        double due;  // real seconds; 0 for "next pump"
        std::function<void()> work;
    };

    Clock clock_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
