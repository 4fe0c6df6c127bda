/*
 * Parses the list of checksums and holds the files in a folder against it. readManifest examines
 * the list on disk, then gives its text to parseManifest, which fills the DataManifest that
 * verifyDataFiles walks later. Each stops at the first fault with one reason. A list that parses
 * says nothing yet about the files themselves.
 */
#include "platform/DataManifest.h"

#include "platform/Sha256.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace device {
namespace {

constexpr size_t kMaxName = 64;
constexpr size_t kMaxManifestBytes = 256 * 1024;

bool validName(const std::string& name)
{
    // rfind from position 0 can match only at the start, so it is a prefix test. Refusing a
    // leading '.' also rules out "." and "..".
    if (name.empty() || name.size() > kMaxName || name[0] == '.' || name.rfind("fernhill", 0) == 0)
        return false;
    // '/' is not in the set, so folder + "/" + name stays a direct entry of the folder.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
            || c == '-';
    });
}

bool validSum(const std::string& sum)
{
    return sum.size() == 64
        && std::all_of(sum.begin(), sum.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

size_t DataManifest::longestName() const
{
    size_t n = 0;
    for (const DataFile& f : files)
        n = std::max(n, f.name.size());
    return n;
}

bool parseManifest(const std::string& text, DataManifest& manifest, std::string& error)
{
    manifest.files.clear();
    std::set<std::string> names;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Clearing here keeps a caller from seeing the entries read before the bad line.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            manifest.files.clear();
            return false;
        };
        // 67 is 64 digits, two spaces and at least one character of name. The length test must
        // come first: compare throws when its position lies beyond the end of a short line.
        if (line.size() < 67 || line.compare(64, 2, "  ") != 0)
            return fail("not a sum, two spaces and a file name");
        DataFile f { line.substr(66), line.substr(0, 64) };
        if (!validSum(f.sha256))
            return fail("the sum is not 64 lowercase hexadecimal digits");
        if (!validName(f.name))
            return fail("'" + f.name + "' is not a data file's name");
        if (!names.insert(f.name).second)
            return fail(f.name + " is listed twice");
        // Tested before the push, so 1000 files pass and the 1001st is refused.
        if (manifest.files.size() == kManifestMaxFiles)
            return fail("more than " + std::to_string(kManifestMaxFiles) + " files");
        manifest.files.push_back(std::move(f));
    }
    if (manifest.files.empty()) {
        error = "it lists no file";
        return false;
    }
    return true;
}

bool readManifest(const std::string& folder, DataManifest& manifest, std::string& error, bool* missing)
{
    std::string path = folder + "/" + kManifestName;
    struct stat st { };
    bool there = ::stat(path.c_str(), &st) == 0;
    // Set before the first return, so the caller can read it whatever the result.
    if (missing)
        *missing = !there;
    if (!there) {
        error = path + " is missing";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!S_ISREG(st.st_mode) || !in) {
        error = path + " cannot be read";
        return false;
    }
    // The size is checked before the text is loaded into memory; exactly 262144 bytes still pass.
    // Returns up to here leave manifest as the caller gave it, since only parseManifest clears it.
    if (size_t(st.st_size) > kMaxManifestBytes) {
        error = path + " is damaged: longer than " + std::to_string(kMaxManifestBytes) + " bytes";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    if (!parseManifest(text.str(), manifest, why)) {
        error = path + " is damaged: " + why;
        return false;
    }
    return true;
}

bool verifyDataFiles(const std::string& folder, const DataManifest& manifest, std::string& error)
{
    for (const DataFile& f : manifest.files) {
        std::string path = folder + "/" + f.name;
        struct stat st { };
        if (::stat(path.c_str(), &st) != 0) {
            error = path + " is missing";
            return false;
        }
        std::string sum;
        // The type test goes first, so a directory or device is never handed to the hash.
        if (!S_ISREG(st.st_mode) || !sha256OfFile(path, sum)) {
            error = path + " cannot be read";
            return false;
        }
        if (sum != f.sha256) {
            error = path + " is damaged: its SHA-256 sum differs from " + kManifestName + "'s";
            return false;
        }
    }
    return true;
}

} // namespace device
