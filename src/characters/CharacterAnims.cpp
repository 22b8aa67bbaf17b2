#include "characters/CharacterAnims.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void CharacterAnims::PlayAnim(Anims pose) {
    if (!animator) {
        engine::Log::Warning("CharacterAnims on \"" + gameObject().name + "\": no animator to play \"" +
                             engine::EnumName(pose) + "\"");
        return;
    }
    animator->Play(engine::EnumName(pose));
}

void CharacterAnims::SetAnim(Anims pose) {
    anim = pose;
    PlayAnim(anim);
}
