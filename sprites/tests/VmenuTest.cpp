/*
 * Tests menus by building them in memory, feeding them key codes and taps through handleKey, and
 * checking the answer, the selected index and the opacities that show the highlight. MenuTest
 * covers text menus and IconMenuTest adds a library of pictures for icon bars. Font, icon library,
 * menu colour and touch mode are global settings, so set-up must run before a menu is built and
 * tear-down puts them back. Taps are compared with bounds that exist only after a layout pass, so
 * a test lays its menu out before tapping.
 */
#include "sprites/Vmenu.h"

#include "TextTestFont.h"
#include "runtime/Fixed.h"
#include "sprites/GameKeys.h"

#include <gtest/gtest.h>
#include <vector>

using texttest::DataDir;
using texttest::fontBytes;

namespace {

// Letters and digits 6 wide, space 5, lines 13; menus on a keypad device.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("f.bin", fontBytes(5, 13, texttest::blockGlyphs(6)));
        Ref<Vfont> font = create<Vfont>();
        // A fatal failure here makes gtest skip the test body, so no test runs without its font.
        ASSERT_TRUE(font->load(str("f.bin")));
        setDefaultFont(font);
        // Set before a menu is created, because a new menu takes its colour from this setting.
        setMenuColor(int32_t(0x80008080));
        setPocketPc(false);
    }
    void TearDown() override
    {
        setDefaultFont(nullptr);
        // MenuTest itself sets no icon library; this clears the one IconMenuTest installs, as that
        // class has no TearDown of its own.
        setIconLibrary(nullptr);
        setPocketPc(false);
        setMenuColor(0);
    }

    // "1 Club", "5 Swing", "9 Back", laid out at (100, 50).
    Ref<Vmenu> playMenu()
    {
        Ref<Vmenu> menu = newMenu();
        for (const char* label : { "1 Club", "5 Swing", "9 Back" })
            menu->addKeyItem(str(label));
        layOut(*menu, 100, 50);
        return menu;
    }
    Ref<Vmenu> newMenu() { return m_trees.keep(create<Vmenu>()); }
    static void layOut(Vsprite& sprite, int x, int y)
    {
        sprite.setPosition(x, y);
        // This pass turns positions into the screen bounds m_left to m_bottom that tap tests read,
        // so it has to follow setPosition.
        sprite.renderChangeDetect(0, 0, fx::kOne);
    }
    static std::vector<Vsprite*> items(Vmenu& menu)
    {
        std::vector<Vsprite*> out;
        // Siblings are linked in the order they were added, so an index into the result is also
        // the menu's item index.
        for (Vsprite* item = menu.m_firstChild.get(); item; item = item->m_next.get())
            out.push_back(item);
        return out;
    }
    // The opacity of each item's visual.
    static std::vector<int32_t> opacities(Vmenu& menu)
    {
        std::vector<int32_t> out;
        for (Vsprite* item : items(menu)) {
            Vsprite* visual = item;
            // Goes down to the last child at each level until a sprite has no children. A plain
            // text item is its own visual; for an icon cell it is the icon inside.
            while (visual->m_firstChild) {
                visual = visual->m_firstChild.get();
                while (visual->m_next)
                    visual = visual->m_next.get();
            }
            out.push_back(visual->m_opacity);
        }
        return out;
    }

    DataDir m_dir;
    texttest::TreeKeeper m_trees;
};

// Fixed point with 15 fraction bits: kOne is 32768 and kHalf 16384. Positions below are compared
// in this form, as pixels << 15, while widths, heights and bounds are whole pixels.
constexpr int32_t kOne = fx::kOne;
constexpr int32_t kHalf = fx::kHalf;

TEST_F(MenuTest, NewMenuDefaults)
{
    Ref<Vmenu> menu = newMenu();
    // A raw fixed-point depth: shifted right by 15 it becomes -1, and a negative pixel depth
    // passes every depth test, so a menu draws over the scene.
    EXPECT_EQ(menu->m_depth, -1000);
    EXPECT_EQ(menu->m_color, int32_t(0x80008080));
    EXPECT_EQ(menu->m_dimOpacity, kHalf);
    EXPECT_EQ(menu->m_iconSize, 0);
    EXPECT_EQ(menu->getSelectedVisual(), nullptr);
    // Index 0 alone does not prove that an item is selected: here the menu is empty and the
    // selected visual is null.
    EXPECT_EQ(menu->getSelectedIndex(), 0);
}

