// sid_render.h - one libsidplayfp emulator (ReSIDfp, 44,100 Hz mono) playing one tune: what the
// SID routine's thread renders and what tools/music_render measures. Internal to sound/.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class SidTune;
class ReSIDfpBuilder;
class sidplayfp;

class SidRenderer {
public:
    SidRenderer();
    ~SidRenderer();
    SidRenderer(const SidRenderer&) = delete;
    SidRenderer& operator=(const SidRenderer&) = delete;

    // A fresh emulator with `tune` (read, its song selected) loaded; its init runs in the first
    // render. False when the emulator cannot be built or refuses the tune.
    bool load(std::unique_ptr<SidTune> tune);

    // The next `count` samples of the tune (silence where the emulator makes fewer).
    void render(short* out, int count);

    // The SID's 32 registers as the tune last wrote them.
    std::array<std::uint8_t, 32> registers() const;

    // Drops the emulator and the tune.
    void release();

private:
    std::unique_ptr<SidTune> tune_;
    std::unique_ptr<ReSIDfpBuilder> builder_;
    std::unique_ptr<sidplayfp> emulator_;
};
