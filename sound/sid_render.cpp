// sid_render.cpp - one emulator playing one tune, with the output stage's drain taken away (see
// sid_render.h).
#include "sound/sid_render.h"

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sound/sample_rate.h"

namespace {

// A PSID v2 tune at $1000 whose init writes the four volume and filter registers ($D415..$D418)
// and whose play routine returns at once; `flags` gives it the tune's clock and chip model.
std::vector<std::uint8_t> probe_psid(const std::array<std::uint8_t, 32>& regs,
                                     std::uint16_t flags) {
    std::vector<std::uint8_t> code;
    for (int r = 0x15; r <= 0x18; ++r) {
        // One byte at a time: GCC 12 at -O3 takes an initializer-list insert for an overflow.
        for (const std::uint8_t byte : {std::uint8_t{0xA9}, regs[r], std::uint8_t{0x8D},
                                        static_cast<std::uint8_t>(r), std::uint8_t{0xD4}}) {
            code.push_back(byte);  // LDA #v, STA $D4rr
        }
    }
    code.push_back(0x60);  // RTS: end of init
    const int play = 0x1000 + static_cast<int>(code.size());
    code.push_back(0x60);  // RTS: the play routine
    std::vector<std::uint8_t> psid(0x7C, 0);
    const auto put16 = [&](std::size_t at, int v) {
        psid[at] = static_cast<std::uint8_t>(v >> 8);
        psid[at + 1] = static_cast<std::uint8_t>(v);
    };
    psid[0] = 'P', psid[1] = 'S', psid[2] = 'I', psid[3] = 'D';
    put16(4, 2);        // version
    put16(6, 0x7C);     // data offset
    put16(8, 0);        // load address: from the data
    put16(10, 0x1000);  // init
    put16(12, play);
    put16(14, 1);  // songs
    put16(16, 1);  // start song
    put16(0x76, flags);
    psid.push_back(0x00);  // load address $1000, little-endian
    psid.push_back(0x10);
    psid.insert(psid.end(), code.begin(), code.end());
    return psid;
}

}  // namespace

bool SidRenderer::Emulator::start(std::unique_ptr<SidTune> t) {
    tune = std::move(t);
    builder = std::make_unique<ReSIDfpBuilder>("sid");
    builder->create(1);
    if (!builder->getStatus()) return false;
    engine = std::make_unique<sidplayfp>();
    SidConfig config;
    config.frequency = sample_rate;
    config.playback = SidConfig::MONO;
    config.sidEmulation = builder.get();
    config.powerOnDelay = 0;  // the same start every time, not a random one
    return engine->config(config) && engine->load(tune.get());
}

void SidRenderer::Emulator::reset() {
    engine.reset();
    builder.reset();
    tune.reset();
}

SidRenderer::SidRenderer() = default;
SidRenderer::~SidRenderer() { release(); }

bool SidRenderer::load(std::unique_ptr<SidTune> tune, std::uint16_t flags) {
    release();
    flags_ = flags;
    if (!tune_.start(std::move(tune))) {
        release();
        return false;
    }
    return true;
}

void SidRenderer::start_probe() {
    probe_done_ = true;
    const auto psid = probe_psid(registers(), flags_);
    auto tune = std::make_unique<SidTune>(psid.data(), static_cast<uint_least32_t>(psid.size()));
    if (!tune->getStatus()) return;
    tune->selectSong(0);
    if (!probe_.start(std::move(tune))) probe_.reset();
}

void SidRenderer::render(short* out, int count) {
    const unsigned made = tune_.engine ? tune_.engine->play(out, static_cast<unsigned>(count)) : 0;
    std::fill(out + std::min<unsigned>(made, count), out + count, 0);
    if (!tune_.engine) return;
    if (!probe_done_) start_probe();  // after the first stretch: the tune's init has run
    if (!probe_.engine) return;
    std::vector<short> drain(count, 0);
    const unsigned drained = probe_.engine->play(drain.data(), static_cast<unsigned>(count));
    int largest = 0;
    for (unsigned i = 0; i < drained && i < static_cast<unsigned>(count); ++i) {
        out[i] = static_cast<short>(std::clamp(out[i] - drain[i], -32768, 32767));
        largest = std::max(largest, std::abs(static_cast<int>(drain[i])));
    }
    if (largest <= 1) probe_.reset();  // died out: the stage is charged
}

std::array<std::uint8_t, 32> SidRenderer::registers() const {
    std::array<std::uint8_t, 32> regs{};
    if (tune_.engine) tune_.engine->getSidStatus(0, regs.data());
    return regs;
}

void SidRenderer::release() {
    probe_.reset();
    tune_.reset();
    probe_done_ = false;
    flags_ = 0;
}
