/*
 * Writes local values only, so where the prop ends up depends on its current parent.
 */
#include "characters/BodyObjects.h"

#include "platform/core/SceneNode.h"

void BodyObjects::SetPropPositions(engine::SceneNode& instantiatedProb) const {
    instantiatedProb.SetLocalPosition(objPos);
    instantiatedProb.SetLocalEulerAngles(objRot);
    instantiatedProb.SetLocalScale(objScale);
}
