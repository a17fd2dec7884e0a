#include "app/app_main.h"

#include <cstdio>

#include "app/app_window_proc.h"
#include "app/diagnostics_start.h"
#include "app/global_module.h"
#include "app/one_instance.h"
#include "app/switches.h"
#include "common/data_folder.h"
#include "common/diagnostics_log.h"
#include "common/host_settings.h"
#include "common/picture_ids.h"
#include "forms/app_messages.h"
#include "platform/platform.h"
#include "platform/win_constants.h"
#include "skin/form_styles.h"
#include "telemetry/usage_stats.h"

using namespace platform;

namespace {
constexpr std::size_t kResourceTextCapacity = 100;
constexpr std::uint32_t kClassStyle = 0x000B;  // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS
constexpr int kColorWindowBrush = 6;           // COLOR_WINDOW + 1
}  // namespace

int AppMain(SingleInstance& oneInstance) {
    // Support's question answers before anything starts: no window, run or report.
    if (HasDiagnosticsSwitch())
        return ShowDiagnosticsFolder();
    const DiagnosticsSession diagnosticsLog;
    // A host replacement that is not a plain host stops the run before it talks to any
    // host, rather than silently sending this run to the build's hosts.
    const std::string& hostProblems = RunHostSettings().problems;
    if (!hostProblems.empty()) {
        std::fprintf(stderr, "quentessal: not started:\n%s", hostProblems.c_str());
        diagnostics::Note("start", "not started: a host setting of the environment is no host");
        return DiagnosticsSession::End(2);
    }
    // A start that ends because the client already runs builds nothing: it neither reads
    // nor counts the settings.
    if (const std::optional<int> exitCode = ClaimTheRun(oneInstance)) {
        diagnostics::Note("start", "the client already runs: this start ends");
        return DiagnosticsSession::End(*exitCode);
    }
    CGlobalModule module;
    Resources& res = Current().Res();
    module.m_title = res.LoadText(IDS_WINDOW_TITLE, kResourceTextCapacity);
    module.m_windowClass = res.LoadText(IDS_WINDOW_CLASS, kResourceTextCapacity);
    RegisterAppWindowClass();
    return DiagnosticsSession::End(RunApp(oneInstance));
}

bool RegisterAppWindowClass() {
    WindowClassInfo info;
    info.className = CGlobalModule::Instance().m_windowClass;
    info.proc = AppWindowProc;
    info.classStyle = kClassStyle;
    info.iconId = picture::AppIcon;
    info.backgroundColorIndex = kColorWindowBrush;
    return Current().Windows().RegisterAppClass(info);
}

int RunApp(SingleInstance& oneInstance) {
    CGlobalModule& module = CGlobalModule::Instance();
    // The report paths end when their request has finished: its completion posts
    // UM_EXIT_APP to the login window, whatever the result. The window exists before the
    // request is queued, so a quick answer cannot post to a window not yet made.
    if (HasSetupSuccessSwitch()) {
        CreateLoginToolWindow(module.m_formLogin);
        telemetry::SendInstallReport(module.m_clientInfo, module, module.GetReportSource());
    } else if (HasUninstallSuccessSwitch()) {
        CreateLoginToolWindow(module.m_formLogin);
        telemetry::SendUninstallReport(module.m_clientInfo, module, module.GetReportSource());
    } else if (HasShowDesktopSwitch()) {
        CreateLoginToolWindow(module.m_formLogin);
        ShowDesktop();
        Current().Windows().PostToWindow(module.m_formLogin.GetHwnd(), UM_EXIT_APP, 0, 0);
    } else {
        module.m_formBack.SetContext(BackdropContext{module.m_windowClass, module.m_title,
                                                     module.m_topMost, &module.m_formLogin});
        // The login page's load is asked for first, and the artwork is composed meanwhile:
        // the pair stays off-screen until the page commits, by which time both are ready.
        module.m_formBack.SetRect(Rect{0, 0, 1200, 800});
        module.m_formBack.CreateBackdropComposingAside();
        ShowFormOffscreen(module.m_formBack);
        module.m_formLogin.SetRect(Rect{0, 0, 1200, 800});
        module.m_formLogin.CreateLogin(module.m_formBack.GetHwnd());
        ShowFormOffscreen(module.m_formLogin);
        module.m_formBack.CompleteArtwork();
        ForwardKnocksToLogin(oneInstance);
        StartIconAnimation();
    }
    return RunMessageLoop();
}

int RunMessageLoop() {
    WindowSystem& windows = Current().Windows();
    CGlobalModule& module = CGlobalModule::Instance();
    CMessageFilter& filter = module;
    Message msg;
    for (;;) {
        // Between two messages no form code runs: forms retired meanwhile can go.
        module.FreeRetiredForms();
        const int got = windows.WaitMessage(msg);
        if (got == 0)
            break;
        if (got < 0)
            continue;
        if (filter.PreTranslateMessage(&msg) != 0)
            continue;
        windows.TranslateKeys(msg);
        windows.DispatchToWindow(msg);
    }
    return static_cast<int>(msg.wParam);
}

void ShowDesktop() {
    Current().Shell().ToggleDesktop();
}

void StartIconAnimation() {
    const std::wstring path = common::GetDataFolder() + L"ziveDarizur.exe";
    if (Current().Files().PathExists(path)) {
        Current().Shell().ShellOpen(L"", path, L"", sw::ShowNormal);
    }
}

void CreateLoginToolWindow(CZRForm& form) {
    CGlobalModule& module = CGlobalModule::Instance();
    form.Create(module.m_windowClass, module.m_title, nullptr);
    WindowSystem& windows = Current().Windows();
    const Hwnd hwnd = form.GetHwnd();
    windows.SetStyle(hwnd, (windows.GetStyle(hwnd) & ~kPopupFrameStyles) | kMinimisableStyles);
    // A tool window: no taskbar button, no edge, no dialog frame.
    constexpr std::uint32_t kNotToolExStyles =
        wsx::AppWindow | wsx::WindowEdge | wsx::DlgModalFrame;
    windows.SetExStyle(hwnd, (windows.GetExStyle(hwnd) & ~kNotToolExStyles) | wsx::ToolWindow);
}

void ShowFormOffscreen(CZRForm& form) {
    WindowSystem& windows = Current().Windows();
    const Hwnd hwnd = form.GetHwnd();
    windows.SetExStyle(hwnd, (windows.GetExStyle(hwnd) & ~wsx::AppWindow) | wsx::ToolWindow);
    const Hwnd after = CGlobalModule::Instance().m_topMost == 1 ? kHwndTopMost : kHwndTop;
    windows.PlaceWindow(hwnd, after, -2000, -2000, 0, 0, swp::NoSize | swp::ShowWindow);
    windows.ShowWin(hwnd, sw::ShowNormal);
    windows.UpdateNow(hwnd);
}
