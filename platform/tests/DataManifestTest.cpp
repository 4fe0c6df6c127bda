// The data files' list: its sums, its lines, and what it finds wrong in a
// folder of data files.

#include "platform/DataManifest.h"
#include "platform/Sha256.h"
#include "platform/tests/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The SHA-256 sum of the bytes as hexadecimal text, taken in one piece.
std::string sum(const std::string& bytes)
{
    device::Sha256 h;
    h.add(bytes.data(), bytes.size());
    return h.finish();
}

// One manifest line as sha256sum prints it: the sum, two spaces, the name. It takes the file's
// contents rather than a sum, so a test can list a file it has not written.
std::string line(const std::string& bytes, const std::string& name) { return sum(bytes) + "  " + name + "\n"; }

} // namespace

TEST(Sha256, KnownSumsWhateverTheStreamIsCutInto)
{
    struct Case {
        std::string text;
        const char* sum;
    };
    const Case cases[] = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        // 56 bytes: the length no longer fits the first block.
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        { std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
    };
    // Each text is hashed twice, whole and in uneven pieces, because the sum must not depend on
    // how the caller splits the stream.
    for (const Case& c : cases) {
        EXPECT_EQ(sum(c.text), c.sum) << c.text.size() << " bytes in one piece";
        device::Sha256 pieces;
        // The pieces grow as 1, 4, 13, 40, 121, 364 and then wrap to 72, so their ends fall at
        // varied places within the hash's blocks. The step stays between 1 and 1021, so the loop
        // moves on each time, and min trims the last piece. The empty text adds no piece at all.
        for (size_t at = 0, step = 1; at < c.text.size(); at += step, step = step * 3 % 1021 + 1)
            pieces.add(c.text.data() + at, std::min(step, c.text.size() - at));
        EXPECT_EQ(pieces.finish(), c.sum) << c.text.size() << " bytes in pieces";
    }
}

TEST(DataManifest, ReadsTheLinesSha256sumWrites)
{
    device::DataManifest m;
    std::string error;
    ASSERT_TRUE(device::parseManifest(line("x", "golf0.bin") + line("yy", "c0_holes_1-3"), m, error)) << error;
    ASSERT_EQ(m.files.size(), 2u);
    EXPECT_EQ(m.files[0].name, "golf0.bin");
    EXPECT_EQ(m.files[0].sha256, sum("x"));
    EXPECT_EQ(m.files[1].name, "c0_holes_1-3");
    // The longer name, c0_holes_1-3, has 12 characters; golf0.bin has 9.
    EXPECT_EQ(m.longestName(), 12u);
}

TEST(DataManifest, RefusesADamagedListAsAWhole)
{
    const std::string good = line("a", "arrow");
    const std::string zeros(64, '0');
    std::string many;
    // The <= makes one line more than the limit: f0 to f1000 are 1001 lines, and the last of them
    // is the one refused.
    for (size_t i = 0; i <= device::kManifestMaxFiles; ++i)
        many += line("a", "f" + std::to_string(i));
    struct Case {
        std::string text;
        std::string error;
    };
    // Each text has a single fault, so the expected message names the rule it breaks. Sixty-four
    // zeros are a well-formed sum, which leaves the spacing or the name to blame. A Windows line
    // end counts as a fault because the carriage return becomes part of the name.
    const Case cases[] = {
        { "", "it lists no file" },
        { good + "abc  x\n", "line 2: not a sum, two spaces and a file name" },
        { zeros + " arrow\n", "line 1: not a sum, two spaces and a file name" },
        { std::string(64, 'A') + "  arrow\n", "line 1: the sum is not 64 lowercase hexadecimal digits" },
        { zeros + "  ../etc/passwd\n", "line 1: '../etc/passwd' is not a data file's name" },
        { zeros + "  sub/arrow\n", "line 1: 'sub/arrow' is not a data file's name" },
        { zeros + "  .hidden\n", "line 1: '.hidden' is not a data file's name" },
        { zeros + "  fernhillgolf\n", "line 1: 'fernhillgolf' is not a data file's name" },
        { zeros + "  arrow\r\n", "line 1: 'arrow\r' is not a data file's name" },
        { zeros + "  " + std::string(65, 'n') + "\n",
            "line 1: '" + std::string(65, 'n') + "' is not a data file's name" },
        { good + good, "line 2: arrow is listed twice" },
        { many, "line 1001: more than 1000 files" },
    };
    for (const Case& c : cases) {
        device::DataManifest m;
        std::string error;
        EXPECT_FALSE(device::parseManifest(c.text, m, error)) << c.error;
        EXPECT_EQ(error, c.error);
        // Nothing is kept of a refused list, even when its first line was good, so a caller cannot
        // go on with half a list.
        EXPECT_TRUE(m.files.empty());
    }
}

