#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class EventOutbox;
}

// Revenue reports that wait for their back end are written to the outbox as they are made, and
// again when they are handed over, so reports still waiting when the program ends are sent after
// the next start, in their order. Entries are client "RevenueQueue", kind "waiting" (with the
// report) or "sent", named after the manager that owns them. Main thread only.
class PaidEventJournal {
public:
    static constexpr const char* kClientName = "RevenueQueue";

    struct Entry {
        int64_t id = 0;
        std::string queue;   // "Firebase" or "Solar"
        std::string record;  // the report as a JSON object text
    };

    explicit PaidEventJournal(std::string owner) : owner_(std::move(owner)) {}

    // The entries of this owner still waiting in the running engine's outbox, in the order they
    // were made; later ids follow on from theirs.
    std::vector<Entry> Restore();
    int64_t Waiting(const std::string& queue, const std::string& recordJson);
    void Sent(int64_t id);

private:
    static engine::EventOutbox* Outbox();

    std::string owner_;
    int64_t nextId_ = 1;
};