TEST_F(MenuTest, TextItemsStackWithTwoPixelGaps)
{
    Ref<Vmenu> menu = playMenu();
    auto list = items(*menu);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->m_tag, '1');
    EXPECT_EQ(list[1]->m_tag, '5');
    EXPECT_EQ(list[2]->m_tag, '9');
    // Each item takes 13 + 4 = 17 pixels, two of the spare ones above the text and two below. So
    // the items start at 2 and 19, and three of them make a height of 51.
    EXPECT_EQ(list[0]->getY(), 2 << 15);
    EXPECT_EQ(list[1]->getY(), (2 + 13 + 4) << 15);
    EXPECT_EQ(menu->m_height, 3 * (13 + 4));
    // Nothing was selected by hand: the first text item added to a fresh menu becomes the
    // selection.
    EXPECT_EQ(menu->getSelectedVisual().get(), list[0]);
    EXPECT_EQ(opacities(*menu), (std::vector<int32_t> { kOne, kHalf, kHalf }));
}

TEST_F(MenuTest, KeysMoveAndChoose)
{
    Ref<Vmenu> menu = playMenu();
    // The steps share one menu, so each starts from the index the step before it left. An answer
    // of 0 means the menu used the key itself and there is nothing to act on.
    struct {
        int32_t key, answer, selected;
    } steps[] = {
        { '5', '5', 1 }, // the item key selects and is returned
        { gamekey::kDown, 0, 2 },
        { gamekey::kDown, 0, 0 }, // wraps to the first
        { gamekey::kUp, 0, 2 }, // up from the first goes to the last
        { gamekey::kUp, 0, 1 },
        { gamekey::kSelect, '5', 1 }, // select answers the tag
        { gamekey::kEnter, '5', 1 },
        { gamekey::kBack, gamekey::kBack, 1 }, // nobody answers back: it comes back unchanged
        { gamekey::kLeft, gamekey::kLeft, 1 }, // no colon: left falls through to the tag search
        { '9', '9', 2 },
        { gamekey::kNone, 0, 2 },
    };
    for (auto s : steps) {
        EXPECT_EQ(menu->handleKey(s.key, 0, 0), s.answer) << "key " << s.key;
        EXPECT_EQ(menu->getSelectedIndex(), s.selected) << "key " << s.key;
        // Exactly one item may be bright after each key, which also catches an old selection that
        // was not dimmed.
        std::vector<int32_t> expected(3, kHalf);
        expected[std::size_t(s.selected)] = kOne;
        EXPECT_EQ(opacities(*menu), expected) << "key " << s.key;
    }
}

TEST_F(MenuTest, TagsAreSignedBytes)
{
    Ref<Vmenu> menu = newMenu();
    menu->addTextItem(str("a"), 0x1C8); // low byte 0xC8
    // 0xC8 is 200, and as a signed byte 200 - 256 = -56. Code that compares answers with tags
    // above 127 has to expect negative numbers.
    EXPECT_EQ(menu->handleKey(gamekey::kSelect, 0, 0), -56);
}

TEST_F(MenuTest, LeftAndRightChangeAnOption)
{
    Ref<Vmenu> menu = newMenu();
    menu->addKeyItem(str("New Game"));
    menu->addKeyItem(str("Sound: on"));
    menu->selectByTag('S');
    // The label holds a colon, so left and right both answer the item's tag. The caller learns
    // which option to change, but not the direction.
    EXPECT_EQ(menu->handleKey(gamekey::kLeft, 0, 0), 'S');
    EXPECT_EQ(menu->handleKey(gamekey::kRight, 0, 0), 'S');
    menu->selectByTag('N');
    // Without a colon the key itself comes back and the selection stays.
    EXPECT_EQ(menu->handleKey(gamekey::kRight, 0, 0), gamekey::kRight);
    EXPECT_EQ(menu->getSelectedIndex(), 0);
}