TEST(DataManifest, NamesTheFirstMissingOrDamagedFile)
{
    TempFolder dir;
    dir.write("arrow", "shape");
    dir.write("help.txt", "help");
    // hit.wav is listed but not yet written, which makes it the missing file of the first check.
    dir.write(device::kManifestName, line("shape", "arrow") + line("help", "help.txt") + line("snd", "hit.wav"));
    device::DataManifest m;
    std::string error;
    ASSERT_TRUE(device::readManifest(dir.path(), m, error)) << error;

    EXPECT_FALSE(device::verifyDataFiles(dir.path(), m, error));
    EXPECT_EQ(error, dir / "hit.wav" + " is missing");
    dir.write("hit.wav", "snd");
    EXPECT_TRUE(device::verifyDataFiles(dir.path(), m, error)) << error;

    // Still present and readable, so only the sum can tell that a byte is gone.
    dir.write("help.txt", "hel"); // cut short
    EXPECT_FALSE(device::verifyDataFiles(dir.path(), m, error));
    EXPECT_EQ(error, dir / "help.txt" + " is damaged: its SHA-256 sum differs from fernhill.manifest's");
    // Put back, so that arrow is the only fault left for the last check.
    dir.write("help.txt", "help");

    // A folder in the file's place exists, so it is not reported as missing, but its contents
    // cannot be read as a file's.
    ASSERT_EQ(::unlink((dir / "arrow").c_str()), 0);
    ASSERT_EQ(::mkdir((dir / "arrow").c_str(), 0755), 0);
    EXPECT_FALSE(device::verifyDataFiles(dir.path(), m, error));
    EXPECT_EQ(error, dir / "arrow" + " cannot be read");
}

TEST(DataManifest, TellsAMissingListFromADamagedOne)
{
    TempFolder dir;
    device::DataManifest m;
    std::string error;
    bool missing = false;
    EXPECT_FALSE(device::readManifest(dir.path(), m, error, &missing));
    EXPECT_TRUE(missing);
    EXPECT_EQ(error, dir / "fernhill.manifest" + " is missing");

    dir.write(device::kManifestName, "nonsense\n");
    // missing is still true from the call before, so this also checks that readManifest sets it
    // back to false.
    EXPECT_FALSE(device::readManifest(dir.path(), m, error, &missing));
    EXPECT_FALSE(missing);
    EXPECT_EQ(error, dir / "fernhill.manifest" + " is damaged: line 1: not a sum, two spaces and a file name");

    // 300 * 1024 is 307200 bytes, above the limit of 262144. The length is what gets reported,
    // although the text is no valid line either.
    dir.write(device::kManifestName, std::string(300 * 1024, '0'));
    EXPECT_FALSE(device::readManifest(dir.path(), m, error, &missing));
    EXPECT_EQ(error, dir / "fernhill.manifest" + " is damaged: longer than 262144 bytes");
}

// The build writes the list with CMake's own SHA-256: the host's sums must
// agree with it on every built data file.
TEST(DataManifest, TheBuildsListMatchesTheBuiltDataFiles)
{
    const char* build = std::getenv("FERNHILL_BUILD_DIR");
    if (!build)
        GTEST_SKIP() << "FERNHILL_BUILD_DIR is not set";
    std::string data = std::string(build) + "/data";
    device::DataManifest m;
    std::string error;
    bool missing = false;
    bool read = device::readManifest(data, m, error, &missing);
    // Only an absent list skips the test; a damaged one goes on to the assertion below and fails
    // there.
    if (!read && missing)
        GTEST_SKIP() << "the data files are not built";
    ASSERT_TRUE(read) << error;
    // A short list would pass the check below with little compared, so a minimum count is asked
    // for first.
    EXPECT_GT(m.files.size(), 30u);
    EXPECT_TRUE(device::verifyDataFiles(data, m, error)) << error;
}
