#include "browser/web_notify.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Call {
    std::string who;
    unsigned code;
    platform::WParam wparam;
    platform::LParam lparam;
    friend bool operator==(const Call&, const Call&) = default;
};

struct Recorder {
    std::string name;
    std::vector<Call>* log;
    void OnWebNotify(unsigned code, platform::WParam wparam, platform::LParam lparam) {
        log->push_back({name, code, wparam, lparam});
    }
};

TEST(WebNotify, CodesKeepTheirValues) {
    EXPECT_EQ(WN_DOCUMENT_COMPLETE, 0u);
    EXPECT_EQ(WN_NAVIGATE_ERROR, 1u);
    EXPECT_EQ(WN_GET_EXTERNAL, 2u);
    EXPECT_EQ(WN_BEFORE_NAVIGATE, 7u);
    EXPECT_EQ(WN_NAVIGATE_COMPLETE, 8u);
    EXPECT_EQ(WN_TITLE_CHANGE, 9u);
    EXPECT_EQ(WN_EXTERNAL_NAVIGATE, 10u);
}

TEST(WebNotify, FireCallsEveryHandlerInSubscriptionOrderWithTheValuesUnchanged) {
    std::vector<Call> log;
    Recorder a{"a", &log};
    Recorder b{"b", &log};
    CWebNotify source;
    ICWebNotifyEventHandler* first = source.AddHandler(&a, &Recorder::OnWebNotify);
    source.AddHandler(&b, &Recorder::OnWebNotify);
    source.AddHandler(&a, &Recorder::OnWebNotify);  // subscribed twice: called twice
    ASSERT_NE(first, nullptr);

    // Pointer-sized values pass whole: the view and the external slot are addresses.
    const platform::WParam wide = ~platform::WParam{0} - 1;
    const platform::LParam negative = -2;
    source.Fire(WN_GET_EXTERNAL, wide, negative);
    const std::vector<Call> expected{{"a", WN_GET_EXTERNAL, wide, negative},
                                     {"b", WN_GET_EXTERNAL, wide, negative},
                                     {"a", WN_GET_EXTERNAL, wide, negative}};
    EXPECT_EQ(log, expected);
}

TEST(WebNotify, ASourceWithoutHandlersFiresIntoNothingAndKeepsNothingForLaterHandlers) {
    std::vector<Call> log;
    Recorder a{"a", &log};
    CWebNotify source;
    source.Fire(WN_BEFORE_NAVIGATE, 1, 2);  // nobody to tell: the notification is lost
    source.AddHandler(&a, &Recorder::OnWebNotify);
    source.Fire(WN_DOCUMENT_COMPLETE, 3, 4);
    EXPECT_EQ(log, (std::vector<Call>{{"a", WN_DOCUMENT_COMPLETE, 3, 4}}));
}

TEST(WebNotify, TheBaseHandlerDoesNothing) {
    std::vector<Call> log;
    Recorder a{"a", &log};
    CEventHandler<Recorder, FCWebNotifyEventHandler<Recorder>, ICWebNotifyEventHandler> base(
        &a, &Recorder::OnWebNotify);
    ICWebNotifyEventHandler& handler = base;
    handler.OnNotify(WN_TITLE_CHANGE, 1, 2);
    EXPECT_TRUE(log.empty());
}

// A handler type that counts its instances, to see who frees handlers and when.
int g_liveHandlers = 0;
template <class T, class F>
class CountedHandler : public CCWebNotifyEventHandler<T, F> {
  public:
    CountedHandler(T* object, F function) : CCWebNotifyEventHandler<T, F>(object, function) {
        ++g_liveHandlers;
    }
    ~CountedHandler() override { --g_liveHandlers; }
};
using CountedSource = CFEvent<CountedHandler, FCWebNotifyEventHandler, ICWebNotifyEventHandler>;

TEST(WebNotify, TheSourceOwnsItsHandlers) {
    std::vector<Call> log;
    Recorder a{"a", &log};
    {
        CountedSource source;
        source.AddHandler(&a, &Recorder::OnWebNotify);
        source.AddHandler(&a, &Recorder::OnWebNotify);
        EXPECT_EQ(g_liveHandlers, 2);
    }
    EXPECT_EQ(g_liveHandlers, 0);
}

// A form that owns its source, as a form owns its view, and can be closed by a handler.
struct ClosingForm {
    std::unique_ptr<CountedSource> source = std::make_unique<CountedSource>();
    std::vector<Call>* log;
    bool destroySource = false;
    void OnFirst(unsigned code, platform::WParam, platform::LParam) {
        log->push_back({"first", code, 0, 0});
        if (destroySource)
            source.reset();  // the form is torn down during the walk
    }
    void OnSecond(unsigned code, platform::WParam, platform::LParam) {
        log->push_back({"second", code, 0, 0});
    }
};

TEST(WebNotify, AWalkSurvivesAHandlerThatDestroysTheSource) {
    std::vector<Call> log;
    ClosingForm form{.log = &log};
    form.destroySource = true;
    form.source->AddHandler(&form, &ClosingForm::OnFirst);
    form.source->AddHandler(&form, &ClosingForm::OnSecond);

    CountedSource* source = form.source.get();
    source->Fire(WN_BEFORE_NAVIGATE, 0, 0);

    // The handlers after the one that tore the source down belong to a form that may be
    // gone: they are not called, and the handlers are freed once the walk has unwound.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, "first");
    EXPECT_EQ(form.source, nullptr);
    EXPECT_EQ(g_liveHandlers, 0);
}

TEST(WebNotify, AWalkFinishesWhenTheSourceSurvives) {
    std::vector<Call> log;
    ClosingForm form{.log = &log};
    form.source->AddHandler(&form, &ClosingForm::OnFirst);
    form.source->AddHandler(&form, &ClosingForm::OnSecond);
    form.source->Fire(WN_TITLE_CHANGE, 0, 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].who, "second");
}

}  // namespace
