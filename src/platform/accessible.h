// What a window shows a screen reader: the skinned controls it paints, each with its role,
// name, state and bounds, and a press that does what a click on it does. The core (the
// skin toolkit's forms) describes its windows' controls through AccessibleContent; the
// backends read it for the platform's accessibility layer (ATK on Linux, IAccessible on
// Windows) and press through it. UI thread only.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

namespace platform {

enum class AccessibleRole {
    PushButton,  // a skinned button, or a label that acts on a click
    Label,       // a text line
    Title,       // the window's title text in its own title bar
};

struct AccessibleItem {
    AccessibleRole role = AccessibleRole::Label;
    std::wstring name;
    Rect bounds;  // client coordinates of its window, logical pixels
    bool enabled = true;
    bool focusable = false;  // the keyboard reaches it (Tab)
    bool focused = false;
    bool pressed = false;  // the button is held down now
    bool checkable = false;
    bool checked = false;
    bool pressable = false;  // it has the one action, the click
};

class AccessibleContent {
  public:
    virtual ~AccessibleContent() = default;
    virtual std::size_t ItemCount() = 0;
    // The item at index (index < ItemCount()).
    virtual AccessibleItem Item(std::size_t index) = 0;
    // Does what a click on the item does; false when it cannot be pressed now. The window
    // (and the content) may be gone when it returns: touch neither afterwards. Backends
    // call it from their own message or idle turn, never from inside a screen reader's
    // request, since a press may open a modal message box.
    virtual bool Press(std::size_t index) = 0;
    // Moves the keyboard focus to the item; false when it takes none.
    virtual bool Focus(std::size_t index) = 0;
};

}  // namespace platform
