// quentessal-sign-installer: appends the Ed25519 signature trailer to an installer.
//
//   quentessal-sign-installer sign --key KEY.pem --version TEXT --in FILE --out FILE
//   quentessal-sign-installer keygen --key KEY.pem     (a new private key, owner-only)
//   quentessal-sign-installer public-key --key KEY.pem (the public key as 64 hex digits)
//
// The build signs the demo installer with the build folder's demo key; the tests make
// wrong keys and versions with it.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/signature/installer_signature.h"

namespace {

// Replaces bytes with the whole file; an empty file counts as success.
bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closed before the check, because buffered data may fail to reach the disk only at this
    // point.
    out.close();
    return out.good() && chmod(path.c_str(), mode) == 0;
}

// Two lower-case digits per byte, high half first: 0x3A becomes "3a", and a 32-byte key gives 64
// digits.
std::string Hex(const installersig::PublicKey& key) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : key) {
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
    }
    return out;
}

int Usage() {
    std::fputs(
        "usage: quentessal-sign-installer sign --key KEY.pem --version TEXT --in FILE --out FILE\n"
        "       quentessal-sign-installer keygen --key KEY.pem\n"
        "       quentessal-sign-installer public-key --key KEY.pem\n",
        stderr);
    // Status 2 marks a wrong command line, while a failed operation returns 1.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> options;
    // Options are taken as name and value pairs; a repeated name keeps its last value, and an
    // unknown name is stored but not reported.
    for (int i = 2; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    // The program name, the command and complete pairs make an even count: "sign" with its four
    // options gives 10. An odd count means a name without its value.
    if (argc % 2 != 0 || options.count("--key") == 0)
        return Usage();
    const std::string keyPath = options["--key"];

    // Handled before the key is read, since the file need not exist yet. An existing file at that
    // path is overwritten.
    if (command == "keygen") {
        std::string pem;
        installersig::PublicKey publicKey;
        if (!installersig::NewKeyPair(pem, publicKey) || !WriteFile(keyPath, pem, 0600)) {
            std::fprintf(stderr, "cannot write a new key to %s\n", keyPath.c_str());
            return 1;
        }
        return 0;
    }

    // The remaining commands need the private key, so it is loaded once here. An unknown command
    // also gets this far, and reports an unreadable key before it reaches the usage text.
    std::string pem;
    if (!ReadFile(keyPath, pem)) {
        std::fprintf(stderr, "cannot read the key %s\n", keyPath.c_str());
        return 1;
    }
    if (command == "public-key") {
        installersig::PublicKey publicKey;
        if (!installersig::PublicKeyOf(pem, publicKey)) {
            std::fprintf(stderr, "%s is not an Ed25519 private key\n", keyPath.c_str());
            return 1;
        }
        // The key alone goes to standard output and messages go to stderr, so a script can capture
        // the digits directly.
        std::printf("%s\n", Hex(publicKey).c_str());
        return 0;
    }
    if (command == "sign") {
        if (options.count("--version") == 0 || options.count("--in") == 0 ||
            options.count("--out") == 0)
            return Usage();
        std::string installer;
        std::string signedFile;
        // The installer is read completely before anything is written, so --in and --out may name
        // the same file.
        if (!ReadFile(options["--in"], installer)) {
            std::fprintf(stderr, "cannot read %s\n", options["--in"].c_str());
            return 1;
        }
        // WriteFile runs only after signing succeeds, so a signing failure leaves an existing
        // output file untouched. Mode 0755 makes the result executable.
        if (!installersig::SignInstaller(installer, options["--version"], pem, signedFile) ||
            !WriteFile(options["--out"], signedFile, 0755)) {
            std::fprintf(stderr, "cannot sign %s\n", options["--in"].c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}
