#pragma once

#include "course/HoleTable.h"
#include "course/Vector.h"
#include "course/Vphob.h"
#include "course/VpolyTerrain.h"
#include "course/Vpolyn.h"
#include "course/Vswf.h"
#include "course/Vterrain.h"
#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "runtime/StringBuffer.h"
#include "sprites/Vilib.h"
#include "sprites/Viewport.h"
#include "sprites/Vmenu.h"
#include "sprites/Vsprite.h"
#include "sprites/Vtext.h"

#include <atomic>
#include <cstdint>

// The game: one object, the root of the sprite tree, whose run() is the game
// thread's body. It owns every screen element, the hole, the ball and the
// saved-state block, and moves between the states of its state machine
// (m_state, see kState* below) one frame at a time.
//
// Threads: the window thread calls setSize, the key entry points and reads
// the pixel buffer during a paint; everything else runs on the game thread.
//
// Units: world positions and distances are fixed point (1.0 = 32768) in map
// pixels, one yard 32766 units; headings in 1/32768 of a turn; sizes and
// screen positions in whole pixels unless a name says otherwise.
//
// Where the methods are: one file of game/ per feature, in the order of play.
//   Golf.cpp          the object and its state loop: Golf, ~Golf, setSize,
//                     setDisplay, useSize, run, runPass, runState,
//                     checkResize, playSound
//   GameSetup.cpp     init: fonts, menus, key bars, result panel, HUD, wind
//                     arrow, power meter, about panel
//   TitleMenus.cpp    titleMenu, showTitle, buildMainMenu, takeSavedRound,
//                     leaveMainMenu, showAbout, courseMenu, setSound,
//                     golferPicture
//   Screens.cpp       menus on the screen: flushKeys, isActionKey,
//                     setTextCentred, layoutMenu, menuKey, openScreen,
//                     closeScreen, scaledSize, addCentredOnScreen
//   Help.cpp          showHelp, makeMark
//   HoleSetup.cpp     startHole, setUpHole, holeRow, loadHoleFile,
//                     makeTerrainView, placeObject, addGroundObject,
//                     addSceneryObject, addMapMarker, decodeCoursePictures
//   PlayScreen.cpp    the shot and the camera: setUpShot, setUpShotAtPin,
//                     setUpView, turnAim, placeCameraBehindBall,
//                     freeLookKeys, showMessage, showCourse
//   Aiming.cpp        aimShot, aimingTap, keyBarAnswer, putUpAimingBar,
//                     raiseCamera, moveAimMark, startSwing, swingMeter,
//                     updateWind
//   KeyBars.cpp       collapseKeyBar, collapseToIcon
//   OverheadMap.cpp   viewMap, scrollByDrag, moveCourseView, enterMapState,
//                     closeCourseView, zoomToFit, zoomBy, clampView
//   ClubChoice.cpp    selectClub, pickClubForDistance, clubMenu
//   StrokeStates.cpp  flightState, flightMapState, waterState,
//                     holeResultState, swingState, puttState
//   GolferFrames.cpp  prepareGolferFrames, playGolferFrame
//   PicturesAhead.cpp waitFrame, decodeAhead, decodeGolferAhead,
//                     decodeNextAhead, decodeAllAhead
//   Flight.cpp        hitBall, moveBall, leaveTrailMark, ballOutOfBounds,
//                     ballInWater, ballHoled, returnBallToLastLie
//   Scoring.cpp       holeFinished, fillResultPanel, appendSigned
//   TopScores.cpp     insertTopScore, showTopScores
//   SaveBlock.cpp     getSavedWord, setSavedWord, saveState
// Beside the class: the tables of clubs (Clubs.h), courses, pars and hole
// files (Courses.h), the keys of the aiming and map screens with their key
// bars (KeyBars.h), the aiming view's eye height and sky by screen height
// (TextBarView.h), the picture numbers (Pictures.h), the save file's
// format (SaveBlock.h) and the rules of a stroke shared with the course tools
// (Stroke.h).
class Golf : public Viewport {
public:
    // The states of m_state. 3 and 7 are unused; other values run nothing.
    static constexpr int32_t kStateFlight = 0;
    static constexpr int32_t kStateNewView = 1;
    static constexpr int32_t kStateStartHole = 2;
    static constexpr int32_t kStateMap = 4;
    static constexpr int32_t kStateWater = 5;
    static constexpr int32_t kStateAiming = 6;
    static constexpr int32_t kStateFlightMap = 8;
    static constexpr int32_t kStateTitle = 9;
    static constexpr int32_t kStateHoleResult = 10;
    static constexpr int32_t kStateSwingMeter = 11;
    static constexpr int32_t kStateSwing = 12;
    static constexpr int32_t kStatePutt = 13;
    static constexpr int32_t kStateFreeLook = 14;

