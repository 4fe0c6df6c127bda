/*
 * Shows a test scene that makes input visible: the latest keys as coloured boxes, a cursor moved
 * by direction keys and pen movement, and a mark at the pen. run makes sure the beep file exists
 * and then repeats frame, which applies a requested size, takes in keys and pen movement, lays out
 * the sprites, renders and waits. Size and pen values are handed over through atomics and taken up
 * within a frame.
 */
#include "shell/tests/demo/DemoViewport.h"

#include "runtime/Files.h"
#include "sprites/GameKeys.h"

namespace {

constexpr int32_t kBoxSize = 20;
constexpr int32_t kCursorSize = 16;
constexpr int32_t kCursorStep = 8;
constexpr int32_t kBarWidth = 12;
constexpr int32_t kMarkSize = 8;
constexpr int32_t kOpaque = int32_t(0xFF000000u);

Ref<Vsprite> box(int32_t color)
{
    Ref<Vsprite> s = create<Vsprite>();
    s->setColor(color);
    return s;
}

} // namespace

DemoViewport::DemoViewport()
{
    m_background = box(kOpaque);
    m_bar = box(int32_t(0xFFF0F0F0u));
    m_cursor = box(int32_t(0xFFFFD000u));
    m_penMark = box(int32_t(0xFFFF0000u));
    addTail(m_background);
    addTail(m_bar);
    for (int i = 0; i < kEchoBoxes; ++i) {
        m_echo[i] = box(kOpaque);
        m_echo[i]->setSize(kBoxSize, kBoxSize);
        m_echo[i]->setPosition(8 + i * (kBoxSize + 4), 8);
        addTail(m_echo[i]);
    }
    m_cursor->setSize(kCursorSize, kCursorSize);
    addTail(m_cursor);
}

// Maps the low 8 bits of a key to a fixed opaque colour, so a key looks the same each time. Key 1
// gives red 53, green 97 + 64 = 161 and blue 29 + 128 = 157.
int32_t DemoViewport::keyColor(int32_t key)
{
    uint32_t k = uint32_t(key) & 0xFF;
    return int32_t(0xFF000000u | ((k * 53) & 0xFF) << 16 | ((k * 97 + 64) & 0xFF) << 8 | ((k * 29 + 128) & 0xFF));
}

// Only records the request; applySize carries it out at the start of a frame, before anything is
// laid out or rendered.
void DemoViewport::setSize(int32_t width, int32_t height)
{
    m_requestedWidth.store(width);
    m_requestedHeight.store(height);
}

void DemoViewport::applySize()
{
    int32_t w = m_requestedWidth.load(), h = m_requestedHeight.load();
    // With nothing requested or nothing changed, returning here also keeps the cursor where it is;
    // a real change puts it back in the middle.
    if (w <= 0 || h <= 0 || (w == m_width && h == m_height))
        return;
    Viewport::setSize(w, h);
    m_background->setSize(w, h);
    m_bar->setSize(kBarWidth, h);
    m_cursorX = w / 2 - kCursorSize / 2;
    m_cursorY = h / 2 - kCursorSize / 2;
}

void DemoViewport::ensureBeep()
{
    Ref<InputStream> in = InputStream::open(str("demo-beep.wav"));
    if (in) {
        in->close();
        return;
    }
    // A quarter of a second of a square wave, 8000 samples per second.
    constexpr int32_t kSamples = 2000;
    ByteArray wav = allocByte(44 + kSamples * 2);
    const char* riff = "RIFF....WAVEfmt ";
    for (int i = 0; i < 16; ++i)
        wav[i] = uint8_t(riff[i]);
    const uint8_t format[] = { 16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0 };
    for (int i = 0; i < 20; ++i)
        wav[16 + i] = format[i];
    const char* data = "data";
    for (int i = 0; i < 4; ++i)
        wav[36 + i] = uint8_t(data[i]);
    wav[40] = uint8_t(kSamples * 2);
    wav[41] = uint8_t((kSamples * 2) >> 8);
    for (int32_t i = 0; i < kSamples; ++i) {
        // The sign changes every 9 samples, a period of 18, which is about 444 Hz.
        int32_t s = (i / 9) % 2 ? 6000 : -6000;
        wav[44 + 2 * i] = uint8_t(s);
        wav[45 + 2 * i] = uint8_t(s >> 8);
    }
    writeFile(str("demo-beep.wav"), wav);
}

void DemoViewport::layout()
{
    int32_t phase = m_frame;
    m_background->setColor(int32_t(0xFF000000u | uint32_t((phase * 3) & 0xFF) << 16 | 0x4000u | 0x80u));
    m_background->setColor2(int32_t(0xFF200000u | uint32_t((phase * 5) & 0xFF) << 8 | 0xC0u));
    // The width is 0 until a size has been applied, and the remainder would then divide by zero.
    if (m_width > 0)
        m_bar->setPosition((phase * 4) % m_width, 0);
    for (int i = 0; i < kEchoBoxes; ++i)
        m_echo[i]->setColor(m_keys[i] ? keyColor(m_keys[i]) : kOpaque);
    m_cursor->setPosition(m_cursorX, m_cursorY);
    int32_t px = m_penX.load(), py = m_penY.load();
    if ((px || py) && !m_penMark->hasParent()) {
        // Attached at the first touch: a sprite without a size would be a
        // group, and a group's colour fills the whole clip.
        m_penMark->setSize(kMarkSize, kMarkSize);
        addTail(m_penMark);
    }
    if (px || py) {
        m_penMark->setPosition(px - kMarkSize / 2, py - kMarkSize / 2);
    }
}

void DemoViewport::frame()
{
    applySize();
    for (int32_t key = nextKey(); key != gamekey::kNone; key = nextKey()) {
        // From the back, so that each key is copied before it is overwritten; the newest ends up
        // at index 0.
        for (int i = kEchoBoxes - 1; i > 0; --i)
            m_keys[i] = m_keys[i - 1];
        m_keys[0] = key;
        if (key == gamekey::kLeft)
            m_cursorX -= kCursorStep;
        else if (key == gamekey::kRight)
            m_cursorX += kCursorStep;
        else if (key == gamekey::kUp)
            m_cursorY -= kCursorStep;
        else if (key == gamekey::kDown)
            m_cursorY += kCursorStep;
        if (m_display)
            m_display->playWave(str("demo-beep"));
    }
    // exchange reads and clears in one step, so movement added meanwhile counts in the next frame.
    m_cursorX += m_penDX.exchange(0);
    m_cursorY += m_penDY.exchange(0);
    layout();
    ++m_frame;
    render();
    waitFrame(16);
}

void DemoViewport::run()
{
    // Must come before the first frame: the sound player keeps a file it could not find as silence
    // and does not load it again.
    ensureBeep();
    for (;;)
        frame();
}
