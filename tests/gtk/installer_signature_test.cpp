// The Ed25519 trailer of downloaded installers, and the Linux check with the build's key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gtk/linux_system_facts.h"
#include "platform/signature/installer_signature.h"
#include "unit/net/net_test_support.h"

namespace {

struct KeyPair {
    KeyPair() { made = installersig::NewKeyPair(pem, publicKey); }
    std::string pem;
    installersig::PublicKey publicKey{};
    bool made = false;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class InstallerSignatureTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    std::string Signed(const std::string& installer, const std::string& version,
                       const KeyPair& by) {
        std::string out;
        EXPECT_TRUE(installersig::SignInstaller(installer, version, by.pem, out));
        return out;
    }

    bool Verify(const std::string& bytes, const std::string& expectedVersion) {
        return VerifyEd25519Installer(Write("candidate.exe", bytes), expectedVersion,
                                      key.publicKey.data());
    }

    nettest::TempFolder folder;
    KeyPair key;
    const std::string installer = "#!/bin/sh\nexit 0\n" + nettest::Pattern(70000);
};

TEST_F(InstallerSignatureTest, SignedInstallerVerifiesForItsVersionOnly) {
    ASSERT_TRUE(key.made);
    const std::string good = Signed(installer, "3.0.0.1", key);
    EXPECT_TRUE(Verify(good, "3.0.0.1"));
    // An old signed installer replayed under a newer announced version.
    EXPECT_FALSE(Verify(good, "3.0.0.2"));
    EXPECT_FALSE(Verify(good, "3.0.0.1 "));
    EXPECT_FALSE(Verify(good, ""));
    // Its installer bytes come first, unchanged.
    EXPECT_EQ(good.compare(0, installer.size(), installer), 0);
}

TEST_F(InstallerSignatureTest, AnyChangedByteBreaksTheSignature) {
    const std::string good = Signed(installer, "3.0.0.1", key);
    // A byte of the installer, of the version text, of the length, of the signature and
    // of the magic.
    const std::size_t trailer = good.size() - installer.size();
    for (std::size_t offset :
         {std::size_t{0}, installer.size() / 2, installer.size() - 1, installer.size(),
          good.size() - trailer + 7, good.size() - 76, good.size() - 40, good.size() - 1}) {
        std::string tampered = good;
        tampered[offset] = static_cast<char>(tampered[offset] ^ 0x01);
        EXPECT_FALSE(Verify(tampered, "3.0.0.1")) << offset;
    }
}

TEST_F(InstallerSignatureTest, RelabelledVersionIsRefused) {
    // The trailer's version rewritten to the newly announced one, the signature kept.
    const std::string good = Signed(installer, "3.0.0.1", key);
    std::string relabelled = good;
    const std::size_t versionAt = installer.size();
    relabelled.replace(versionAt, 7, "3.0.0.2");
    EXPECT_FALSE(Verify(relabelled, "3.0.0.2"));
}

TEST_F(InstallerSignatureTest, UnsignedTruncatedEmptyOrMissingFilesAreRefused) {
    const std::string good = Signed(installer, "3.0.0.1", key);
    EXPECT_FALSE(Verify(installer, "3.0.0.1"));
    EXPECT_FALSE(Verify(good.substr(0, good.size() - 1), "3.0.0.1"));
    EXPECT_FALSE(Verify(good.substr(1), "3.0.0.1"));
    EXPECT_FALSE(Verify(good.substr(0, installer.size() + 20), "3.0.0.1"));
    EXPECT_FALSE(Verify(good.substr(good.size() - 76), "3.0.0.1"));
    EXPECT_FALSE(Verify("", "3.0.0.1"));
    EXPECT_FALSE(VerifyEd25519Installer((folder.Path() / "none.exe").string(), "3.0.0.1",
                                        key.publicKey.data()));
    EXPECT_FALSE(VerifyEd25519Installer(folder.Path().string(), "3.0.0.1", key.publicKey.data()));
}

TEST_F(InstallerSignatureTest, WrongKeyIsRefused) {
    KeyPair other;
    ASSERT_TRUE(other.made);
    EXPECT_FALSE(Verify(Signed(installer, "3.0.0.1", other), "3.0.0.1"));
}

TEST_F(InstallerSignatureTest, EmptyInstallerAndLargeInstallerBothVerify) {
    EXPECT_TRUE(Verify(Signed("", "1", key), "1"));
    EXPECT_TRUE(Verify(Signed(nettest::Pattern(5 * 1024 * 1024 + 3), "3.0.0.1", key), "3.0.0.1"));
}

TEST_F(InstallerSignatureTest, VersionTextIsLimited) {
    std::string out;
    EXPECT_FALSE(installersig::SignInstaller(installer, "", key.pem, out));
    EXPECT_FALSE(installersig::SignInstaller(
        installer, std::string(installersig::kMaxVersionBytes + 1, '9'), key.pem, out));
    EXPECT_FALSE(installersig::SignInstaller(installer, "3", "not a key", out));
}

// The build's key: the demo key of the build folder unless the build names another.
TEST_F(InstallerSignatureTest, LinuxFactsTrustTheBuildKeyAndMarkOnlyAVerifiedFileExecutable) {
    const std::string demoPem = ReadFile(QUENTESSAL_DEMO_SIGNING_KEY_FILE);
    ASSERT_FALSE(demoPem.empty());
    gtkbackend::LinuxInstallerTrust facts;

    std::string signedByDemo;
    ASSERT_TRUE(installersig::SignInstaller(installer, "3.0.0.1", demoPem, signedByDemo));
    const std::string good = Write("good.exe", signedByDemo);
    const std::string foreign = Write("foreign.exe", Signed(installer, "3.0.0.1", key));
    const std::wstring goodWide(good.begin(), good.end());
    const std::wstring foreignWide(foreign.begin(), foreign.end());

    EXPECT_FALSE(facts.VerifyInstallerSignature(goodWide, L"3.0.0.2"));
    EXPECT_FALSE(facts.VerifyInstallerSignature(foreignWide, L"3.0.0.1"));
    struct stat info {};
    ASSERT_EQ(stat(foreign.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IXUSR, 0u);
    ASSERT_EQ(stat(good.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IXUSR, 0u);

    EXPECT_TRUE(facts.VerifyInstallerSignature(goodWide, L"3.0.0.1"));
    ASSERT_EQ(stat(good.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);
}

TEST_F(InstallerSignatureTest, BuiltDemoInstallerVerifiesAndRecordsItsSwitches) {
    const std::string demo = ReadFile(QUENTESSAL_DEMO_INSTALLER_FILE);
    const std::string copy = Write("QuenTessalUpgrade.exe", demo);
    gtkbackend::LinuxInstallerTrust facts;
    ASSERT_TRUE(facts.VerifyInstallerSignature(std::wstring(copy.begin(), copy.end()),
                                               QUENTESSAL_DEMO_INSTALLER_VERSION_WIDE));
    const std::string log = (folder.Path() / "installer.log").string();
    const std::string command =
        "QUENTESSAL_DEMO_INSTALLER_LOG=" + log + " " + copy + " /S /RIZIDOVUV";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFile(log), "ran /S /RIZIDOVUV\n");
}

}  // namespace