    // A pass of the state loop: the frame ends this long after the last one.
    static constexpr int32_t kFrameMs = 16;
    // Half-transparent teal: the background of every panel and menu.
    static constexpr int32_t kMenuColor = int32_t(0x80008080u);
    // The sky's gradient, also the title screen's background.
    static constexpr int32_t kSkyTop = int32_t(0xFF005995u);
    static constexpr int32_t kSkyBottom = int32_t(0xFF3399FFu);
    // The swing power meter: four boxes kMeterWidth x kMeterBoxHeight stacked
    // into one kMeterHeight high, in which the marker rises from the foot.
    static constexpr int32_t kMeterWidth = 24;
    static constexpr int32_t kMeterBoxes = 4;
    static constexpr int32_t kMeterBoxHeight = 25;
    static constexpr int32_t kMeterHeight = kMeterBoxes * kMeterBoxHeight;
    static constexpr int32_t kPowerMarkerColor = int32_t(0xFFFF8040u);
    // How far above the ground the ball, its shadow and the aim mark stand
    // (0.111 map pixel), and how tall the flag and the golfer stand (2.0).
    static constexpr int32_t kBallHeight = 3640;
    static constexpr int32_t kFlagHeight = 65532;
    static constexpr int32_t kGolferHeight = 65532;
    // The camera stands this far behind the ball (11.33 yards).
    static constexpr int32_t kCameraBack = 371348;
    // The overhead map's smallest scale is this times the longer screen side
    // (so the 512-pixel map fills that side).
    static constexpr int32_t kMapScalePerPixel = 64;

    Golf();
    ~Golf() override;

    // Overrides of Viewport.
    // The first call allocates the pixel buffer; later calls only record the
    // request (window thread), which checkResize applies on the game thread.
    void setSize(int32_t width, int32_t height) override;
    // Binds the display and starts the frame clock; the state becomes 9.
    void setDisplay(Ref<Vdisplay> display) override;
    // The game thread's body: set-up on the first call, then the state loop.
    void run() override;
    // The frame clock's wait, after decoding one of the pictures asked for
    // ahead (decodeAhead) unless the frame loaded a hole file.
    uint32_t waitFrame(int32_t ms) override;

