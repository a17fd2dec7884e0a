// The resource script's resources, as the client reads them: the same pictures, strings
// and menus as the Linux build, the group icon and the version information.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/picture_ids.h"
#include "platform/win32/win32_resources.h"

namespace {

std::string ReadSourceFile(const std::string& relative) {
    std::ifstream in(std::string(QUENTESSAL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Win32Resources, PicturesAreTheLinuxBuildsFiles) {
    win32backend::Win32Resources res;
    for (const int id :
         {picture::BackdropArtwork, picture::LoginBackground, picture::ScanClosePressed}) {
        SCOPED_TRACE(id);
        const platform::ResourceBytes png = res.FindPng(id);
        ASSERT_TRUE(png.Found());
        const std::string file = ReadSourceFile("resources/png/" + std::to_string(id) + ".png");
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(png.data), png.size), file);
    }
    EXPECT_FALSE(res.FindPng(171).Found());
    EXPECT_FALSE(res.FindBitmap(picture::BackdropArtwork).Found()) << "no bitmap resources";
}

TEST(Win32Resources, The2xSetIsThereAsPng2x) {
    win32backend::Win32Resources res;
    for (const int id : {picture::BackdropArtwork, picture::LoginClose, picture::UpgradeFill}) {
        SCOPED_TRACE(id);
        const platform::ResourceBytes png = res.FindPngAtScale(id, 2);
        ASSERT_TRUE(png.Found());
        const std::string file = ReadSourceFile("resources/png/2x/" + std::to_string(id) + ".png");
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(png.data), png.size), file);
    }
    EXPECT_EQ(res.FindPngAtScale(picture::BackdropArtwork, 1).data,
              res.FindPng(picture::BackdropArtwork).data);
    EXPECT_FALSE(res.FindPngAtScale(171, 2).Found());
    EXPECT_FALSE(res.FindPngAtScale(picture::BackdropArtwork, 3).Found());
}

TEST(Win32Resources, StringTableWithTheCallersCapacity) {
    win32backend::Win32Resources res;
    EXPECT_EQ(res.LoadText(103, 100), L"Velmora");
    EXPECT_EQ(res.LoadText(109, 100), L"QuenTessal");
    EXPECT_EQ(res.LoadText(109, 5), L"Quen") << "capacity counts the terminator";
    EXPECT_EQ(res.LoadText(104, 100), L"");
}

TEST(Win32Resources, MenusWithTheirChineseItems) {
    win32backend::Win32Resources res;
    const auto settings = res.LoadMenuPopups(149);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].caption, L"设置");
    ASSERT_EQ(settings[0].items.size(), 3u);
    EXPECT_EQ(settings[0].items[0].command, 32774);
    EXPECT_EQ(settings[0].items[0].text, L"刷新");
    EXPECT_EQ(settings[0].items[1].command, 32778);
    EXPECT_EQ(settings[0].items[1].text, L"清理缓存");
    EXPECT_EQ(settings[0].items[2].command, 32776);
    EXPECT_EQ(settings[0].items[2].text, L"开机启动");
    const auto tray = res.LoadMenuPopups(156);
    ASSERT_EQ(tray.size(), 1u);
    ASSERT_EQ(tray[0].items.size(), 2u);
    EXPECT_EQ(tray[0].items[0].command, 32781);
    EXPECT_EQ(tray[0].items[0].text, L"打开");
    EXPECT_EQ(tray[0].items[1].command, 32782);
    EXPECT_EQ(tray[0].items[1].text, L"退出");
    EXPECT_TRUE(res.LoadMenuPopups(150).empty());
}

TEST(Win32Resources, GroupIconInSeveralSizes) {
    const HINSTANCE self = GetModuleHandleW(nullptr);
    for (const int size : {16, 32, 48, 128}) {
        SCOPED_TRACE(size);
        HICON icon =
            static_cast<HICON>(LoadImageW(self, MAKEINTRESOURCEW(151), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmWidth, size) << "an image of that size is in the group";
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST(Win32Resources, VersionInformation) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 3);
    wchar_t* product = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\080404b0\\ProductName",
                               reinterpret_cast<void**>(&product), &length));
    EXPECT_STREQ(product, L"Velmora");
}
