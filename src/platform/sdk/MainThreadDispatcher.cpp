#include "platform/sdk/MainThreadDispatcher.h"

#include <algorithm>
#include <cassert>

namespace engine {

MainThreadDispatcher::MainThreadDispatcher(Clock realClock)
    : clock_(std::move(realClock)), mainThread_(std::this_thread::get_id()) {}

void MainThreadDispatcher::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    items_.push_back({nextOrder_++, 0, std::move(work)});
}

void MainThreadDispatcher::PostAfter(double realSeconds, std::function<void()> work) {
    assert(IsMainThread() && "PostAfter reads the engine's clock: call it on the main thread, or use Post");
    double due = clock_() + std::max(realSeconds, 0.0);
    std::lock_guard lock(mutex_);
    items_.push_back({nextOrder_++, due, std::move(work)});
}

int MainThreadDispatcher::Pump() {
    assert(IsMainThread() && "Pump runs work on the main thread");
    // A hair of slack: a wait of exactly n frames lands on the n-th frame despite float sums.
    const double now = clock_() + 1e-6;
    std::vector<Item> due;
    {
        std::lock_guard lock(mutex_);
        // items_ is in posting order and the partition keeps it.
        auto firstLater =
            std::stable_partition(items_.begin(), items_.end(), [now](const Item& item) { return item.due <= now; });
        due.assign(std::make_move_iterator(items_.begin()), std::make_move_iterator(firstLater));
        items_.erase(items_.begin(), firstLater);
    }
    for (Item& item : due) item.work();
    return static_cast<int>(due.size());
}

int MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(items_.size());
}

}  // namespace engine
