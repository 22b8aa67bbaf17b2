#pragma once
// Engine-internal: turns fresh pairs into OnCollisionEnter / OnTriggerEnter calls.
#include <memory>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"

namespace engine {

class Collider;
class GameObject;

// Reads everything it needs from Bullet first, then calls the components: a handler may
// disable, move or destroy whatever it likes. A report is dropped when its receiver is gone,
// inactive or being destroyed, or when either collider has been disabled in the meantime.
class ContactReporter {
public:
    void Collect(const std::vector<ContactEntry>& fresh);
    void Dispatch();
    size_t pending() const { return reports_.size(); }

private:
    struct Report {
        GameObject* receiver;
        std::shared_ptr<bool> receiverAlive;
        Collider* self;
        std::shared_ptr<bool> selfAlive;
        Collider* other;
        std::shared_ptr<bool> otherAlive;
        bool trigger;
        Collision collision;
    };

    void CollectCollision(const ContactEntry* begin, const ContactEntry* end);
    void CollectTrigger(Collider& self, Collider& other);
    void Push(GameObject& receiver, Collider& self, Collider& other, bool trigger, Collision collision);
    static bool Deliverable(const Report& report);

    std::vector<Report> reports_;
};

}  // namespace engine
