// A storm of start, stop and switch calls on real device threads (SDL's dummy driver). Run in the
// ThreadSanitizer build, it shows that the main thread, the device callbacks and the mixer share
// nothing unordered.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "sound/sid.h"
#include "sound/xm.h"
#include "tests/sound/fixtures.h"

namespace {

TEST(Storm, ThousandStartStopAndSwitchCalls) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto tune = fixtures::make_psid();
    const auto modules = {fixtures::make_module(), fixtures::make_other_module()};
    const std::vector<std::uint8_t> junk(700, 0x5A);
    std::mt19937 random(45);
    int calls = 0;
    while (calls < 1000) {
        switch (random() % 8) {
            case 0:  // intro tune switch
                sid_stop();
                sid_play_tune(tune.data(), tune.size(), 0);
                sid_resume();
                calls += 3;
                break;
            case 1:
                sid_stop();
                calls += 1;
                break;
            case 2:
            case 3: {  // module switch
                const auto& m = *(modules.begin() + random() % 2);
                xm_stop();
                xm_free();
                xm_load_from_memory(m.bytes.data(), m.bytes.size());
                xm_play();
                xm_get_channels();
                calls += 5;
                break;
            }
            case 4:  // music off and on
                xm_stop();
                xm_play();
                calls += 2;
                break;
            case 5:
                xm_load_from_memory(junk.data(), junk.size());
                calls += 1;
                break;
            default:  // a few viewer frames reading the notes
                for (int frame = 0; frame < 3; ++frame) {
                    for (int c = 0; c < 4; ++c) xm_get_note(c);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                calls += 12;
                break;
        }
    }
    sid_stop();
    xm_stop();
    xm_free();
    EXPECT_EQ(xm_get_channels(), 0);
}

}  // namespace
