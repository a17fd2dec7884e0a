// The GTK backend's message queue: order, coalesced mouse moves, posting from other
// threads, quit, paints and GTK events in the loop, and the modal loop.
#include "platform/gtk/gtk_message_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win_constants.h"

namespace gtkbackend {
namespace {
using platform::Hwnd;
using platform::Message;
namespace wm = platform::wm;

const Hwnd kFirst = reinterpret_cast<Hwnd>(0x10);
const Hwnd kSecond = reinterpret_cast<Hwnd>(0x20);
constexpr std::uint32_t kAppMessage = 0x0400 + 7;  // WM_USER + 7

QueuedMessage Queued(Hwnd hwnd, std::uint32_t message, platform::WParam wParam = 0,
                     std::shared_ptr<HeldInput> held = nullptr) {
    return QueuedMessage{Message{hwnd, message, wParam, 0}, std::move(held)};
}

bool NoPaint(Message&) {
    return false;
}

// Everything queued, in the order Wait answers it, up to the quit message (which ends it).
std::vector<Message> DrainToQuit(GtkMessageQueue& queue) {
    queue.PostQuit(0);
    std::vector<Message> out;
    Message msg;
    while (queue.Wait(msg, NoPaint))
        out.push_back(msg);
    return out;
}

TEST(GtkMessageQueue, MessagesComeOutInTheOrderTheyWentIn) {
    GtkMessageQueue queue;
    queue.Post(Queued(kFirst, kAppMessage, 1));
    queue.Queue(Queued(kSecond, wm::KeyDown, 2));
    queue.Post(Queued(kFirst, kAppMessage, 3));
    queue.PostFront(Queued(kSecond, wm::Char, 4));  // TranslateMessage's character: next
    const std::vector<Message> got = DrainToQuit(queue);
    ASSERT_EQ(got.size(), 4u);
    const platform::WParam order[] = {4, 1, 2, 3};
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].wParam, order[i]) << i;
}

TEST(GtkMessageQueue, AMouseMoveReplacesOnlyTheSameWindowsMoveAtTheEnd) {
    auto viewInput = [] {
        auto held = std::make_shared<HeldInput>();
        held->events.push_back(gdk_event_new(GDK_MOTION_NOTIFY));
        return held;
    };
    // The moves are numbered by wParam.
    GtkMessageQueue queue;
    queue.Queue(Queued(kFirst, wm::MouseMove, 1));
    queue.Queue(Queued(kFirst, wm::MouseMove, 2));               // replaces 1
    queue.Queue(Queued(kSecond, wm::MouseMove, 3));              // another window: stays
    queue.Queue(Queued(kFirst, wm::MouseMove, 4));               // 3 is last, not 2: stays
    queue.Queue(Queued(kFirst, wm::MouseMove, 5, viewInput()));  // held for a view: stays
    queue.Queue(Queued(kFirst, wm::MouseMove, 6, viewInput()));  // replaces 5
    queue.Queue(Queued(kFirst, wm::LButtonDown, 7));
    queue.Post(Queued(kFirst, wm::MouseMove, 8));  // after a press: stays
    queue.Post(Queued(kFirst, wm::MouseMove, 9));  // replaces 8
    std::vector<platform::WParam> got;
    for (const Message& m : DrainToQuit(queue))
        got.push_back(m.wParam);
    EXPECT_EQ(got, (std::vector<platform::WParam>{2, 3, 4, 6, 7, 9}));
}

TEST(GtkMessageQueue, MessagesPostedFromOtherThreadsWakeTheWaitingLoop) {
    GtkMessageQueue queue;
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&queue, &go, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                queue.Post(Queued(kFirst, kAppMessage + static_cast<std::uint32_t>(t),
                                  static_cast<platform::WParam>(i)));
        });
    }
    // The loop is (or soon is) asleep in the GLib main loop with nothing queued: only the
    // posts' wake-ups can bring it back.
    go.store(true);
    std::vector<int> next(kThreads, 0);
    Message msg;
    for (int taken = 0; taken < kThreads * kEach; ++taken) {
        ASSERT_TRUE(queue.Wait(msg, NoPaint));
        const int t = static_cast<int>(msg.message - kAppMessage);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(msg.wParam, static_cast<platform::WParam>(next[t]));  // each thread in order
        ++next[t];
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(next, std::vector<int>(kThreads, kEach));
}

TEST(GtkMessageQueue, QuitFromAnotherThreadEndsTheWaitAfterWhatCameBefore) {
    GtkMessageQueue queue;
    std::thread worker([&queue] {
        queue.Post(Queued(kFirst, kAppMessage, 1));
        queue.PostQuit(3);
    });
    Message msg;
    ASSERT_TRUE(queue.Wait(msg, NoPaint));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_FALSE(queue.Wait(msg, NoPaint));
    EXPECT_EQ(msg.message, wm::Quit);
    EXPECT_EQ(msg.wParam, 3u);  // the exit code
    worker.join();
}

