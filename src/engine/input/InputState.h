#pragma once
// What one logic frame sees of the player's input. Filled by the platform (or an input script)
// before the frame; a press or a release is seen by exactly one logic frame.
#include <bitset>
#include <cstdint>

namespace engine {

// Keys the game reads as held. Kept small and explicit rather than mirroring a platform's key codes.
enum class Key : uint8_t { D, Escape, P, M, F3, F11, Space, Left, Right, Up, Down, Count };

struct PointerState {
    bool pressed = false;   // went down in this frame
    bool held = false;      // down now
    bool released = false;  // went up in this frame
    float x = 0, y = 0;     // pixels, origin bottom-left of the output

    // A press, a move and a release at a pixel, as a platform or recorded input reports them.
    void Press(float atX, float atY) {
        MoveTo(atX, atY);
        pressed = held = true;
    }
    void MoveTo(float atX, float atY) {
        x = atX;
        y = atY;
    }
    void Release(float atX, float atY) {
        MoveTo(atX, atY);
        released = true;
        held = false;
    }
};

struct InputState {
    PointerState pointer;
    std::bitset<static_cast<size_t>(Key::Count)> keys;  // held
    bool KeyHeld(Key k) const { return keys.test(static_cast<size_t>(k)); }
    void SetKey(Key k, bool held) { keys.set(static_cast<size_t>(k), held); }
};

}  // namespace engine
