#pragma once

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "runtime/Vdisplay.h"
#include "sprites/Vsprite.h"

#include <atomic>
#include <cstdint>

// The root of a sprite tree. It owns the 32-bit pixel buffer the tree is
// drawn into (row length m_width), the redraw rectangles gathered by the
// layout (at most 16), the binding to the display that presents them, the
// frame clock, and the key and pen state that the window thread fills.
//
// Threads: keyDown, keyUp and the pen words are written on the window thread;
// everything else runs on the game thread. The key queue is a single-producer
// single-consumer ring: the producer stores the byte, then publishes the tail;
// the consumer alone advances the head.
class Viewport : public Vsprite {
public:
    Viewport();
    ~Viewport() override;

    // Overrides of Vsprite.
    // Copies the own buffer into the parent's buffer (unscaled).
    void draw(IntArray& pixels, int32_t stride, int32_t height, int32_t left, int32_t top, int32_t right,
        int32_t bottom) override;
    // Root: records the rectangle, merged with the recorded ones.
    void update(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // One frame: layout, then redraw and present every recorded rectangle.
    void render() override;
    // Reallocates the pixel buffer for a new size and asks for a full redraw.
    void setSize(int32_t width, int32_t height) override;

    virtual void freeBuffer();
    // Binds the display and starts the frame clock.
    virtual void setDisplay(Ref<Vdisplay> display);
    virtual bool isActive();
    // Keys 0..57 have a held bit; larger keys are never held.
    virtual bool isKeyDown(int32_t key);
    // Window thread: a key went down.
    virtual void keyDown(int32_t key);
    // The oldest queued key, sign-extended from its byte; 0 when none.
    virtual int32_t nextKey();
    virtual bool isKeyOrHeld(int32_t a, int32_t b);
    virtual bool hasKeys();
    // Window thread: a key went up (clears its held bit).
    virtual void keyUp(int32_t key);
    // The game thread's body; a plain viewport returns at once.
    virtual void run();
    // The sprite's bounds are non-empty horizontally and overlap this viewport.
    virtual bool overlaps(Ref<Vsprite> sprite);
    // Sleeps until ms after the previous frame's tick; returns the tick.
    virtual uint32_t waitFrame(int32_t ms);
    // Redraws the whole viewport in 10-pixel strips, left to right.
    virtual void wipeColumns();
    // Redraws the whole viewport in 10-pixel strips, top to bottom.
    virtual void wipeRows();

    // Redraws and presents one rectangle, then waits 10 ms.
    void renderRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // The pixel buffer as a paint on the window thread may read it, with its
    // size; null while there is none. Every read of the buffer by the window
    // thread lies between beginPaintRead and endPaintRead: setSize and
    // freeBuffer withdraw the buffer and wait for a paint still reading it
    // before they release it, so a paint never reads a freed buffer.
    const int32_t* beginPaintRead(int32_t& width, int32_t& height);
    void endPaintRead();

    // Recorded redraw rectangles, for tests and the shell.
    int32_t updateCount() const { return m_updateCount; }
    const IntArray& updateRects() const { return m_updateRects; }

    Ref<Vdisplay> m_display;
    std::atomic<uint32_t> m_keyBits[2];
    ByteArray m_keyQueue;
    std::atomic<int32_t> m_keyHead;
    std::atomic<int32_t> m_keyTail;
    // Pen words written by the window thread (game pixels); 0, 0 is no touch.
    std::atomic<int32_t> m_penX;
    std::atomic<int32_t> m_penY;
    std::atomic<int32_t> m_penDX;
    std::atomic<int32_t> m_penDY;
    IntArray m_pixels;
    uint8_t m_suspended;
    uint32_t m_frameTick;
    int32_t m_frameTime;
    IntArray m_updateRects;
    int32_t m_updateCount;

private:
    void present(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void publishBuffer();
    void withdrawBuffer();

    // The buffer a paint may read (published after its size), and the paints
    // reading it now.
    std::atomic<const int32_t*> m_shownPixels;
    int32_t m_shownWidth;
    int32_t m_shownHeight;
    std::atomic<int32_t> m_paintReaders;
};
