// The Windows one-run guard, under wine64: the session mutex and the knock posted to the
// windows of the class.
#include "platform/win32/win32_single_instance.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

namespace {
using platform::KnockAnswer;
using win32backend::Win32SingleInstance;

constexpr std::uint32_t kKnock = 1240;
constexpr const wchar_t* kClass = L"QuenTessalOneRunTest";
const std::wstring kData = L"C:\\data\\";

TEST(Win32SingleInstance, TheClaimIsHeldUntilItsHolderEnds) {
    auto first = std::make_unique<Win32SingleInstance>();
    Win32SingleInstance second;
    EXPECT_TRUE(first->Claim(kData));
    EXPECT_FALSE(second.Claim(kData));
    EXPECT_FALSE(second.Claim(kData)) << "a start that found it keeps nothing of it alive";
    first.reset();
    EXPECT_TRUE(second.Claim(kData));
}

TEST(Win32SingleInstance, AKnockIsPostedToTheWindowsOfTheClass) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND login = CreateWindowExW(0, kClass, L"Velmora", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    ASSERT_NE(login, nullptr);
    Win32SingleInstance holder;
    ASSERT_TRUE(holder.Claim(kData));
    holder.ForwardKnocksTo(nullptr, kKnock);

    Win32SingleInstance later;
    EXPECT_FALSE(later.Claim(kData));
    EXPECT_EQ(later.KnockOnRunning(kClass, kKnock), KnockAnswer::Answered);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, login, kKnock, kKnock, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, login);
    DestroyWindow(login);
    UnregisterClassW(kClass, wc.hInstance);
}

TEST(Win32SingleInstance, AHolderWithoutWindowsGetsNoAnswerInTime) {
    Win32SingleInstance holder;
    ASSERT_TRUE(holder.Claim(kData));
    Win32SingleInstance later(std::chrono::milliseconds(200));
    EXPECT_EQ(later.KnockOnRunning(kClass, kKnock), KnockAnswer::NoAnswer);
}

TEST(Win32SingleInstance, WithoutAHolderAKnockFindsItGone) {
    Win32SingleInstance later;
    EXPECT_EQ(later.KnockOnRunning(kClass, kKnock), KnockAnswer::Gone);
    EXPECT_TRUE(later.Claim(kData));
}

}  // namespace