TEST_F(MenuTest, KeyPrefixOnTouchScreensOnly)
{
    for (bool touch : { false, true }) {
        // Set before the items are added, since the label is shortened while the item is made. The
        // tag is still the label's first character, even when that character is no longer shown.
        setPocketPc(touch);
        Ref<Vmenu> menu = newMenu();
        Ref<Vtext> item = menu->addKeyItem(str("1 Fernhill Classic"));
        Ref<Vtext> option = menu->addKeyItem(str("Player: Male"));
        EXPECT_STREQ(item->m_text->chars(), touch ? "Fernhill Classic" : "1 Fernhill Classic");
        EXPECT_EQ(item->m_tag, '1');
        EXPECT_STREQ(option->m_text->chars(), "Player: Male");
        EXPECT_EQ(option->m_tag, 'P');
    }
}

TEST_F(MenuTest, ItemWithIconKeepsItsPictureNumber)
{
    Ref<Vmenu> menu = newMenu();
    menu->addKeyItem(str("1 Club"));
    Ref<Vtext> left = menu->addKeyItemWithIcon(str("4 Left"), 13);
    // The number is kept although this fixture has set no icon library.
    EXPECT_EQ(left->m_pictureIndex, 13);
    EXPECT_NE(menu->getSelectedText(), nullptr);
    menu->selectByTag('4');
    EXPECT_EQ(menu->getSelectedVisual(), left);
    EXPECT_EQ(menu->getSelectedText(), nullptr); // it shows a picture
}

TEST_F(MenuTest, TapsOnATextMenu)
{
    Ref<Vmenu> menu = playMenu();
    auto list = items(*menu);
    ASSERT_EQ(menu->m_left, 100);
    // m_right is exclusive: one pixel less still hits, m_right itself misses. Item tops and
    // bottoms work the same way. A select at 0, 0 counts as a key press, not a tap, as the key
    // tests show.
    int right = menu->m_right - 1;
    // Any horizontal position inside the menu's bounds counts.
    EXPECT_EQ(menu->handleKey(gamekey::kSelect, right, list[2]->m_top), '9');
    EXPECT_EQ(menu->getSelectedIndex(), 2);
    EXPECT_EQ(menu->handleKey(gamekey::kSelect, 100, list[1]->m_bottom - 1), '5');
    // Outside the menu, or in the gap between items: nothing.
    EXPECT_EQ(menu->handleKey(gamekey::kSelect, menu->m_right, list[0]->m_top), 0);
    EXPECT_EQ(menu->handleKey(gamekey::kSelect, 101, list[0]->m_bottom), 0);
    // Both misses leave the selection at the item hit last.
    EXPECT_EQ(menu->getSelectedIndex(), 1);
}

class IconMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as text menus are built in this fixture too and need the
        // font.
        MenuTest::SetUp();
        // A library of 40 x 36 transparent pictures, built in memory.
        m_library = create<Vilib>(nullptr, str("none"));
        // The count must match the array's length. Eleven icons numbered from 12 reach 22, so 24
        // pictures are enough. They have sizes but no pixels, and nothing here draws them.
        m_library->m_count = 24;
        m_library->m_pictures = allocRefs<Vpicture>(24);
        for (int i = 0; i < 24; ++i) {
            Ref<Vpicture> p = create<Vpicture>();
            p->m_type = 'r';
            p->m_width = 40;
            p->m_height = 36;
            m_library->m_pictures[i] = p;
        }
        setIconLibrary(m_library);
    }
    Ref<Vmenu> iconBar(int size, int count)
    {
        Ref<Vmenu> menu = newMenu();
        // The size must be known before icons are added, because each cell is made that large.
        menu->m_iconSize = size;
        menu->m_color = 0;
        int tags[] = { '9', '1', '7', '4', '6', '5', '2', '8', '3', '0', '#' };
        for (int i = 0; i < count; ++i)
            menu->addIconItem(tags[i % 11], 12 + i);
        return menu;
    }
    Ref<Vilib> m_library;
};

TEST_F(IconMenuTest, CellsHoldACentredDimIcon)
{
    Ref<Vmenu> menu = iconBar(48, 2);
    Vsprite* cell = menu->m_firstChild.get();
    EXPECT_EQ(cell->m_width, 48);
    EXPECT_EQ(cell->m_height, 48);
    EXPECT_EQ(cell->m_tag, '9');
    EXPECT_EQ(cell->m_color, 0);
    Vsprite* icon = cell->m_firstChild.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_pictureIndex, 12);
    // Centred in the cell: (48 - 40) / 2 = 4 across and (48 - 36) / 2 = 6 down.
    EXPECT_EQ(icon->getX(), 4 << 15);
    EXPECT_EQ(icon->getY(), 6 << 15);
    EXPECT_EQ(icon->m_opacity, kHalf);
    EXPECT_EQ(menu->m_height, 0); // cells are appended, not stacked
    // Unlike text items, the first icon does not become the selection by being added.
    EXPECT_EQ(menu->m_selected, nullptr);
}

