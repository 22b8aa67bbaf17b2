#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers weapon selection and the rope weapons (drag controller, stretchy stick, plunger and
// their records) with the content registry. Safe to call more than once.
void RegisterWeaponsContent(engine::ComponentRegistry& registry);
