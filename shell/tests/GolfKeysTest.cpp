// The game program's keys for the host's help: every item of the game's key
// bars is there, on its screen, with words of its own, and the keys follow
// the kind of device.

#include "game/KeyBars.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

const ProgramKey* findKey(const std::vector<ProgramKey>& keys, const char* screen, WPARAM virtualKey)
{
    for (const ProgramKey& k : keys)
        if (std::strcmp(k.screen, screen) == 0
            && std::find(k.virtualKeys.begin(), k.virtualKeys.end(), virtualKey) != k.virtualKeys.end())
            return &k;
    return nullptr;
}

template<size_t N> void expectBar(const std::vector<ProgramKey>& keys, const char* screen, const keybars::TextItem (&bar)[N])
{
    for (const keybars::TextItem& item : bar) {
        char key = item.label[0];
        // The digit 9 reaches the game as a character only.
        const ProgramKey* k = nullptr;
        for (const ProgramKey& each : keys)
            if (std::strcmp(each.screen, screen) == 0 && each.characters.find(key) != std::string::npos)
                k = &each;
        if (!k)
            k = findKey(keys, screen, WPARAM(key));
        ASSERT_TRUE(k) << screen << ": " << item.label;
        EXPECT_STRNE(k->action, item.label + 2) << item.label << " has words of its own";
    }
}

} // namespace

TEST(GolfKeysTest, EveryItemOfTheKeyBarsIsListedOnItsScreen)
{
    for (bool touch : { false, true }) {
        for (bool motoQ : { false, true }) {
            std::vector<ProgramKey> keys = programKeys(touch, motoQ);
            expectBar(keys, "aiming", keybars::kAimingTexts);
            expectBar(keys, "the map", keybars::kMapTexts);
            for (const ProgramKey& k : keys)
                EXPECT_TRUE(!k.virtualKeys.empty() || !k.characters.empty() || k.pen) << k.action;
        }
    }
}

TEST(GolfKeysTest, TheKeysFollowTheKindOfDevice)
{
    std::vector<ProgramKey> phone = programKeys(false, false), motoQ = programKeys(false, true),
                            pocketPc = programKeys(true, false);
    // On a MotoQ the letter S carries the 4 that turns the aim left.
    const ProgramKey* left = findKey(motoQ, "aiming", 'S');
    ASSERT_TRUE(left);
    EXPECT_EQ(findKey(motoQ, "aiming", '4'), left);
    EXPECT_EQ(findKey(motoQ, "aiming", VK_LEFT), left);
    EXPECT_FALSE(findKey(phone, "aiming", 'S'));
    EXPECT_TRUE(findKey(phone, "aiming", VK_LEFT));
    // Free look has a key of its own, which no bar shows.
    EXPECT_TRUE(findKey(phone, "free look", VK_BACK));
    ASSERT_TRUE(findKey(phone, "aiming", '3'));
    EXPECT_NE(std::string(findKey(phone, "aiming", '3')->action).find("free look"), std::string::npos);

    auto pens = [](const std::vector<ProgramKey>& keys) {
        return std::count_if(keys.begin(), keys.end(), [](const ProgramKey& k) { return k.pen != nullptr; });
    };
    EXPECT_EQ(pens(phone), 0);
    EXPECT_EQ(pens(motoQ), 0);
    EXPECT_GT(pens(pocketPc), 0);
    // A pen's use follows the keys of its screen.
    for (size_t i = 1; i < pocketPc.size(); ++i) {
        if (pocketPc[i].pen && !pocketPc[i - 1].pen) {
            EXPECT_STREQ(pocketPc[i].screen, pocketPc[i - 1].screen) << pocketPc[i].action;
        }
    }
}
