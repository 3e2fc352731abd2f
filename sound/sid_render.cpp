// sid_render.cpp - one emulator playing one tune (see sid_render.h).
#include "sid_render.h"

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <algorithm>

namespace {

constexpr int sample_rate = 44100;

}  // namespace

SidRenderer::SidRenderer() = default;
SidRenderer::~SidRenderer() { release(); }

bool SidRenderer::load(std::unique_ptr<SidTune> tune) {
    release();
    tune_ = std::move(tune);
    builder_ = std::make_unique<ReSIDfpBuilder>("sid");
    builder_->create(1);
    if (!builder_->getStatus()) {
        release();
        return false;
    }
    emulator_ = std::make_unique<sidplayfp>();
    SidConfig config;
    config.frequency = sample_rate;
    config.playback = SidConfig::MONO;
    config.sidEmulation = builder_.get();
    config.powerOnDelay = 0;  // the same start every time, not a random one
    if (!emulator_->config(config) || !emulator_->load(tune_.get())) {
        release();
        return false;
    }
    return true;
}

void SidRenderer::render(short* out, int count) {
    const unsigned made = emulator_ ? emulator_->play(out, static_cast<unsigned>(count)) : 0;
    std::fill(out + std::min<unsigned>(made, count), out + count, 0);
}

std::array<std::uint8_t, 32> SidRenderer::registers() const {
    std::array<std::uint8_t, 32> regs{};
    if (emulator_) emulator_->getSidStatus(0, regs.data());
    return regs;
}

void SidRenderer::release() {
    emulator_.reset();
    builder_.reset();
    tune_.reset();
}
