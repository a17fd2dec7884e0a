// A headless platform with a fresh data folder and the entry point's string resources.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/headless_platform.h"
#include "support/headless_single_instance.h"

class AppTest : public ::testing::Test {
  protected:
    AppTest();
    ~AppTest() override;

    // The settings file of this test's data folder.
    std::wstring SettingsFile() const;
    // Writes the settings file before the module reads it.
    void WriteSettings(const std::string& text);
    std::string ReadSettings() const;

    headless::HeadlessPlatform platform;
    // The one-run guard AppMain is given: by default no other client runs.
    headless::HeadlessSingleInstance oneInstance{platform.windows};
    std::filesystem::path root;
};
