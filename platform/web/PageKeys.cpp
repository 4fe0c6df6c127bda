// The page's on-screen keys (web/fernhill-page.js) as the keyboard's: each
// press is an SDL key event, with the text a keyboard would type, so that it
// takes the window's own way to the device (platform/sdl/WindowInput.h).
#include <SDL.h>
#include <emscripten.h>

namespace {

void pushKey(SDL_Keycode key, bool down, bool repeat)
{
    SDL_Event e {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.windowID = 1;
    SDL_PushEvent(&e);
}

} // namespace

extern "C" {

// A key of the page's keypad, by SDL key code; character: what the key
// types when pressed (0: nothing).
EMSCRIPTEN_KEEPALIVE void fernhill_page_key(int key, int down, int repeat, int character)
{
    pushKey(SDL_Keycode(key), down != 0, repeat != 0);
    if (down && character > 0 && character < 128) {
        SDL_Event e {};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = 1;
        e.text.text[0] = char(character);
        SDL_PushEvent(&e);
    }
}

} // extern "C"
