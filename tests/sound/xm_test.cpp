// The module player against a test-driven output: block by block, xm_get_note reports the cells
// of the row in the block being heard.
#include "sound/xm.h"

#include <gtest/gtest.h>
#include <xmp.h>

#include <vector>

#include "sound/manual_output.h"
#include "tests/sound/fixtures.h"

namespace {

constexpr int block_frames = 884;

// Tests load a module, call xm_play and then pull blocks by hand. The notes reported change with
// the block just pulled, so each check must follow its own hear_block.
class Xm : public ::testing::Test {
protected:
    void SetUp() override { sound_use_manual_output(true); }
    void TearDown() override {
        // Both calls do nothing when the test has already stopped or freed the module, so no test
        // has to track what it left behind.
        xm_stop();
        xm_free();
        sound_use_manual_output(false);
    }

    static void load(const fixtures::Module& m) {
        xm_load_from_memory(m.bytes.data(), m.bytes.size());
    }

    // True when libxmp itself loads `data`, whatever its format.
    static bool libxmp_loads(const std::vector<std::uint8_t>& data) {
        xmp_context context = xmp_create_context();
        const bool loaded =
            xmp_load_module_from_memory(context, data.data(), static_cast<long>(data.size())) == 0;
        // Only a successful load leaves a module to release, but the context must be freed in
        // either case.
        if (loaded) xmp_release_module(context);
        xmp_free_context(context);
        return loaded;
    }

    // Hands one block to the "device"; returns its samples.
    static std::vector<std::int16_t> hear_block() {
        // The samples start at 1, not 0, so a pull that left the buffer untouched would give an
        // RMS of 1 and fail the checks for silence.
        std::vector<std::int16_t> out(block_frames * 2, 1);
        xm_manual_pull(out.data(), block_frames);
        return out;
    }

    // Every channel's cell of the block being heard equals the fixture's cell at (order, row).
    static void expect_cells(const fixtures::Module& m, int order, int row, int block) {
        for (int c = 0; c < m.channels; ++c) {
            EXPECT_EQ(xm_get_note(c), m.cells[order][row][c])
                << "block " << block << " order " << order << " row " << row << " channel " << c;
        }
    }