TEST_F(IconMenuTest, LayoutAroundTheScreenEdges)
{
    Ref<Vmenu> menu = iconBar(48, 6);
    menu->layoutIcons(240, 320);
    struct {
        // Columns are 69 pixels apart, from -8 to -8 + 3 * 69 = 199, so the outer cells reach past
        // both edges of a 240-pixel screen. Upper rows use only the two outer columns; the last
        // row takes the remaining four icons.
        int x, y;
    } expected[] = { { -8, 10 }, { 199, 10 }, { -8, 79 }, { 61, 79 }, { 130, 79 }, { 199, 79 } };
    auto list = items(*menu);
    ASSERT_EQ(list.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(list[i]->getX(), expected[i].x << 15) << i;
        EXPECT_EQ(list[i]->getY(), expected[i].y << 15) << i;
    }
    // Layout sets a height but no width, so taps have to be matched against the cells rather than
    // the menu's own bounds.
    EXPECT_EQ(menu->m_width, 0);
    EXPECT_EQ(menu->m_height, 120);

    // Seven items: three rows, the last one holding three icons.
    Ref<Vmenu> seven = iconBar(48, 7);
    seven->layoutIcons(240, 320);
    auto row = items(*seven);
    EXPECT_EQ(row[4]->getY(), (10 + 2 * 69) << 15);
    EXPECT_EQ(row[6]->getX(), (-8 + 2 * 69) << 15);

    // Eleven items: five rows of 320 / 5 = 64 pixels, below the column pitch
    // of 69, so the rows are closer together than the columns.
    Ref<Vmenu> eleven = iconBar(48, 11);
    eleven->layoutIcons(240, 320);
    auto cells = items(*eleven);
    ASSERT_EQ(cells.size(), 11u);
    // Even items go to the left edge and odd ones to the right. Four such rows take eight items
    // and leave three for the last row.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cells[size_t(2 * k)]->getY(), (8 + 64 * k) << 15) << k;
        EXPECT_EQ(cells[size_t(2 * k)]->getX(), -8 << 15) << k;
        EXPECT_EQ(cells[size_t(2 * k + 1)]->getX(), 199 << 15) << k;
    }
    for (int i = 8; i < 11; ++i) {
        EXPECT_EQ(cells[size_t(i)]->getY(), (8 + 64 * 4) << 15) << i;
        EXPECT_EQ(cells[size_t(i)]->getX(), (-8 + 69 * (i - 8)) << 15) << i;
    }
    EXPECT_EQ(eleven->m_height, 64 * 5 - 16);
}

TEST_F(IconMenuTest, TooFewIconsOrATextMenuAreLeftAlone)
{
    Ref<Vmenu> two = iconBar(48, 2);
    two->layoutIcons(240, 320);
    // With two icons the layout does nothing, so the cells stay at 0 and the menu gets no height.
    for (Vsprite* item : items(*two))
        EXPECT_EQ(item->getX(), 0);
    EXPECT_EQ(two->m_height, 0);

    Ref<Vmenu> text = playMenu();
    int height = text->m_height;
    text->layoutIcons(240, 320);
    EXPECT_EQ(text->m_height, height);
    EXPECT_EQ(items(*text)[1]->getY(), (2 + 13 + 4) << 15);
}

