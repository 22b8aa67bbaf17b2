/*
 * Guards the font size: a value below 1 is logged with the object's name and the previous size
 * stays.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void Text::SetFontSize(int size) {
    if (size < 1) {
        Log::Error("Text \"" + gameObject().name + "\": font size " + std::to_string(size) + " is below 1; keeping " +
                   std::to_string(fontSize_));
        return;
    }
    fontSize_ = size;
}

}  // namespace engine
