#pragma once
#include <vector>

#include "characters/BodyObjects.h"
#include "characters/CharacterAnims.h"
#include "characters/CharacterStates.h"
#include "platform/content/NodeRef.h"
#include "platform/content/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

// One character an instantiated level spawns.
struct CharacterInstantiationData {
    engine::Prefab characterPrefab;            // the character to create
    engine::NodeRef targetTransform;           // its world position and rotation
    engine::Vec3 scale = engine::Vec3::one();  // local scale, applied once it exists
    engine::NodeRef parent;                    // none: the level's charactersParent
    Anims anim = Anims::Bicycle;               // the pose it plays
    std::vector<BodyObjects> props;            // props hung on its bones
};

// The characters the player fights at one stop. Authored levels list them in the template;
// instantiated levels fill the list as they spawn from the records.
struct Stage {
    std::vector<engine::Ref<CharacterStates>> characterStates;
    std::vector<CharacterInstantiationData> characterInstantiationData;  // instantiated levels only

    // True when every listed character is dead (an empty stage is clear). A character whose
    // object is gone no longer holds the stage.
    bool AllDead() const;
};
