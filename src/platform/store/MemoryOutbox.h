#pragma once
#include <vector>

#include "platform/store/EventOutbox.h"

namespace engine {

// The outbox in memory only: for tests, and for a session whose outbox file could not be opened.
class MemoryOutbox : public EventOutbox {
public:
    std::vector<OutboxRecord> ReadAll() const override { return records_; }
    std::vector<OutboxRecord> ReadClient(std::string_view client) const override;
    int64_t Count() const override { return static_cast<int64_t>(records_.size()); }

protected:
    void Write(OutboxRecord& record) override;

private:
    std::vector<OutboxRecord> records_;
};

}  // namespace engine
