// Installer signatures on the real WinVerifyTrust, with the demo installer that the build
// signs with its demo certificates; and the start of a verified installer.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/win32/win32_installer_signature.h"
#include "platform/win32/win32_system_facts.h"
#include "platform/win32/win32_update_publisher.h"
#include "unit/net/net_test_support.h"
#include "win32/wine_paths.h"

namespace {

using namespace win32backend;
using wintest::FromBuildMachine;

const std::wstring kSigned = FromBuildMachine(QUENTESSAL_TEST_INSTALLER_SIGNED);
const std::wstring kOther = FromBuildMachine(QUENTESSAL_TEST_INSTALLER_OTHER);
const std::wstring kUnsigned = FromBuildMachine(QUENTESSAL_TEST_INSTALLER_UNSIGNED);
const std::wstring kVersion = QUENTESSAL_TEST_INSTALLER_VERSION;
const std::wstring kDemoPublisher = QUENTESSAL_TEST_PUBLISHER;

TEST(InstallerSignature, OnlyTheConfiguredPublishersIntactSignaturePasses) {
    EXPECT_TRUE(IsSignedByPublisher(kSigned, kDemoPublisher));
    EXPECT_FALSE(IsSignedByPublisher(kUnsigned, kDemoPublisher));
    // A valid signature of someone else: the signature holds, the publisher does not.
    EXPECT_TRUE(IsSignedByPublisher(kOther, L"Some Other Publisher"));
    EXPECT_FALSE(IsSignedByPublisher(kOther, kDemoPublisher));
    // The name is compared whole and exactly.
    EXPECT_FALSE(IsSignedByPublisher(kSigned, L"QuenTessal Demo"));
    EXPECT_FALSE(IsSignedByPublisher(kSigned, L""));
    EXPECT_FALSE(IsSignedByPublisher(L"C:\\no\\such\\installer.exe", kDemoPublisher));
}

TEST(InstallerSignature, AFlippedByteBreaksTheSignature) {
    nettest::TempFolder folder;
    std::string bytes = nettest::ReadAll(kSigned);
    ASSERT_GT(bytes.size(), 4096u);
    const std::wstring copy = folder.File(L"copy.exe");
    nettest::WriteAll(copy, bytes);
    EXPECT_TRUE(IsSignedByPublisher(copy, kDemoPublisher));
    bytes[bytes.size() / 3] = static_cast<char>(bytes[bytes.size() / 3] ^ 0x01);
    nettest::WriteAll(copy, bytes);
    EXPECT_FALSE(IsSignedByPublisher(copy, kDemoPublisher));
}

TEST(InstallerSignature, TheVersionResourceMustNameTheAnnouncedVersion) {
    ASSERT_EQ(kVersion, L"3.0.0.1") << "the cases below are written for the default version";
    struct Case {
        const wchar_t* version;
        bool matches;
    };
    const Case cases[] = {
        {L"3.0.0.1", true},   {L"3.0.0.2", false},     {L"3.0.0", false},   {L"3.0.0.1.0", false},
        {L"", false},         {L"3001", false},        {L"3.0.0.x", false}, {L"3..0.1", false},
        {L"3.0.0.1 ", false}, {L"65536.0.0.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "version " << std::string(c.version, c.version + wcslen(c.version)));
        EXPECT_EQ(HasFileVersion(kSigned, c.version), c.matches);
    }
    EXPECT_FALSE(HasFileVersion(L"C:\\no\\such\\installer.exe", L"3.0.0.1"));
}

TEST(InstallerSignature, TheVersionResourceMustBeAboveAFloorNumberByNumber) {
    ASSERT_EQ(kVersion, L"3.0.0.1") << "the cases below are written for the default version";
    struct Case {
        const wchar_t* floor;
        bool above;
    };
    const Case cases[] = {
        {L"3.0.0.0", true},  {L"2.9.9.12", true}, {L"3", true},  {L"3.0.0.1", false},
        {L"3.0.0.2", false}, {L"3.0.1", false},   {L"4", false}, {L"", false},
        {L"x", false},       {L"65536", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "floor " << std::string(c.floor, c.floor + wcslen(c.floor)));
        EXPECT_EQ(HasFileVersionAbove(kSigned, c.floor), c.above);
    }
    EXPECT_FALSE(HasFileVersionAbove(L"C:\\no\\such\\installer.exe", L"3.0.0.0"));
}

TEST(InstallerSignature, VerifyAsksThePublisherOfTheBuildAndTheVersion) {
    Win32InstallerTrust trust;
    const bool demoBuild = std::wstring(kUpdatePublisher) == kDemoPublisher;
    EXPECT_EQ(trust.VerifyInstallerSignature(kSigned, kVersion), demoBuild);
    EXPECT_FALSE(trust.VerifyInstallerSignature(kSigned, L"3.0.0.2"));
    EXPECT_FALSE(trust.VerifyInstallerSignature(kOther, kVersion));
    EXPECT_FALSE(trust.VerifyInstallerSignature(kUnsigned, kVersion));
}

// Waits for the demo installer's log beside it and returns its text.
std::string WaitForLog(const std::wstring& path) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < guard) {
        const std::string text = nettest::ReadAll(path);
        if (text.find("\r\n") != std::string::npos)
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::string();
}

TEST(StartProgram, BothWaysStartTheInstallerWithItsSwitches) {
    Win32ShellActions shell;
    for (bool askElevation : {false, true}) {
        SCOPED_TRACE(askElevation ? "runas" : "CreateProcessW");
        nettest::TempFolder folder;
        const std::wstring installer = folder.File(L"QuenTessal Upgrade.exe");  // a blank
        nettest::WriteAll(installer, nettest::ReadAll(kSigned));
        ASSERT_TRUE(shell.StartProgram(installer, L"/S /RIZIDOVUV", askElevation));
        EXPECT_EQ(WaitForLog(folder.File(L"demo-installer.log")), "ran /S /RIZIDOVUV\r\n");
        // The folder goes with the test; the installer must have ended.
        for (int i = 0; i < 500 && DeleteFileW(installer.c_str()) == FALSE; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(shell.StartProgram(L"C:\\no\\such\\installer.exe", L"/S", false));
}

}  // namespace
