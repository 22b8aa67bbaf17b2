/*
 * Keeps records in a vector; with none removed, size plus one numbers them from 1.
 */
#include "platform/store/MemoryOutbox.h"

namespace engine {

void MemoryOutbox::Write(OutboxRecord& record) {
    record.id = static_cast<int64_t>(records_.size()) + 1;
    records_.push_back(record);
}

}  // namespace engine
