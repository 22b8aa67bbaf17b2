#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the HUD, the cash counter and the menu panels with the content registry. Safe to
// call more than once.
void RegisterCashContent(engine::ComponentRegistry& registry);
