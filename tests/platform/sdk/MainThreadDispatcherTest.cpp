/*
 * Tests a dispatcher that queues callbacks from other threads and runs them on the main thread
 * when Pump is called. Post and PostAfter fill the queue, Pump runs what is due and returns how
 * many callbacks ran, and a hand-set clock decides when delayed work is due, so nothing here
 * sleeps.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/sdk/MainThreadDispatcher.h"

using engine::MainThreadDispatcher;

namespace {

struct FakeClock {
    double now = 0;
    MainThreadDispatcher::Clock Get() {
        // The lambda reads the live field through this, so the clock must outlive the dispatcher;
        // each test declares it first.
        return [this] { return now; };
    }
};

}  // namespace

TEST(MainThreadDispatcher, WorkPostedFromAnotherThreadRunsOnTheMainThreadAtThePump) {
    FakeClock clock;
    MainThreadDispatcher dispatcher(clock.Get());
    std::thread::id ranOn;
    bool postedOnMain = true;
    std::thread worker([&] {
        postedOnMain = dispatcher.IsMainThread();
        dispatcher.Post([&] { ranOn = std::this_thread::get_id(); });
    });
    // Joining first finishes the post and makes the worker's write to postedOnMain visible here.
    worker.join();
    EXPECT_FALSE(postedOnMain);
    EXPECT_EQ(dispatcher.PendingCount(), 1);
    EXPECT_EQ(ranOn, std::thread::id());
    EXPECT_EQ(dispatcher.Pump(), 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadDispatcher, RunsInPostingOrderAndWorkPostedWhilePumpingWaits) {
    FakeClock clock;
    MainThreadDispatcher dispatcher(clock.Get());
    std::vector<int> ran;
    dispatcher.Post([&] {
        ran.push_back(1);
        dispatcher.Post([&] { ran.push_back(3); });
    });
    dispatcher.Post([&] { ran.push_back(2); });
    EXPECT_EQ(dispatcher.Pump(), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(dispatcher.Pump(), 1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadDispatcher, DelayedWorkRunsAtTheFirstPumpOnceItsTimeHasCome) {
    FakeClock clock;
    MainThreadDispatcher dispatcher(clock.Get());
    std::vector<int> ran;
    dispatcher.PostAfter(1.0, [&] { ran.push_back(1); });
    dispatcher.Post([&] { ran.push_back(2); });
    clock.now = 0.5;
    dispatcher.Pump();
    EXPECT_EQ(ran, (std::vector<int>{2}));
    // Exactly the due time counts as due: posted at 0 with a delay of 1.0, it runs at 1.0.
    clock.now = 1.0;
    dispatcher.Pump();
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
    EXPECT_EQ(dispatcher.PendingCount(), 0);
}
