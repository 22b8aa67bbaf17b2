/*
 * Registers the test-only records and components with a component registry, tying each field name
 * used in content text to the member it fills, and writes the journal entries for Target's hooks.
 * The names given here are the ones the tests spell in their JSON and expect back in error paths
 * such as /stats/mood.
 */
#include "platform/content/ContentTestTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace contenttest {

void Target::Note(const char* hook) {
    // Without a journal the hook goes unrecorded. Target does not own the list, so whoever sets
    // the pointer must reset it before the list goes away. An Awake on an object named Crate adds
    // "Awake Crate".
    if (journal) journal->push_back(std::string(hook) + " " + gameObject().name);
}

void RegisterContentTestTypes(engine::ComponentRegistry& r) {
    // When BeginModule says no, the registry gets none of the types below.
    if (!r.BeginModule("content-test")) return;
    r.RegisterRecord<Stats>("Stats")
        .Field("hp", &Stats::hp)
        .Field("speed", &Stats::speed)
        .Field("mood", &Stats::mood)
        .Field("tags", &Stats::tags);
    r.RegisterRecord<Palette>("Palette").Field("title", &Palette::title).Field("colors", &Palette::colors);
    // A member added to Sample must be listed here too, or text that names it is refused as an
    // unknown field.
    r.RegisterRecord<Sample>("Sample")
        .Field("flag", &Sample::flag)
        .Field("count", &Sample::count)
        .Field("small", &Sample::small)
        .Field("ratio", &Sample::ratio)
        .Field("label", &Sample::label)
        .Field("mood", &Sample::mood)
        .Field("offset", &Sample::offset)
        .Field("spot", &Sample::spot)
        .Field("tint", &Sample::tint)
        .Field("turn", &Sample::turn)
        .Field("grid", &Sample::grid)
        .Field("stats", &Sample::stats)
        .Field("history", &Sample::history)
        .Field("nested", &Sample::nested)
        .Field("palette", &Sample::palette);
    r.RegisterComponent<Target>("Target").Field("id", &Target::id);
    r.RegisterComponent<FancyTarget>("FancyTarget").Inherit<Target>().Field("extra", &FancyTarget::extra);
    // The member targetIdAtAwake is left out on purpose of content's reach: Awake sets it, and
    // text cannot.
    r.RegisterComponent<AllFields>("AllFields")
        .Field("flag", &AllFields::flag)
        .Field("count", &AllFields::count)
        .Field("ratio", &AllFields::ratio)
        .Field("label", &AllFields::label)
        .Field("mood", &AllFields::mood)
        .Field("offset", &AllFields::offset)
        .Field("spot", &AllFields::spot)
        .Field("tint", &AllFields::tint)
        .Field("turn", &AllFields::turn)
        .Field("numbers", &AllFields::numbers)
        .Field("moods", &AllFields::moods)
        .Field("points", &AllFields::points)
        .Field("grid", &AllFields::grid)
        .Field("stats", &AllFields::stats)
        .Field("history", &AllFields::history)
        .Field("self", &AllFields::self)
        .Field("other", &AllFields::other)
        .Field("target", &AllFields::target)
        .Field("anchor", &AllFields::anchor)
        .Field("group", &AllFields::group)
        .Field("spawn", &AllFields::spawn)
        .Field("palette", &AllFields::palette);
}

}  // namespace contenttest
