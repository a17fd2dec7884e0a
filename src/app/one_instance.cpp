#include "app/one_instance.h"

#include <cstdio>

#include "app/app_main.h"
#include "app/global_module.h"
#include "app/switches.h"
#include "common/data_folder.h"
#include "forms/app_messages.h"
#include "platform/platform.h"
#include "platform/win_constants.h"

namespace {
constexpr std::size_t kResourceTextCapacity = 100;
// A client that ends while it is being knocked on hands the claim over; a few rounds are
// plenty for that race.
constexpr int kClaimRounds = 3;
}  // namespace

InstanceRule InstanceRuleForStart() {
    if (HasSetupSuccessSwitch() || HasUninstallSuccessSwitch() || HasShowDesktopSwitch())
        return InstanceRule::Ignore;
    return HasAutorunSwitch() ? InstanceRule::ClaimOrEnd : InstanceRule::ClaimOrForward;
}

std::optional<int> ClaimTheRun(platform::SingleInstance& guard) {
    const InstanceRule rule = InstanceRuleForStart();
    if (rule == InstanceRule::Ignore)
        return std::nullopt;
    const std::wstring windowClass =
        platform::Current().Res().LoadText(IDS_WINDOW_CLASS, kResourceTextCapacity);
    // Two clients on one data folder would overwrite each other's settings and web data.
    const std::wstring dataFolder = common::GetDataFolder();
    for (int round = 0; round < kClaimRounds; ++round) {
        if (guard.Claim(dataFolder))
            return std::nullopt;
        if (rule == InstanceRule::ClaimOrEnd)
            return 0;
        switch (guard.KnockOnRunning(windowClass, UM_BRING_FORWARD)) {
            case platform::KnockAnswer::Answered:
                return 0;
            case platform::KnockAnswer::NoAnswer:
                std::fputs("quentessal: the client already runs but does not answer\n", stderr);
                return 1;
            case platform::KnockAnswer::Gone:
                break;  // it has just ended: claim again
        }
    }
    std::fputs("quentessal: the running client keeps ending and starting; try again\n", stderr);
    return 1;
}

void ForwardKnocksToLogin(platform::SingleInstance& guard) {
    guard.ForwardKnocksTo(CGlobalModule::Instance().m_formLogin.GetHwnd(), UM_BRING_FORWARD);
}

void BringClientForward() {
    CGlobalModule& module = CGlobalModule::Instance();
    platform::WindowSystem& windows = platform::Current().Windows();
    // While the game is open the player uses its window, also when it hides in the tray.
    if (module.m_formGame && windows.IsLiveWindow(module.m_formGame->GetHwnd())) {
        const platform::Hwnd game = module.m_formGame->GetHwnd();
        if (!windows.IsVisible(game))  // behind its tray icon: as a click on the icon
            windows.SendToWindow(game, UM_TRAY_NOTIFY, 156, platform::wm::LButtonUp);
        module.m_formGame->BringToFront();
        return;
    }
    // While the installer downloads, its progress window stands in for the login pair.
    if (module.m_formUpgrade && windows.IsLiveWindow(module.m_formUpgrade->GetHwnd())) {
        module.m_formUpgrade->BringToFront();
        return;
    }
    // The backdrop carries the pair's taskbar button and its minimised state; while it is
    // hidden (an upgrade is starting) there is nothing to show.
    if (!windows.IsVisible(module.m_formBack.GetHwnd()))
        return;
    module.m_formBack.BringToFront();  // restoring the owner brings the login window back
    module.m_formLogin.BringToFront();
}