    // Game operations, in table order.
    virtual void turnAim(int32_t step);
    virtual void hitBall();
    // True while the stroke goes on.
    virtual bool moveBall();
    virtual void selectClub(int32_t index);
    // d: distance of the shot, 32766 units per yard.
    virtual void pickClubForDistance(int32_t d);
    virtual void flushKeys();
    virtual void swingMeter();
    virtual void playGolferFrame(int32_t picture);
    virtual void showHelp();
    // Course point (x, z), fixed point.
    virtual void setUpShot(int32_t x, int32_t z);
    virtual void setUpShotAtPin();
    virtual void freeLookKeys();
    virtual void viewMap();
    virtual void aimShot();
    // Takes the next key: true when there is one and it is no direction key.
    virtual bool isActionKey();
    virtual void setTextCentred(Ref<Vtext> text, Ref<String> s);
    virtual void layoutMenu(Ref<Vmenu> menu);
    virtual void clubMenu();
    virtual void collapseKeyBar(Ref<Vmenu> bar);
    virtual void collapseToIcon(Ref<Vmenu> bar);
    // The menu's answer to the key with the latched pen position.
    virtual int32_t menuKey(Ref<Vmenu> menu, int32_t key);
    virtual void titleMenu();
    virtual void init();
    virtual void buildMainMenu(Ref<Vmenu> menu);
    // True when a round was started.
    virtual bool courseMenu();
    virtual void closeScreen(Ref<Vmenu> menu);
    virtual void openScreen(Ref<Vmenu> menu);
    virtual void showMessage(Ref<String> s);
    virtual void closeCourseView();
    virtual void clampView();
    virtual void enterMapState(int32_t state);
    virtual void zoomToFit();
    // factor: fixed point (0xC000 is x1.5).
    virtual void zoomBy(int32_t factor);
    virtual void showCourse();
    // The unsigned 16-bit little-endian word whose low byte is at offset.
    virtual int32_t getSavedWord(int32_t offset);
    virtual void saveState();
    virtual void setSavedWord(int32_t offset, int32_t value);
    virtual void prepareGolferFrames(int32_t first, int32_t last);
    virtual void holeFinished();
    virtual void makeTerrainView();
    virtual void setUpView();
    virtual void playSound(Ref<String> name);
    virtual void setSound(bool on);
    // x, y whole pixels.
    virtual Ref<Vsprite> addMapMarker(
        Ref<Vsprite> parent, int32_t picture, int32_t x, int32_t y, int32_t tag, int32_t minScale);
    // x, z whole map pixels; height and minimum scale fixed point.
    virtual Ref<Vsprite> addGroundObject(int32_t picture, int32_t x, int32_t z, int32_t height, int32_t minScale);
    // Offsets from the ball, turned with the view; fixed point.
    virtual Ref<Vsprite> addSceneryObject(
        int32_t picture, int32_t dx, int32_t dz, int32_t height, int32_t minScale, bool shadow);
    // x, z, height and minimum scale fixed point.
    virtual void placeObject(
        Ref<Vsprite> sprite, int32_t picture, int32_t x, int32_t z, int32_t height, int32_t minScale);
    virtual void loadHoleFile(Ref<String> name);
    virtual void insertTopScore();
    virtual void showTopScores();
    virtual void updateWind();

    // One pass of the state loop: a pending size change, the handler of the
    // state, then the frame's render and wait (unless the handler asks for
    // the next pass at once). run() repeats it; tests call it too.
    void runPass();
    // Applies a pending size change on the game thread; true when the screen
    // was rebuilt (the caller then puts its menu or panel up again).
    bool checkResize();
    // Sets the hole up and shows it.
    void startHole();
    void setUpHole();
    // Writes the result panel's texts and puts it on the screen.
    void fillResultPanel(Ref<String> headline);

