/*
 * Turns one scripted event into the touch and key calls that a person's input makes on the view,
 * and returns false for an event that is no input.
 */
#include "ScriptInput.h"

namespace ScriptInput {

bool apply(TouchView& view, const ScriptEvent& e) {
    switch (e.m_kind) {
        case ScriptEvent::Tap:
            view.touchBegan(e.m_x, e.m_y);
            view.touchEnded(e.m_x, e.m_y);
            return true;
        case ScriptEvent::Down: view.touchBegan(e.m_x, e.m_y); return true;
        case ScriptEvent::Move: view.touchMoved(e.m_x, e.m_y); return true;
        case ScriptEvent::Up: view.touchEnded(e.m_x, e.m_y); return true;
        case ScriptEvent::Key:
            view.keyPressed(view.keyboardCode(e.m_key));
            view.keyReleased(view.keyboardCode(e.m_key));
            return true;
        // Sends its code as it is, while the keyboard events go through keyboardCode() and so
        // follow the game's current key map.
        case ScriptEvent::Pinch:
            view.keyPressed(e.m_key);
            view.keyReleased(e.m_key);
            return true;
        case ScriptEvent::Press: view.keyPressed(view.keyboardCode(e.m_key)); return true;
        case ScriptEvent::Release: view.keyReleased(view.keyboardCode(e.m_key)); return true;
        default: return false;
    }
}

}  // namespace ScriptInput
