// The skinned controls of a window for Active Accessibility: WM_GETOBJECT with OBJID_CLIENT
// is answered with an IAccessible of the window's client area whose children (simple
// elements, child ids 1 to n) are the items of the window's AccessibleContent
// (platform/accessible.h): push buttons, static texts and title bars with their names,
// states (focusable, focused, pressed, checked, unavailable) and places on the screen, and
// for pressable items the default action "Press".
//
// Checklist (implemented): name, role, state, location, hit test, navigation among the
// children, focus, accSelect with SELFLAG_TAKEFOCUS, the default action (posted to the
// window, so the press runs in the window's own turn and never inside the caller's request;
// a press may open a modal message box), EVENT_OBJECT_FOCUS when the keyboard focus moves.
// Not implemented: IDispatch's type information (Active Accessibility clients call the
// IAccessible methods directly), values, descriptions, help, keyboard shortcuts, selection.
//
// The object holds the window handle only and finds the content again at every call, so a
// client that keeps it after the window has gone gets CO_E_OBJNOTCONNECTED.
// UI thread only.
#pragma once

#include <windows.h>

#include <cstddef>

namespace win32backend {

// WM_GETOBJECT for a window of the class with content: the LresultFromObject of the client
// area's IAccessible, or 0 when the request is for another object (DefWindowProc then).
LRESULT AnswerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam);
// The window message that runs a default action: wParam is the item's index.
UINT AccessiblePressMessage();
// The keyboard focus moved to the item at index: clients hear of it.
void NotifyAccessibleFocus(HWND hwnd, std::size_t index);

}  // namespace win32backend