    // Members, in this order (the destructor drops them in reverse).
    ByteArray m_saveBlock;
    int32_t m_aimAngle;
    int32_t m_aimRun;
    int32_t m_cameraGround;
    Ref<Vsprite> m_ballSprite;
    int32_t m_lastFlagDistance;
    int32_t m_stillFrames;
    Ref<Vsprite> m_ballShadow;
    Ref<Vsprite> m_mapBall;
    Ref<Vsprite> m_mapShadow;
    Ref<Vphob> m_ball;
    Ref<Vector> m_lastLie;
    Ref<Vsprite> m_aimMark;
    int32_t m_eyeHeight;
    int32_t m_club;
    Ref<VpolyTerrain> m_terrain;
    Ref<Vsprite> m_aboutPanel;
    int32_t m_course;
    uint8_t m_penAim;
    Ref<Vsprite> m_flag;
    int32_t m_power;
    Ref<Vsprite> m_powerMeter;
    Ref<Vsprite> m_powerMarker;
    Ref<Vsprite> m_golfer;
    int32_t m_golferBase;
    int32_t m_holesPlayed;
    Ref<Vilib> m_pictures;
    uint8_t m_keyBarShown;
    Ref<Vmenu> m_playKeys;
    Ref<Vmenu> m_clubMenu;
    Ref<Vmenu> m_mainMenu;
    Ref<Vmenu> m_mapKeys;
    Ref<Vtext> m_message;
    Ref<Vsprite> m_courseView;
    Ref<Vsprite> m_hud;
    Ref<Vtext> m_hudClub;
    Ref<Vtext> m_hudHole;
    Ref<Vtext> m_hudScore;
    Ref<Vtext> m_hudPar;
    Ref<Vtext> m_hudWind;
    Ref<Vtext> m_hudDistance;
    uint8_t m_golferLoaded;
    uint8_t m_canResume;
    Ref<StringBuffer> m_scratch;
    // Written by setSize on the window thread.
    std::atomic<int32_t> m_minMapScale;
    int32_t m_roundStrokes;
    Ref<Vsprite> m_resultPanel;
    Ref<Vtext> m_resultHole;
    Ref<Vtext> m_resultStrokes;
    Ref<Vtext> m_resultRound;
    Ref<Vtext> m_resultScore;
    Ref<Vtext> m_resultTitle;
    Ref<Vtext> m_soundItem;
    uint8_t m_soundOff;
    int32_t m_holeStrokes;
    Ref<Vswf> m_holeReader;
    int32_t m_state;
    Ref<Vterrain> m_terrainView;
    Ref<String> m_holeFile;
    RefArray<Vsprite> m_marks;
    int32_t m_markIndex;
    Ref<Vector> m_toFlag;
    Ref<Vtext> m_loadingText;
    // Written by setSize on the window thread, read by checkResize.
    std::atomic<int32_t> m_requestedWidth;
    std::atomic<int32_t> m_requestedHeight;
    int32_t m_windDir;
    int32_t m_windDirGoal;
    int32_t m_windSpeed;
    int32_t m_windSpeedGoal;
    Ref<Vpolyn> m_windArrow;
    Ref<Vswf> m_windShape;

private:
    // The pixel buffer for a size, and the size the window thread compares
    // requests with (game thread, or start-up before it runs).
    void useSize(int32_t width, int32_t height);
    // One state handler; true when the next pass follows at once.
    bool runState();
    // Title and menus.
    void showTitle();
    void showAbout();
    void takeSavedRound();
    void leaveMainMenu();
    // The golfer's stance for the current club.
    int32_t golferPicture();
    // Screens: a sprite's size at its own scale (held to the 32-bit range),
    // and centring by it.
    static int32_t scaledSize(int32_t pixels, int32_t scale);
    void addCentredOnScreen(Ref<Vsprite> sprite);
    Ref<Vsprite> makeMark(int32_t picture, int32_t x, int32_t y);
    // The map: scrolling by the pen's drag and by keys (fixed-point pixels).
    void scrollByDrag();
    void moveCourseView(int32_t dx, int32_t dy);
    // Aiming.
    void placeCameraBehindBall();
    int32_t aimingTap();
    int32_t keyBarAnswer(int32_t key);
    void putUpAimingBar();
    void raiseCamera(int32_t dy);
    void moveAimMark();
    void startSwing();
    // Flight: the trail mark of a frame (altitude above the ground, the
    // ball's previous world position) and the ends of a stroke.
    void leaveTrailMark(int32_t altitude, int32_t x, int32_t y, int32_t z);
    void ballOutOfBounds();
    void ballInWater();
    void ballHoled();
    void returnBallToLastLie();
    // The built-in tee, cup and aiming point of the hole being played.
    const HolePositions& holeRow();
    // The stroke's states: flight in the view (0) and on the map (8), the
    // ball lost in water (5), the hole's result (10; true when the next pass
    // follows at once), the swing (12) and the putt (13).
    void flightState();
    void flightMapState();
    void waterState();
    bool holeResultState();
    void swingState();
    void puttState();
    // Scoring: appends label and n with its sign ("+0", "-2") to m_scratch.
    void appendSigned(Ref<String> label, int32_t n);
    // Pictures the coming scenes show, decoded ahead one a frame between
    // frames (game/PicturesAhead.cpp), so that no frame decodes many at
    // once: pictures first .. last, after those asked for before; numbers
    // outside the library and freed pictures are passed over.
    void decodeAhead(int32_t first, int32_t last);
    // The golfer's swing and putt.
    void decodeGolferAhead();
    // Decodes the next picture asked for ahead; false when none is left.
    bool decodeNextAhead();
    // Decodes every picture asked for ahead at once.
    void decodeAllAhead();
    // Decodes every course's scenery and ground at once.
    void decodeCoursePictures();
    struct PictureRange {
        int32_t first, last;
    };
    static constexpr int32_t kAheadRanges = 8;
    PictureRange m_ahead[kAheadRanges];
    int32_t m_aheadCount;
    // Set by a hole file's load: that frame decodes nothing ahead.
    uint8_t m_aheadPaused;

    // The main menu has been left for play since start-up.
    uint8_t m_playedSinceStart;
    // The size in use as setSize on the window thread may read it.
    std::atomic<int32_t> m_widthInUse;
    std::atomic<int32_t> m_heightInUse;
};
