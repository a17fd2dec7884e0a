#include "platform/gtk/gtk_shell_ui.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/gtk/gtk_ui_thread.h"
#include "platform/win_constants.h"

using gtkbackend::GtkShellUi;
namespace mb = platform::mb;

TEST(ShellUi, ABoxClosedWithoutAChoiceAnswersTheSafeButton) {
    EXPECT_EQ(GtkShellUi::DismissedAnswer(mb::YesNo | mb::DefButton2), mb::IdNo);
    EXPECT_EQ(GtkShellUi::DismissedAnswer(mb::YesNo), mb::IdNo);
    EXPECT_EQ(GtkShellUi::DismissedAnswer(mb::OkCancel | mb::IconQuestion), mb::IdCancel);
    EXPECT_EQ(GtkShellUi::DismissedAnswer(mb::Ok | mb::TopMost), mb::IdOk);
}

TEST(ShellUi, MenuTextsKeepTheirMnemonicsInGtkForm) {
    EXPECT_EQ(GtkShellUi::MnemonicLabel(L"开机&启动"), "开机_启动");
    EXPECT_EQ(GtkShellUi::MnemonicLabel(L"A && B"), "A & B");
    EXPECT_EQ(GtkShellUi::MnemonicLabel(L"snake_case"), "snake__case");
    EXPECT_EQ(GtkShellUi::MnemonicLabel(L"刷新\tF5"), "刷新");
}

// The update check asks from a worker. Once the message loop has ended, the worker must not
// wait for a UI thread that will never turn again: the box answers at once, and a hide
// from that worker reports the window as not shown. No display is needed for this.
TEST(ShellUi, AfterTheLoopHasEndedWorkersGetTheDismissedAnswerAtOnce) {
    gtkbackend::MarkUiThread();
    gtkbackend::GtkWindowSystem windows;
    GtkShellUi ui(windows);
    gtkbackend::CloseUiThread();
    int answer = 0;
    bool wasVisible = true;
    std::thread worker([&] {
        answer = ui.ShowMessageBox(nullptr, L"检测到最新版本[3.0.0.1]，确认更新！", L"升级提醒",
                                   mb::YesNo | mb::DefButton2);
        wasVisible = windows.ShowWin(nullptr, platform::sw::Hide);
    });
    worker.join();
    EXPECT_EQ(answer, mb::IdNo);
    EXPECT_FALSE(wasVisible);
}
