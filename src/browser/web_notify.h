// Browser notifications: how a browser view tells its form what happens in the page,
// without knowing the form. A notification is a code and two values; the view's source
// (CWebNotify) calls every handler a form subscribed, in subscription order.
//
// wparam and lparam are pointer-sized (the platform's WParam and LParam), because they
// carry addresses: the view, the title text, the external object's slot.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/types.h"

// The notification codes; codes 3 to 6 are never raised.
// A top-level document finished loading. lparam: the view.
inline constexpr unsigned WN_DOCUMENT_COMPLETE = 0;
// A navigation failed (not merely aborted); the engine's error page is suppressed.
// lparam: the view.
inline constexpr unsigned WN_NAVIGATE_ERROR = 1;
// The engine asks for the page's external object. wparam: the address of the out-slot
// (void**), cleared before; a handler may store an object there. lparam: the view.
inline constexpr unsigned WN_GET_EXTERNAL = 2;
// An ordinary navigation is about to start; the view's URL is already that navigation's.
// A handler may set the view's cancelNavigation. lparam: the view.
inline constexpr unsigned WN_BEFORE_NAVIGATE = 7;
// The first commit after the view's own Navigate, of a URL other than "about:blank".
// lparam: the view.
inline constexpr unsigned WN_NAVIGATE_COMPLETE = 8;
// The page's title changed. lparam: the title (const wchar_t*, the engine's, valid only
// during the call: copy it to keep it).
inline constexpr unsigned WN_TITLE_CHANGE = 9;
// A navigation to a URL containing ".exe", or a refused new-window request, is diverted:
// it is cancelled after the handlers return, and the form may open the view's URL outside
// the client. lparam: the view.
inline constexpr unsigned WN_EXTERNAL_NAVIGATE = 10;
// The engine's process that ran the page ended (it crashed, went past its memory limit or
// was killed): the view shows nothing until it navigates again. lparam: the view.
inline constexpr unsigned WN_WEB_PROCESS_ENDED = 11;

class ICWebNotifyEventHandler {
  public:
    virtual void OnNotify(unsigned code, platform::WParam wparam, platform::LParam lparam) = 0;
    virtual ~ICWebNotifyEventHandler() = default;
};

// A handler bound to one object of class T and its member function F. This base does
// nothing with a notification.
template <class T, class F, class Interface>
class CEventHandler : public Interface {
  public:
    CEventHandler(T* object, F function) : m_object(object), m_function(function) {}
    void OnNotify(unsigned, platform::WParam, platform::LParam) override {}

  protected:
    T* m_object;  // not owned
    F m_function;
};

// Calls the bound member function with the notification, unchanged.
template <class T, class F>
class CCWebNotifyEventHandler : public CEventHandler<T, F, ICWebNotifyEventHandler> {
  public:
    using CEventHandler<T, F, ICWebNotifyEventHandler>::CEventHandler;
    void OnNotify(unsigned code, platform::WParam wparam, platform::LParam lparam) override {
        std::invoke(this->m_function, this->m_object, code, wparam, lparam);
    }
};

// The member-function type of a handler of a form of class T.
template <class T>
using FCWebNotifyEventHandler = void (T::*)(unsigned, platform::WParam, platform::LParam);

// A notification source. It owns its handlers: they live exactly as long as the source.
template <template <class, class> class Handler, template <class> class HandlerFn, class Interface>
class CFEvent {
  public:
    CFEvent() : m_state(std::make_shared<State>()) {}
    CFEvent(const CFEvent&) = delete;
    CFEvent& operator=(const CFEvent&) = delete;
    virtual ~CFEvent() {
        // A walk in progress keeps the handlers until it unwinds, and stops at once.
        m_state->alive = false;
    }

    // Binds object and function into a new handler appended to the source; answers it.
    template <class T>
    Interface* AddHandler(T* object, HandlerFn<T> function) {
        m_state->handlers.push_back(std::make_unique<Handler<T, HandlerFn<T>>>(object, function));
        return m_state->handlers.back().get();
    }

    // Calls every handler, first to last, synchronously. A handler may close its form
    // meanwhile: when that destroys this source, the walk ends after that handler (the
    // remaining handlers belong to objects that may be gone); otherwise it finishes.
    void Fire(unsigned code, platform::WParam wparam, platform::LParam lparam) {
        const std::shared_ptr<State> state = m_state;
        for (std::size_t i = 0; i < state->handlers.size() && state->alive; ++i) {
            if (Interface* handler = state->handlers[i].get())
                handler->OnNotify(code, wparam, lparam);
        }
    }

  private:
    struct State {
        std::vector<std::unique_ptr<Interface>> handlers;  // subscription order
        bool alive = true;
    };
    std::shared_ptr<State> m_state;
};

class CWebNotify
    : public CFEvent<CCWebNotifyEventHandler, FCWebNotifyEventHandler, ICWebNotifyEventHandler> {};
