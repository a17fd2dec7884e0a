/*
 * Gives each test its own folder tree under the system temp directory and points the headless
 * platform's data and temp folders into it. The constructor clears and builds the tree before the
 * test body runs, and the destructor removes it. Writing and reading settings share one computed
 * path and binary mode, so bytes pass through unchanged.
 */
#include "app_fixture.h"
#include "platform/std_file_system.h"

#include <fstream>
#include <iterator>
#include <random>

#include "common/path_separator.h"
#include "common/process_caches.h"

namespace fs = std::filesystem;

AppTest::AppTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A random part too: test programs of other checkouts may run the same test at once.
    std::random_device random;
    root = fs::temp_directory_path() / (std::string("quentessal-app-") + info->test_suite_name() +
                                        "-" + info->name() + "-" + std::to_string(random()));
    fs::remove_all(root);
    common::ForgetProcessCaches();  // the data folder is cached once per process
    fs::create_directories(root / "appdata");
    fs::create_directories(root / "temp");
    platform.system.appDataFolder = platform::WidePath(root / "appdata");
    platform.system.tempFolder =
        platform::WidePath(root / "temp") + std::wstring(1, common::kPathSeparator);
    platform.resources.strings[103] = L"Velmora";
    platform.resources.strings[109] = L"QuenTessal";
}

AppTest::~AppTest() {
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, which in a destructor
    // would end the program.
    fs::remove_all(root, ignored);
}

std::wstring AppTest::SettingsFile() const {
    return platform::WidePath(root / "appdata" / u8"KestoMarwen游戏" / "vlmr" / "Tessal.ini");
}

void AppTest::WriteSettings(const std::string& text) {
    fs::create_directories(platform::NativePath(SettingsFile()).parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the return.
    std::ofstream(platform::NativePath(SettingsFile()), std::ios::binary) << text;
}

std::string AppTest::ReadSettings() const {
    std::ifstream in(platform::NativePath(SettingsFile()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