    // Hears blocks first..last-1 and checks each against the module's first pass.
    static void expect_blocks(const fixtures::Module& m, int first, int last) {
        // This does not seek: block numbers count from the last xm_play, so `first` must equal the
        // number of blocks already heard. After ten blocks, for example, the next call has to
        // begin at 10.
        for (int b = first; b < last; ++b) {
            hear_block();
            const auto [order, row] = fixtures::row_of_block(m, b);
            ASSERT_GE(order, 0) << "block " << b;
            expect_cells(m, order, row, b);
        }
    }
};

TEST_F(Xm, ReportsTheCellsOfTheRowHeardBlockByBlock) {
    const auto m = fixtures::make_module();
    load(m);
    EXPECT_EQ(xm_get_channels(), 4);
    xm_play();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(xm_get_note(c), 0) << "nothing heard yet";
    // 143 blocks: the whole first pass, once round the ring of 100 and more.
    expect_blocks(m, 0, 143);
}

TEST_F(Xm, KeyOffAndTheNoteRangeEndsAreReportedAsInTheFile) {
    const auto m = fixtures::make_module();
    // The low byte of a cell is the note: 1 and 96 are the ends of the range, and 255 is key off.
    // Higher bits may be set too, hence the mask; an empty cell is 0 as a whole. These asserts
    // make sure that the fixture really contains all four cases before playback is judged.
    ASSERT_EQ(m.cells[0][0][0] & 255, 1);
    ASSERT_EQ(m.cells[1][3][2] & 255, 255);
    ASSERT_EQ(m.cells[1][7][3] & 255, 96);
    ASSERT_EQ(m.cells[0][5][1], 0);
    load(m);
    xm_play();
    bool seen_low = false, seen_high = false, seen_off = false, seen_none = false;
    for (int b = 0; b < 143; ++b) {
        hear_block();
        // The whole cell is compared here: note 1 with 1 in the next byte, 257 in all. The key-off
        // check below is also unmasked, so it needs a cell with no higher bits set.
        seen_low |= xm_get_note(0) == (1 | 1 << 8);
        seen_none |= xm_get_note(1) == 0;
        seen_off |= xm_get_note(2) == 255;
        seen_high |= (xm_get_note(3) & 255) == 96;
    }
    EXPECT_TRUE(seen_low);
    EXPECT_TRUE(seen_high);
    EXPECT_TRUE(seen_off);
    EXPECT_TRUE(seen_none);
}

TEST_F(Xm, PlayRestartsFromTheTopWithDefaultSpeedAndVolume) {
    const auto m = fixtures::make_module();
    load(m);
    xm_play();
    // Into order 1, past its speed 3 and global volume 0: silence.
    for (int b = 0; b < 110; ++b) hear_block();
    // This is block 110, counted from 0. It has to be silent so that the loud block after the
    // restart proves that the global volume was set back.
    const auto quiet = hear_block();
    EXPECT_EQ(fixtures::rms(quiet.data(), block_frames * 2), 0);

    xm_stop();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(xm_get_note(c), 0) << "stopped";
    const auto stopped = hear_block();
    EXPECT_EQ(fixtures::rms(stopped.data(), block_frames * 2), 0);

    xm_play();
    const auto first = hear_block();
    EXPECT_GT(fixtures::rms(first.data(), block_frames * 2), 500);
    // The pull above was already block 0, so its cells are checked directly and expect_blocks
    // carries on from 1.
    expect_cells(m, 0, 0, 0);
    expect_blocks(m, 1, 20);  // rows of 6 ticks again
}

TEST_F(Xm, LoadKeepsThePlayingModuleUntilTheNextPlay) {
    const auto first = fixtures::make_module();
    const auto second = fixtures::make_other_module();
    load(first);
    xm_play();
    expect_blocks(first, 0, 10);
    load(second);  // not stopped: the first goes on
    // The channel count follows the loaded module, which is now the second with 3, while
    // xm_get_note still follows the one being played.
    EXPECT_EQ(xm_get_channels(), 3);
    expect_blocks(first, 10, 20);
    xm_play();  // now the second, from its start
    expect_blocks(second, 0, 30);
}

TEST_F(Xm, SwitchInTheMagazinesOrder) {
    const auto first = fixtures::make_module();
    const auto second = fixtures::make_other_module();
    // The first module comes round twice, so loading it again after it was freed is covered as
    // well.
    for (const auto* m : {&first, &second, &first}) {
        xm_stop();
        xm_free();
        load(*m);
        xm_play();
        EXPECT_EQ(xm_get_channels(), m->channels);
        expect_blocks(*m, 0, 12);
    }
}

TEST_F(Xm, CallsWithNothingLoadedOrPlayingDoNothing) {
    xm_stop();
    xm_free();
    xm_play();
    EXPECT_FALSE(xm_output_open());
    EXPECT_EQ(xm_get_channels(), 0);
    EXPECT_EQ(xm_get_note(0), 0);

    const auto m = fixtures::make_module();
    load(m);
    EXPECT_FALSE(xm_output_open()) << "loading does not play";
    EXPECT_EQ(xm_get_note(0), 0);
    xm_play();
    EXPECT_TRUE(xm_output_open());
    xm_stop();
    EXPECT_FALSE(xm_output_open());
    xm_stop();
    xm_free();
    xm_free();
    EXPECT_EQ(xm_get_channels(), 0);
    xm_play();
    EXPECT_FALSE(xm_output_open()) << "freed: nothing to play";
}

TEST_F(Xm, JunkLoadsNothingAndKeepsTheLoadedModule) {
    const auto m = fixtures::make_module();
    // Each piece of junk fails at a different depth: a real module cut short at 400 bytes, a whole
    // one with only its first letter changed, the ID text with nothing behind it, plain noise, and
    // noise behind a genuine beginning.
    std::vector<std::uint8_t> truncated(m.bytes.begin(), m.bytes.begin() + 400);
    std::vector<std::uint8_t> no_id = m.bytes;
    no_id[0] = 'e';
    std::vector<std::uint8_t> id_only(m.bytes.begin(), m.bytes.begin() + 17);
    std::vector<std::uint8_t> garbage(5000);
    // 37 is odd, so the pattern runs through all 256 byte values before it repeats.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37);
    std::vector<std::uint8_t> id_then_garbage = garbage;
    // In an XM file the first 60 bytes hold the ID text, names and version. The header size and
    // everything that describes the song come after them and are noise here.
    std::copy(m.bytes.begin(), m.bytes.begin() + 60, id_then_garbage.begin());
    const auto other_format = fixtures::make_mod();
    // Without this check the MOD file could be refused merely for being unreadable; with it, the
    // refusal below must be due to the format.
    ASSERT_TRUE(libxmp_loads(other_format)) << "not an XM, but libxmp reads it";
    const std::vector<const std::vector<std::uint8_t>*> junk = {
        &truncated, &no_id, &id_only, &garbage, &id_then_garbage, &other_format};
    for (const auto* j : junk) {
        EXPECT_EQ(xm_load_from_memory(j->data(), j->size()), 0);
        EXPECT_EQ(xm_get_channels(), 0);
        xm_play();
        EXPECT_FALSE(xm_output_open());
    }
    EXPECT_EQ(xm_load_from_memory(nullptr, 0), 0);
    EXPECT_EQ(xm_get_channels(), 0);

    EXPECT_EQ(xm_load_from_memory(m.bytes.data(), m.bytes.size()), 1);
    // A failed load must not disturb the module loaded before it: the count stays at 4 and
    // playback starts from that module's first block.
    for (const auto* j : junk) EXPECT_EQ(xm_load_from_memory(j->data(), j->size()), 0);
    EXPECT_EQ(xm_get_channels(), 4);
    xm_play();
    expect_blocks(m, 0, 8);
}

TEST_F(Xm, ChannelsOutsideTheModuleReportNothing) {
    const auto m = fixtures::make_module();
    load(m);
    xm_play();
    hear_block();
    // Channel 0 has a note in the first row, so the zeros below come from the channel number and
    // not from a block that was never heard. The module has channels 0 to 3, which makes 4 the
    // first one outside.
    EXPECT_NE(xm_get_note(0), 0);
    EXPECT_EQ(xm_get_note(4), 0);
    EXPECT_EQ(xm_get_note(-1), 0);
}

}  // namespace
