/*
 * Gives the controls of the four forms their accessible names and roles, and each form the
 * callback that moves the focus into its web page. The names are loaded from the platform's
 * resources by id when a form is described, and stay as set from then on unless other code changes
 * them.
 */
#include "forms/control_names.h"

#include <string>

#include "forms/form_game.h"
#include "forms/form_login.h"
#include "forms/form_qq_login.h"
#include "forms/form_scan.h"
#include "platform/platform.h"

namespace forms {
namespace {

constexpr std::size_t kNameCapacity = 100;

std::wstring Text(int id) {
    return platform::Current().Res().LoadText(id, kNameCapacity);
}

void Name(CZRBaseControl& control, int id) {
    control.m_accessibleName = Text(id);
}

void AsTitle(CZRBaseControl& control) {
    control.m_accessibleRole = platform::AccessibleRole::Title;
}

}  // namespace

void DescribeControls(CFormLogin& form) {
    Name(form.close, name_id::Close);
    Name(form.minimise, name_id::Minimise);
    Name(form.homePage, name_id::HomePage);
    Name(form.topUp, name_id::TopUp);
    Name(form.customerService, name_id::CustomerService);
    Name(form.forum, name_id::Forum);
    // The callback refers to the form itself, so it must not be copied to anything that outlives
    // the form.
    form.m_access.m_toPage = [&form] { form.view.FocusDocument(); };
}

void DescribeControls(CFormGame& form) {
    Name(form.CloseButton(), name_id::Close);
    Name(form.MinimiseButton(), name_id::Minimise);
    // Checked, it shows the maximise symbol; otherwise the restore symbol.
    Name(form.MaximiseRestoreButton(), name_id::Restore);
    // One button has two names. CFormGame::ShowNextSizeSymbol checks it while the window is
    // restored, when a click maximises, and unchecks it while the window is maximised, so the name
    // follows the action.
    form.MaximiseRestoreButton().m_accessibleCheckedName = Text(name_id::Maximise);
    Name(form.ToTrayButton(), name_id::ToTray);
    Name(form.SettingsButton(), name_id::Settings);
    Name(form.ForumButton(), name_id::Forum);
    Name(form.OfficialSiteButton(), name_id::HomePage);
    Name(form.ScanToPayButton(), name_id::ScanToPay);
    Name(form.CustomerServiceButton(), name_id::CustomerService);
    AsTitle(form.TitleLabel());
    form.m_access.m_toPage = [&form] { form.View().FocusDocument(); };
}

void DescribeControls(CFormQQLogin& form) {
    Name(form.close, name_id::Close);
    AsTitle(form.titleLabel);
    form.m_access.m_toPage = [&form] { form.view.FocusDocument(); };
}

void DescribeControls(CFormScan& form) {
    Name(form.close, name_id::Close);
    AsTitle(form.titleLabel);
    form.m_access.m_toPage = [&form] { form.view.FocusDocument(); };
}

}  // namespace forms
