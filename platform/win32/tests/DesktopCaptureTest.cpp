// Captures on the desktop: the PNG the system's imaging component writes,
// read back through the same component, and the names of captures taken in
// the same second.

#include "platform/win32/DesktopCapture.h"

#include "platform/win32/Win32.h"
#include "platform/win32/tests/TestFolder.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Microsoft::WRL::ComPtr;

// Gives each test a COM apartment, a temporary folder and a PNG reader that is independent of the
// code under test. The tests write pictures through the capture functions, read them back with
// readPng and compare the pixels. They also pin down how file names are built and which failures
// are reported. The captures folder does not exist at the start, so a test can check that it gets
// made.
class DesktopCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    // The imaging objects are locals of readPng and are released when it returns, before COM is
    // shut down here.
    void TearDown() override { CoUninitialize(); }
    // The PNG's pixels as 0x00RRGGBB; false when it does not decode.
    static bool readPng(const std::wstring& path, UINT& width, UINT& height, std::vector<uint32_t>& rgb)
    {
        ComPtr<IWICImagingFactory> factory;
        ComPtr<IWICBitmapDecoder> decoder;
        ComPtr<IWICBitmapFrameDecode> frame;
        ComPtr<IWICFormatConverter> converter;
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)))
            || FAILED(factory->CreateDecoderFromFilename(
                path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, &decoder)))
            return false;
        GUID container {};
        // The decoder accepts other image formats too, so the container is checked: a bitmap under
        // a .png name must fail.
        if (FAILED(decoder->GetContainerFormat(&container)) || !IsEqualGUID(container, GUID_ContainerFormatPng)
            || FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height))
            || FAILED(factory->CreateFormatConverter(&converter))
            || FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                nullptr, 0, WICBitmapPaletteTypeCustom)))
            return false;
        rgb.assign(size_t(width) * height, 0);
        // Rows are packed at four bytes a pixel: a width of 7 gives a stride of 28, and 5 rows
        // fill 140 bytes.
        if (FAILED(converter->CopyPixels(
                nullptr, width * 4, UINT(rgb.size() * 4), reinterpret_cast<BYTE*>(rgb.data()))))
            return false;
        // The bytes B, G, R, A read as a little-endian word are 0xAARRGGBB; the mask drops the
        // alpha so that pixels compare with the 0x00RRGGBB source.
        for (uint32_t& p : rgb)
            p &= 0xFFFFFF;
        return true;
    }

    TestFolder m_temp;
    // Must stay declared after m_temp, whose path its initializer uses.
    const fs::path m_folder = m_temp / "captures"; // made by the test where it needs it
};

TEST_F(DesktopCaptureTest, ThePngHoldsEveryPixel)
{
    fs::create_directories(m_folder);
    // An odd width: rows that are no whole number of words.
    const int w = 7, h = 5;
    std::vector<uint32_t> picture(size_t(w) * h);
    // Each pixel differs, so swapped rows, columns or channels show up: pixel 0 is 0xFF3300, pixel
    // 1 is 0xFA390F. The largest product, 34 * 0x050A0F = 0xAB55FE, leaves the top byte zero, as
    // readPng returns it.
    for (int i = 0; i < w * h; ++i)
        picture[size_t(i)] = uint32_t(i) * 0x050A0F ^ 0x00FF3300;
    std::wstring path = (m_folder / "p.png").wstring();
    ASSERT_TRUE(desktop::writePng(path, w, h, picture));
    UINT rw = 0, rh = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(readPng(path, rw, rh, back));
    EXPECT_EQ(rw, UINT(w));
    EXPECT_EQ(rh, UINT(h));
    EXPECT_EQ(back, picture);

    // Three pixels for a picture of 35 must be refused before a file appears.
    std::vector<uint32_t> tooFew(3);
    EXPECT_FALSE(desktop::writePng((m_folder / "bad.png").wstring(), w, h, tooFew));
    EXPECT_FALSE(fs::exists(m_folder / "bad.png"));
    EXPECT_FALSE(desktop::writePng((m_folder / "none" / "p.png").wstring(), w, h, picture)) << "no such folder";
}

TEST_F(DesktopCaptureTest, CapturesOfOneSecondAreNumbered)
{
    fs::create_directories(m_folder);
    SYSTEMTIME t {};
    t.wYear = 2031;
    t.wMonth = 2;
    t.wDay = 3;
    t.wHour = 4;
    t.wMinute = 5;
    t.wSecond = 6;
    const std::wstring folder = m_folder.wstring();
    std::wstring first = desktop::captureName(folder, t, "");
    EXPECT_EQ(first, folder + L"\\fernhill-20310203-040506.png") << "the system's separator";
    // An empty file is enough to take the name; without it the next call would have no reason to
    // add -2.
    writeWhole(first, "");
    EXPECT_EQ(desktop::captureName(folder, t, ""), folder + L"\\fernhill-20310203-040506-2.png");
    // The suffix makes a different name, which is still free, so no number follows.
    EXPECT_EQ(desktop::captureName(folder, t, "-window"), folder + L"\\fernhill-20310203-040506-window.png");
}

TEST_F(DesktopCaptureTest, ACaptureMakesItsFoldersAndANamedFile)
{
    std::vector<uint32_t> picture(4, 0x123456);
    std::string error;
    std::wstring path = desktop::writeCapture(m_folder.wstring(), "-window", 2, 2, picture, error);
    ASSERT_FALSE(path.empty()) << error;
    fs::path p(path);
    EXPECT_EQ(p.parent_path(), m_folder);
    std::string name = p.filename().string();
    EXPECT_EQ(name.rfind("fernhill-", 0), 0u) << name;
    // The test does not choose the time in the name, so it compares only the prefix and the
    // length: 9 + 15 + 11 = 35 characters.
    EXPECT_EQ(name.size(), std::string("fernhill-YYYYMMDD-HHMMSS-window.png").size()) << name;
    UINT w = 0, h = 0;
    std::vector<uint32_t> back;
    ASSERT_TRUE(readPng(path, w, h, back));
    EXPECT_EQ(back, picture);

    EXPECT_TRUE(desktop::writeCapture(L"", "", 2, 2, picture, error).empty());
    EXPECT_NE(error.find("no pictures folder"), std::string::npos) << error;
    // A folder in the way of the folder.
    fs::create_directories(m_folder);
    // A plain file stands where a parent folder would be needed, so "b" cannot be made below it.
    writeWhole(m_folder / "file", "");
    error.clear();
    EXPECT_TRUE(desktop::writeCapture((m_folder / "file" / "b").wstring(), "", 2, 2, picture, error).empty());
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    EXPECT_FALSE(desktop::writeCapture((m_folder / "a" / "b").wstring(), "", 2, 2, picture, error).empty())
        << "folders are made as deep as needed";
}

} // namespace