TEST_F(IconMenuTest, TapsIncludeTheEdgesAndFadeBack)
{
    Ref<Vmenu> menu = iconBar(48, 6);
    menu->layoutIcons(240, 320);
    // Needed after layoutIcons, which only positions the cells; their screen bounds come from this
    // pass.
    layOut(*menu, 0, 200);
    auto list = items(*menu);
    Vsprite* cell = list[3]; // x 61, y 200 + 79
    ASSERT_EQ(cell->m_left, 61);
    ASSERT_EQ(cell->m_right, 109);
    // The bottom-right corner pixel of the bounds, edges inclusive.
    EXPECT_EQ(menu->handleKey(gamekey::kSelect, cell->m_right, cell->m_bottom), '4');
    Vsprite* icon = cell->m_firstChild.get();
    EXPECT_EQ(icon->m_opacity, kOne);
    EXPECT_EQ(menu->getSelectedIndex(), 3);
    // The fade advances with calls to handleKey, not with time, so a caller must keep passing
    // kNone when no key is down. The drop from 32768 to 16384 is complete by the 32nd call.
    for (int i = 0; i < 32; ++i)
        menu->handleKey(gamekey::kNone, 0, 0);
    EXPECT_EQ(icon->m_opacity, kHalf);
    menu->handleKey(gamekey::kNone, 0, 0); // a 33rd call changes nothing
    EXPECT_EQ(icon->m_opacity, kHalf);

    // A tap that misses every cell answers 0 and keeps the selection.
    EXPECT_EQ(menu->handleKey(gamekey::kSelect, 120, 10), 0);
    EXPECT_EQ(menu->getSelectedIndex(), 3);
    // Keys are looked up by tag; navigation keys mean nothing to icon bars.
    EXPECT_EQ(menu->handleKey('9', 0, 0), '9');
    EXPECT_EQ(menu->getSelectedIndex(), 0);
    // A text menu would move and answer 0; an icon bar hands the key back unchanged.
    EXPECT_EQ(menu->handleKey(gamekey::kDown, 0, 0), gamekey::kDown);
    EXPECT_EQ(menu->getSelectedIndex(), 0);
}

TEST_F(MenuTest, SelectByTagAndIndex)
{
    Ref<Vmenu> menu = playMenu();
    // An unknown tag leaves the selection as it was.
    menu->selectByTag('x');
    EXPECT_EQ(menu->getSelectedIndex(), 0);
    menu->selectByTag('9');
    EXPECT_EQ(menu->getSelectedIndex(), 2);
    menu->selectIndex(1);
    EXPECT_EQ(menu->getSelectedIndex(), 1);
    EXPECT_EQ(opacities(*menu), (std::vector<int32_t> { kHalf, kOne, kHalf }));
    menu->selectIndex(3); // outside the list: nothing changes
    menu->selectIndex(-1);
    EXPECT_EQ(menu->getSelectedIndex(), 1);
    EXPECT_EQ(opacities(*menu), (std::vector<int32_t> { kHalf, kOne, kHalf }));

    // With two items of one tag the last one wins.
    menu->addTextItem(str("again"), '9');
    menu->selectByTag('9');
    EXPECT_EQ(menu->getSelectedIndex(), 3);
}

TEST_F(MenuTest, EmptyMenuIgnoresNavigation)
{
    Ref<Vmenu> menu = newMenu();
    using namespace gamekey;
    // Up, down, select and enter are still used up and answer 0, while left and right come back to
    // the caller, as they do for an item without a colon.
    for (int32_t key : { kLeft, kRight, kUp, kDown, kSelect, kEnter })
        EXPECT_EQ(menu->handleKey(key, 0, 0), key == kLeft || key == kRight ? key : 0) << key;
    EXPECT_EQ(menu->handleKey('A', 0, 0), 'A');
    // Both must cope with a null selection.
    menu->highlightSelection();
    menu->dimSelection();
    EXPECT_EQ(menu->getSelectedVisual(), nullptr);
    EXPECT_EQ(menu->getSelectedText(), nullptr);
}

TEST_F(MenuTest, RefilledMenuFollowsTheNewItems)
{
    // The game clears a menu's children and refills it: the old selection is
    // no longer an item, and navigation starts from the new list.
    Ref<Vmenu> menu = playMenu();
    menu->handleKey('9', 0, 0);
    menu->removeAll();
    // The three old items had brought the height to 51, so the size is reset together with the
    // list.
    menu->setSize(0, 0);
    menu->addKeyItem(str("New Game"));
    menu->addKeyItem(str("Exit"));
    // Valid indices are 0 and 1 here, so 2 must not be used to look up an item. The first new item
    // was not selected on being added, because the old selection still stood.
    EXPECT_EQ(menu->getSelectedIndex(), 2); // none of the items
    // With no current item in the list, down goes to the first one. Up from there wraps to the
    // last, index 1.
    menu->handleKey(gamekey::kDown, 0, 0);
    EXPECT_EQ(menu->getSelectedIndex(), 0);
    menu->handleKey(gamekey::kUp, 0, 0);
    EXPECT_EQ(menu->getSelectedIndex(), 1);
}

} // namespace
