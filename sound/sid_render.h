// sid_render.h - one libsidplayfp emulator (ReSIDfp, mono at sample_rate) playing one tune: what
// the SID routine's thread renders and what tools/music_render measures. Internal to sound/.
//
// A freshly reset emulator starts with its output stage uncharged: the chip's standing level (on
// a 6581 about -14% of full scale once a tune has set volume and filter, -23% before) appears in
// full at the first sample and drains away through the stage's DC-blocking high pass over the
// next half second, a thump at every tune start. A C64 that has been on for a while has that
// stage charged. To sound like one, a second emulator plays a probe tune that sets the same
// volume and filter registers as the tune's init and nothing else: its output is exactly that
// drain, and it is taken away from the tune's output until it has died out (about 1.2 s).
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
    // render. `flags` is the PSID header's flags word (0 for version 1). False when the emulator
    // cannot be built or refuses the tune.
    bool load(std::unique_ptr<SidTune> tune, std::uint16_t flags);

    // The next `count` samples of the tune (silence where the emulator makes fewer), as from a
    // charged output stage. The first call should cover the tune's init (one play call's samples
    // do).
    void render(short* out, int count);

    // The SID's 32 registers as the tune last wrote them.
    std::array<std::uint8_t, 32> registers() const;

    // Drops the emulator and the tune.
    void release();

private:
    // An emulator with its chip and the tune it plays.
    struct Emulator {
        std::unique_ptr<SidTune> tune;
        std::unique_ptr<ReSIDfpBuilder> builder;
        std::unique_ptr<sidplayfp> engine;
        bool start(std::unique_ptr<SidTune> t);
        void reset();  // the engine first: it uses the chip and the tune
    };

    void start_probe();

    Emulator tune_;
    Emulator probe_;           // the standing level's drain, while it lasts
    bool probe_done_ = false;  // the probe has been started (and perhaps already dropped)
    std::uint16_t flags_ = 0;  // the tune's PSID flags (clock and chip model)
};
