/*
 * Tracks undelivered reports by appending to the outbox and not altering earlier records: a report
 * is waiting if its id has a "waiting" record and no "sent" one. Restore works that out and moves
 * the id counter on, so it has to run before the first Waiting call of a session.
 */
#include "ads/PaidEventJournal.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/EventOutbox.h"

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

// Null when no engine is current; Waiting then still hands out ids, but nothing is stored.
engine::EventOutbox* PaidEventJournal::Outbox() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? &engine->GetSystem<engine::SdkSystem>().outbox() : nullptr;
}

std::vector<PaidEventJournal::Entry> PaidEventJournal::Restore() {
    std::vector<Entry> waiting;
    engine::EventOutbox* outbox = Outbox();
    if (!outbox) return waiting;
    std::set<int64_t> sent;
    for (const engine::OutboxRecord& r : outbox->ReadClient(kClientName)) {
        if (r.name != owner_) continue;
        Json parameters = Json::parse(r.parameters, nullptr, false);
        if (!parameters.is_object() || !parameters.contains("id") || !parameters["id"].is_number_integer()) continue;
        const int64_t id = parameters["id"].get<int64_t>();
        // Sent records count too. If id 3 was used and sent, the next is 4; reusing 3 would let
        // the old "sent" record hide the new report.
        nextId_ = std::max(nextId_, id + 1);
        if (r.kind == "sent") sent.insert(id);
        else if (r.kind == "waiting" && parameters.contains("queue") && parameters["queue"].is_string())
            waiting.push_back(
                {id, parameters["queue"].get<std::string>(), parameters.value("record", Json::object()).dump()});
    }
    std::erase_if(waiting, [&](const Entry& e) { return sent.count(e.id) > 0; });
    return waiting;
}

int64_t PaidEventJournal::Waiting(const std::string& queue, const std::string& recordJson) {
    const int64_t id = nextId_++;
    if (engine::EventOutbox* outbox = Outbox()) {
        Json record = Json::parse(recordJson, nullptr, false);
        // A record that does not parse is stored as an empty object, keeping the entry readable.
        Json parameters = {{"id", id}, {"queue", queue}, {"record", record.is_discarded() ? Json::object() : record}};
        outbox->Append(kClientName, "waiting", owner_, parameters.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    return id;
}

void PaidEventJournal::Sent(int64_t id) {
    if (engine::EventOutbox* outbox = Outbox()) outbox->Append(kClientName, "sent", owner_, Json{{"id", id}}.dump());
}
