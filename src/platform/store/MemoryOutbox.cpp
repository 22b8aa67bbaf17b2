/*
 * Keeps records in a vector in arrival order and never removes one, so a record's id is its index
 * plus one.
 */
#include "platform/store/MemoryOutbox.h"

namespace engine {

void MemoryOutbox::Write(OutboxRecord& record) {
    record.id = static_cast<int64_t>(records_.size()) + 1;
    records_.push_back(record);
}

std::vector<OutboxRecord> MemoryOutbox::ReadClient(std::string_view client) const {
    std::vector<OutboxRecord> records;
    for (const OutboxRecord& r : records_)
        if (r.client == client) records.push_back(r);
    return records;
}

}  // namespace engine