TEST(GtkMessageQueue, PaintsComeWhenNothingIsQueuedAndGtkEventsGoFirst) {
    GtkMessageQueue queue;
    int paints = 0;
    auto paint = [&paints](Message& out) {
        ++paints;
        out = Message{kSecond, wm::Paint, 0, 0};
        return true;
    };
    queue.Post(Queued(kFirst, kAppMessage, 1));
    // Pending GLib work (GTK's events) runs before a paint is asked for; here it posts.
    g_idle_add(
        [](gpointer data) {
            static_cast<GtkMessageQueue*>(data)->Queue(Queued(kFirst, kAppMessage, 2));
            return G_SOURCE_REMOVE;
        },
        &queue);
    Message msg;
    ASSERT_TRUE(queue.Wait(msg, paint));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(queue.Wait(msg, paint));
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(paints, 0);
    ASSERT_TRUE(queue.Wait(msg, paint));
    EXPECT_EQ(msg.message, wm::Paint);
    EXPECT_EQ(msg.hwnd, kSecond);
    EXPECT_EQ(paints, 1);
}

TEST(GtkMessageQueue, WhatAMessageHoldsBelongsToItWhileItIsTheCurrentOne) {
    GtkMessageQueue queue;
    auto held = std::make_shared<HeldInput>();
    held->typedChar = U'a';
    queue.Queue(Queued(kFirst, wm::KeyDown, 0x41, held));
    queue.Queue(Queued(kFirst, wm::KeyUp, 0x41));
    Message key;
    ASSERT_TRUE(queue.Wait(key, NoPaint));
    EXPECT_EQ(queue.HeldBehind(key), held.get());
    Message other = key;
    other.lParam = 1;
    EXPECT_EQ(queue.HeldBehind(other), nullptr);  // not the current message
    Message up;
    ASSERT_TRUE(queue.Wait(up, NoPaint));
    EXPECT_EQ(queue.HeldBehind(key), nullptr);  // no longer current
    EXPECT_EQ(queue.HeldBehind(up), nullptr);   // holds nothing
}

TEST(GtkMessageQueue, FindHeldPicksTheNewestAcceptedInputOfTheTarget) {
    GtkMessageQueue queue;
    auto first = std::make_shared<HeldInput>();
    first->typedChar = 1;
    auto second = std::make_shared<HeldInput>();
    second->typedChar = 2;
    auto otherWindow = std::make_shared<HeldInput>();
    otherWindow->typedChar = 2;
    queue.Queue(Queued(kFirst, wm::KeyDown, 1, first));
    queue.Queue(Queued(kFirst, wm::KeyDown, 2, second));
    queue.Queue(Queued(kFirst, kAppMessage));
    queue.Queue(Queued(kSecond, wm::KeyDown, 3, otherWindow));
    auto any = [](const HeldInput&) { return true; };
    auto one = [](const HeldInput& h) { return h.typedChar == 1; };
    auto none = [](const HeldInput& h) { return h.typedChar == 9; };
    EXPECT_EQ(queue.FindHeld(kFirst, any), second);
    EXPECT_EQ(queue.FindHeld(kFirst, one), first);
    EXPECT_EQ(queue.FindHeld(kFirst, none), nullptr);
    EXPECT_EQ(queue.FindHeld(kSecond, any), otherWindow);
}

TEST(GtkMessageQueue, AModalLoopLeavesInputAndTheQuitForTheMainLoop) {
    GtkMessageQueue queue;
    queue.Queue(Queued(kFirst, wm::LButtonDown, 1));
    queue.Post(Queued(kFirst, kAppMessage, 2));
    queue.PostQuit(5);
    queue.Post(Queued(kFirst, kAppMessage, 3));
    std::vector<Message> delivered;
    auto deliver = [&delivered](const Message& m) { delivered.push_back(m); };
    EXPECT_FALSE(queue.RunModal([] { return false; }, deliver, NoPaint));
    ASSERT_EQ(delivered.size(), 1u);  // what came before the quit, input left out
    EXPECT_EQ(delivered[0].wParam, 2u);

    // The main loop gets the quit first, as the modal loop put it back; then what waits.
    Message msg;
    EXPECT_FALSE(queue.Wait(msg, NoPaint));
    EXPECT_EQ(msg.wParam, 5u);
    std::vector<platform::WParam> rest;
    for (const Message& m : DrainToQuit(queue))
        rest.push_back(m.wParam);
    EXPECT_EQ(rest, (std::vector<platform::WParam>{1, 3}));
}

TEST(GtkMessageQueue, AModalLoopPaintsAndWaitsUntilAnotherThreadsPostFinishesIt) {
    GtkMessageQueue queue;
    std::thread worker;
    int paintsLeft = 2;
    // When nothing is left to paint, a worker posts the answer the loop waits for (as an
    // update worker's would); until then the loop sleeps in the GLib main loop.
    auto paint = [&](Message& out) {
        if (paintsLeft == 0) {
            if (!worker.joinable())
                worker = std::thread([&queue] { queue.Post(Queued(kFirst, kAppMessage, 2)); });
            return false;
        }
        --paintsLeft;
        out = Message{kSecond, wm::Paint, 0, 0};
        return true;
    };
    std::vector<Message> delivered;
    auto deliver = [&delivered](const Message& m) { delivered.push_back(m); };
    auto finished = [&delivered] { return !delivered.empty() && delivered.back().wParam == 2; };
    queue.Post(Queued(kFirst, kAppMessage, 1));
    EXPECT_TRUE(queue.RunModal(finished, deliver, paint));
    worker.join();
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_EQ(delivered[0].wParam, 1u);
    EXPECT_EQ(delivered[1].message, wm::Paint);
    EXPECT_EQ(delivered[2].message, wm::Paint);
    EXPECT_EQ(delivered[3].wParam, 2u);
}

}  // namespace
}  // namespace gtkbackend
