#include "platform/win32/win32_accessible.h"

#include <oleacc.h>

#include <string>

#include "platform/accessible.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_window_system.h"

namespace win32backend {
namespace {

// IID_IAccessible is in both mingw-w64's liboleacc and its libuuid, which then clash at
// the link: the compiler's own copy of the id instead.
const IID kIidAccessible = __uuidof(IAccessible);

platform::AccessibleContent* ContentOf(HWND hwnd) {
    if (IsWindow(hwnd) == FALSE)
        return nullptr;
    Win32WindowSystem::WindowRecord* record = Win32WindowSystem::RecordOf(hwnd);
    return record != nullptr ? record->accessible : nullptr;
}

BSTR NewBstr(const std::wstring& text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

LONG RoleOf(platform::AccessibleRole role) {
    switch (role) {
        case platform::AccessibleRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
        case platform::AccessibleRole::Title:
            return ROLE_SYSTEM_TITLEBAR;
        case platform::AccessibleRole::Label:
            break;
    }
    return ROLE_SYSTEM_STATICTEXT;
}

void SetChild(VARIANT* out, LONG id) {
    out->vt = VT_I4;
    out->lVal = id;
}

// The client area of one window. Child id 0 (CHILDID_SELF) is the client area itself;
// child id i + 1 is the content's item i.
class ClientAccessible final : public IAccessible {
  public:
    explicit ClientAccessible(HWND hwnd) : hwnd_(hwnd) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, kIidAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: clients call the IAccessible methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (parent == nullptr)
            return E_POINTER;
        *parent = nullptr;
        if (ContentOf(hwnd_) == nullptr)
            return CO_E_OBJNOTCONNECTED;
        return CreateStdAccessibleObject(hwnd_, OBJID_WINDOW, IID_IDispatch,
                                         reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (count == nullptr)
            return E_POINTER;
        platform::AccessibleContent* content = ContentOf(hwnd_);
        if (content == nullptr)
            return CO_E_OBJNOTCONNECTED;
        *count = static_cast<LONG>(content->ItemCount());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        std::size_t index = 0;
        const HRESULT hr = Resolve(child, &index);
        if (FAILED(hr))
            return hr;
        return S_FALSE;  // the items are simple elements: no object of their own
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (name == nullptr)
            return E_POINTER;
        *name = nullptr;
        platform::AccessibleItem item;
        bool self = false;
        const HRESULT hr = ItemFor(child, &item, &self);
        if (FAILED(hr))
            return hr;
        if (self) {
            wchar_t title[256] = {};
            GetWindowTextW(hwnd_, title, 256);
            *name = SysAllocString(title);
        } else {
            *name = NewBstr(item.name);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override { return Nothing(value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override {
        return Nothing(text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (role == nullptr)
            return E_POINTER;
        VariantInit(role);
        platform::AccessibleItem item;
        bool self = false;
        const HRESULT hr = ItemFor(child, &item, &self);
        if (FAILED(hr))
            return hr;
        SetChild(role, self ? ROLE_SYSTEM_CLIENT : RoleOf(item.role));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (state == nullptr)
            return E_POINTER;
        VariantInit(state);
        platform::AccessibleItem item;
        bool self = false;
        const HRESULT hr = ItemFor(child, &item, &self);
        if (FAILED(hr))
            return hr;
        LONG bits = STATE_SYSTEM_FOCUSABLE;
        const bool windowFocused = GetFocus() == hwnd_;
        if (self) {
            if (windowFocused)
                bits |= STATE_SYSTEM_FOCUSED;
            if (IsWindowVisible(hwnd_) == FALSE)
                bits |= STATE_SYSTEM_INVISIBLE;
        } else {
            bits = 0;
            if (item.focusable)
                bits |= STATE_SYSTEM_FOCUSABLE;
            if (item.focused && windowFocused)
                bits |= STATE_SYSTEM_FOCUSED;
            if (item.pressed)
                bits |= STATE_SYSTEM_PRESSED;
            if (item.checked)
                bits |= STATE_SYSTEM_CHECKED;
            if (!item.enabled)
                bits |= STATE_SYSTEM_UNAVAILABLE;
            if (IsWindowVisible(hwnd_) == FALSE)
                bits |= STATE_SYSTEM_INVISIBLE;
        }
        SetChild(state, bits);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Nothing(help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (file != nullptr)
            *file = nullptr;
        if (topic != nullptr)
            *topic = 0;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override {
        return Nothing(keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (focus == nullptr)
            return E_POINTER;
        VariantInit(focus);
        platform::AccessibleContent* content = ContentOf(hwnd_);
        if (content == nullptr)
            return CO_E_OBJNOTCONNECTED;
        if (GetFocus() != hwnd_)
            return S_FALSE;
        LONG id = CHILDID_SELF;
        for (std::size_t i = 0; i < content->ItemCount(); ++i) {
            if (content->Item(i).focused)
                id = static_cast<LONG>(i + 1);
        }
        SetChild(focus, id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection == nullptr)
            return E_POINTER;
        VariantInit(selection);
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (action == nullptr)
            return E_POINTER;
        *action = nullptr;
        platform::AccessibleItem item;
        bool self = false;
        const HRESULT hr = ItemFor(child, &item, &self);
        if (FAILED(hr))
            return hr;
        if (self || !item.pressable)
            return S_FALSE;
        *action = SysAllocString(L"Press");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        std::size_t index = 0;
        const HRESULT hr = Resolve(child, &index);
        if (FAILED(hr))
            return hr;
        if (hr == S_FALSE || (flags & SELFLAG_TAKEFOCUS) == 0)
            return hr == S_FALSE ? S_OK : DISP_E_MEMBERNOTFOUND;
        return ContentOf(hwnd_)->Focus(index) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        platform::AccessibleItem item;
        bool self = false;
        const HRESULT hr = ItemFor(child, &item, &self);
        if (FAILED(hr))
            return hr;
        RECT r{};
        if (self) {
            GetClientRect(hwnd_, &r);
        } else {
            r = ToPhysical(item.bounds, WindowScale(hwnd_));
        }
        POINT origin{r.left, r.top};
        ClientToScreen(hwnd_, &origin);
        *left = origin.x;
        *top = origin.y;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (end == nullptr)
            return E_POINTER;
        VariantInit(end);
        std::size_t index = 0;
        const HRESULT hr = Resolve(start, &index);
        if (FAILED(hr))
            return hr;
        const bool self = hr == S_FALSE;
        const LONG count = static_cast<LONG>(ContentOf(hwnd_)->ItemCount());
        const LONG at = self ? 0 : static_cast<LONG>(index + 1);
        LONG to = 0;
        switch (direction) {
            case NAVDIR_FIRSTCHILD:
                to = self && count > 0 ? 1 : 0;
                break;
            case NAVDIR_LASTCHILD:
                to = self && count > 0 ? count : 0;
                break;
            case NAVDIR_NEXT:
            case NAVDIR_DOWN:
            case NAVDIR_RIGHT:
                to = !self && at < count ? at + 1 : 0;
                break;
            case NAVDIR_PREVIOUS:
            case NAVDIR_UP:
            case NAVDIR_LEFT:
                to = !self && at > 1 ? at - 1 : 0;
                break;
            default:
                return E_INVALIDARG;
        }
        if (to == 0)
            return S_FALSE;
        SetChild(end, to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* found) override {
        if (found == nullptr)
            return E_POINTER;
        VariantInit(found);
        platform::AccessibleContent* content = ContentOf(hwnd_);
        if (content == nullptr)
            return CO_E_OBJNOTCONNECTED;
        POINT pt{x, y};
        ScreenToClient(hwnd_, &pt);
        RECT client{};
        GetClientRect(hwnd_, &client);
        if (PtInRect(&client, pt) == FALSE)
            return S_FALSE;
        const int scale = WindowScale(hwnd_);
        const int lx = ToLogical(pt.x, scale);
        const int ly = ToLogical(pt.y, scale);
        LONG id = CHILDID_SELF;
        // The last item holds the point above the earlier ones, as the form's mouse does.
        for (std::size_t i = 0; i < content->ItemCount(); ++i) {
            if (content->Item(i).bounds.Contains(lx, ly))
                id = static_cast<LONG>(i + 1);
        }
        SetChild(found, id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        platform::AccessibleItem item;
        bool self = false;
        const HRESULT hr = ItemFor(child, &item, &self);
        if (FAILED(hr))
            return hr;
        if (self || !item.pressable)
            return DISP_E_MEMBERNOTFOUND;
        const std::size_t index = static_cast<std::size_t>(child.lVal - 1);
        return PostMessageW(hwnd_, AccessiblePressMessage(), index, 0) != FALSE ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    // S_OK with the item's index for a child id, S_FALSE for the client area itself.
    HRESULT Resolve(const VARIANT& child, std::size_t* index) {
        platform::AccessibleContent* content = ContentOf(hwnd_);
        if (content == nullptr)
            return CO_E_OBJNOTCONNECTED;
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF)
            return S_FALSE;
        if (child.lVal < 1 || static_cast<std::size_t>(child.lVal) > content->ItemCount())
            return E_INVALIDARG;
        *index = static_cast<std::size_t>(child.lVal - 1);
        return S_OK;
    }
    HRESULT ItemFor(const VARIANT& child, platform::AccessibleItem* item, bool* self) {
        std::size_t index = 0;
        const HRESULT hr = Resolve(child, &index);
        if (FAILED(hr))
            return hr;
        *self = hr == S_FALSE;
        if (!*self)
            *item = ContentOf(hwnd_)->Item(index);
        return S_OK;
    }
    HRESULT Nothing(BSTR* out) {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return ContentOf(hwnd_) != nullptr ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }

    HWND hwnd_;
    ULONG refs_ = 1;
};

}  // namespace

LRESULT AnswerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // OBJID_CLIENT is negative: it arrives in the low 32 bits of lParam.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT) || ContentOf(hwnd) == nullptr)
        return 0;
    auto* client = new ClientAccessible(hwnd);
    const LRESULT result = LresultFromObject(kIidAccessible, wParam, client);
    client->Release();
    return result;
}

UINT AccessiblePressMessage() {
    static const UINT message = RegisterWindowMessageW(L"QuenTessal.AccessiblePress");
    return message;
}

void NotifyAccessibleFocus(HWND hwnd, std::size_t index) {
    NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, static_cast<LONG>(index + 1));
}

}  // namespace win32backend

namespace win32backend {

void Win32WindowSystem::SetAccessibleContent(platform::Hwnd hwnd,
                                             platform::AccessibleContent* content) {
    if (WindowRecord* record = RecordOf(ToHwnd(hwnd)))
        record->accessible = content;
}

void Win32WindowSystem::AccessibleFocusMoved(platform::Hwnd hwnd, std::size_t index) {
    NotifyAccessibleFocus(ToHwnd(hwnd), index);
}

}  // namespace win32backend
