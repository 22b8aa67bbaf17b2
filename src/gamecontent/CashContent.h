#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the cash counter with the content registry. Safe to call more than once.
void RegisterCashContent(engine::ComponentRegistry& registry);
