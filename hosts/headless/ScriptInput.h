// The touches and keys of a script's event, given to a view as the player's
// would be: the headless host and the browser's replay share them.
#pragma once

#include "HeadlessScript.h"
#include "TouchView.h"

namespace ScriptInput {

// Applies e when it is a touch, a key or a pinch; false for any other event.
bool apply(TouchView& view, const ScriptEvent& e);

}  // namespace ScriptInput
