// What a screen reader is told of each form's controls: the names of the picture-only
// buttons, from the string table (resources/strings.txt), the window titles' role, and the
// page the keyboard reaches after the last control (skin/form_access.h). Each form calls
// its own after adding its controls. UI thread only.
#pragma once

class CFormLogin;
class CFormGame;
class CFormQQLogin;
class CFormScan;

namespace forms {

// The string table's ids of the names (resources/strings.txt).
namespace name_id {
inline constexpr int Close = 6001;
inline constexpr int Minimise = 6002;
inline constexpr int HomePage = 6003;
inline constexpr int TopUp = 6004;
inline constexpr int CustomerService = 6005;
inline constexpr int Forum = 6006;
inline constexpr int Maximise = 6007;
inline constexpr int Restore = 6008;
inline constexpr int ToTray = 6009;
inline constexpr int Settings = 6010;
inline constexpr int ScanToPay = 6011;
}  // namespace name_id

void DescribeControls(CFormLogin& form);
void DescribeControls(CFormGame& form);
void DescribeControls(CFormQQLogin& form);
void DescribeControls(CFormScan& form);

}  // namespace forms
