/*
 * Turns a picture in memory into a PNG file with a name of its own. writeCapture leads: it makes
 * sure of the folder, gets a free name for the local time from captureName, and has writePng check
 * the picture and encode it through the Windows Imaging Component. Paths are UTF-16 for the system
 * and UTF-8 for the shared naming code and the messages, with narrowText and wideText converting
 * between them. Failures come back as false or an empty path, and writeCapture adds the reason.
 */
#include "platform/win32/DesktopCapture.h"

#include "platform/Captures.h"

#include "platform/win32/Win32.h"

#include <knownfolders.h>
#include <shlobj.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using Microsoft::WRL::ComPtr;

namespace desktop {
namespace {

constexpr wchar_t kAppDataFolder[] = L"Fernhill Golf";

bool isFolder(const std::wstring& path)
{
    // The failure value has all bits set, the directory bit too, so it must be ruled out before
    // that bit is tested.
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// COM for the length of one capture, on a thread that may or may not have it.
class ComScope {
public:
    ComScope()
        : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))
    {
    }
    ~ComScope()
    {
        // Each successful CoInitializeEx needs its own CoUninitialize, also when COM was already
        // up in this mode. After RPC_E_CHANGED_MODE nothing was added, so nothing is undone.
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    // Another mode already set on this thread still serves.
    bool ready() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

private:
    HRESULT m_result;
};

bool encodePng(const std::wstring& path, int width, int height, const std::vector<uint32_t>& rgb)
{
    // Declared before the COM pointers so that it is destroyed after them: they must be released
    // while COM is still up.
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    if (!com.ready()
        || FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)))
        || FAILED(factory->CreateStream(&stream)) || FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE))
        || FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder))
        || FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache))
        || FAILED(encoder->CreateNewFrame(&frame, &options)) || FAILED(frame->Initialize(options.Get()))
        || FAILED(frame->SetSize(UINT(width), UINT(height))))
        return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may put the nearest format it supports into format and still succeed. The
    // rows below are laid out for 24-bit BGR alone, so another format ends the attempt.
    if (FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return false;
    // Rows of blue, green, red bytes, each a whole number of words.
    const UINT stride = (UINT(width) * 3 + 3) & ~3u;
    // With width 5 a row has 15 bytes of colour and a stride of 16; the padding stays zero.
    std::vector<BYTE> rows(size_t(stride) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t p = rgb[size_t(y) * size_t(width) + size_t(x)];
            BYTE* out = &rows[size_t(y) * stride + size_t(x) * 3];
            // The lowest byte is blue: 0x00102030 is stored as 0x30, 0x20, 0x10.
            out[0] = BYTE(p);
            out[1] = BYTE(p >> 8);
            out[2] = BYTE(p >> 16);
        }
    // The frame has to be committed before the encoder, which completes the file.
    return SUCCEEDED(frame->WritePixels(UINT(height), stride, UINT(rows.size()), rows.data()))
        && SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

} // namespace

std::string narrowText(const std::wstring& text)
{
    // The first call only measures and the second fills. The length is passed explicitly, so no
    // terminator is counted; empty or failed conversions give an empty string.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring wideText(const std::string& text)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), n);
    return out;
}

std::wstring capturesFolder()
{
    PWSTR pictures = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &pictures)) && pictures)
        folder = pictures;
    // The buffer is the caller's to free even when the call failed; null is accepted.
    CoTaskMemFree(pictures);
    if (folder.empty())
        if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData && *appData)
            folder = std::wstring(appData) + L"\\" + kAppDataFolder;
    return folder;
}

bool writePng(const std::wstring& path, int width, int height, const std::vector<uint32_t>& rgb)
{
    // The size must match exactly, as encodePng indexes rgb by width and height without checks.
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height))
        return false;
    if (encodePng(path, width, height, rgb))
        return true;
    // encodePng has released its stream by now, so the file is closed and a half-written one can
    // be removed.
    DeleteFileW(path.c_str());
    return false;
}

std::wstring captureName(const std::wstring& folder, const SYSTEMTIME& time, const std::string& kind)
{
    std::tm local {};
    // std::tm counts years from 1900 and months from 0: June 2024 becomes 124 and 5.
    local.tm_year = time.wYear - 1900;
    local.tm_mon = time.wMonth - 1;
    local.tm_mday = time.wDay;
    local.tm_hour = time.wHour;
    local.tm_min = time.wMinute;
    local.tm_sec = time.wSecond;
    // The shared naming code tries names through this callback, which takes a folder of the same
    // name as in use too.
    std::string name = device::captureName(
        narrowText(folder), local, kind, [](const std::string& path) { return exists(wideText(path)); });
    std::wstring path = wideText(name);
    // The separator after the folder, as this system writes it.
    if (path.size() > folder.size() && path[folder.size()] == L'/')
        path[folder.size()] = L'\\';
    return path;
}

std::wstring writeCapture(const std::wstring& folder, const std::string& kind, int width, int height,
    const std::vector<uint32_t>& rgb, std::string& error)
{
    if (folder.empty()) {
        error = "there is no pictures folder or application data folder to write it to";
        return L"";
    }
    std::error_code ignored;
    // The error code keeps a file system failure from throwing. Its value isn't needed: isFolder
    // below settles whether the folder is there, whether new or old.
    std::filesystem::create_directories(std::filesystem::path(folder), ignored);
    if (!isFolder(folder)) {
        error = "cannot make the folder " + narrowText(folder);
        return L"";
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::wstring path = captureName(folder, now, kind);
    if (!writePng(path, width, height, rgb)) {
        error = "cannot write " + narrowText(path);
        return L"";
    }
    return path;
}

} // namespace desktop
