// What the global module does with the update flow's and the reports' window intents: the
// notice over the login window, the login pair hidden and shown, the end posted to the
// login window.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/app_messages.h"
#include "forms_fixture.h"
#include "net/update_host.h"
#include "platform/win_constants.h"

namespace {

using UpdateHostTest = FormsTest;

TEST_F(UpdateHostTest, TellPlayerShowsAnOkBoxOverTheLoginWindow) {
    Start();
    UpdateHost& host = *module;
    platform.ui.messageBoxes.clear();
    host.TellPlayer(L"检测到最新版本[3.0.0.1]，确认更新！", L"升级提醒");
    ASSERT_EQ(platform.ui.messageBoxes.size(), 1u);
    const headless::MessageBoxCall& box = platform.ui.messageBoxes[0];
    EXPECT_EQ(box.owner, Login().GetHwnd());
    EXPECT_EQ(box.text, L"检测到最新版本[3.0.0.1]，确认更新！");
    EXPECT_EQ(box.caption, L"升级提醒");
    EXPECT_EQ(box.style, platform::mb::Ok);
}

TEST_F(UpdateHostTest, HideAndShowTheLoginPair) {
    Start();
    UpdateHost& host = *module;
    const platform::Hwnd login = Login().GetHwnd();
    const platform::Hwnd backdrop = module->m_formBack.GetHwnd();
    ASSERT_TRUE(Window(login).visible);
    ASSERT_TRUE(Window(backdrop).visible);

    host.HideLoginScreen();
    EXPECT_FALSE(Window(login).visible);
    EXPECT_FALSE(Window(backdrop).visible);

    host.ShowLoginScreen();
    EXPECT_TRUE(Window(login).visible);
    EXPECT_TRUE(Window(backdrop).visible);
}

TEST_F(UpdateHostTest, EndClientPostsExitToTheLoginWindow) {
    Start();
    UpdateHost& host = *module;
    const platform::Hwnd login = Login().GetHwnd();
    const auto exits = [&] {
        const auto& received = Window(login).received;
        return std::count(received.begin(), received.end(), UM_EXIT_APP);
    };
    ASSERT_EQ(exits(), 0);
    host.EndClient();
    Pump();
    EXPECT_EQ(exits(), 1);
}

}  // namespace
