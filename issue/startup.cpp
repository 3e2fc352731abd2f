// startup.cpp - the set-up of texts, tables and arrays, and the display open.
#include "issue/startup.h"

#include <string>

#include "display/display.h"
#include "engine/intro_backdrop.h"
#include "engine/intro_text.h"
#include "engine/music.h"
#include "engine/screen_layout.h"
#include "engine/skins.h"
#include "engine/spectrum.h"
#include "engine/state.h"
#include "engine/text_renderer.h"

namespace {

// The hint every ticker line starts with; the song texts follow it.
std::string ticker_hint() {
    // The line ends open after "Selected song: ", and set_up_texts completes it by appending a
    // song.
    return std::string(65, ' ') +
           "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: ";
}

// The scroller's pieces in order; a lower-case "a" is a 4-second pause.
const char* const scroller_pieces[] = {
    "a     ** WELCOME **        ---------------------------------------------- ",
    "a     THE MERIDOX 45     ",
    " ------------------ RELEASED BY THE MERIDOX STAFF ON 30 AUGUST IN 2010!! ------------------ ",
    "THIS TIME I BRING YOU:     ",
    "12 CLASSIC SID TUNES BY VELLISAR! ----- ",
    "UPDATED STANDARD ISO 2010 RULESET INCLUDED! ----- ",
    "ANOTHER BUNCH OF LETTERS TO THE EDITOR! ----- ",
    "ALLWAYS THE BEST IN SCENE STATS! ----- ",
    "FOUR HANDPICKED TUNES FOR YOU! ----- ",
    "TWO SKINS TO CHOOSE FROM!      ",
    "AND SO MUCH MORE............              ",
    "INTRO CREDITS ----- MUSIC BY: ",
    "a       *VELLISAR*        ",
    "PROGRAMMING BY: ",
    "a       *NIGHTLOOM*       ",
    "SID REPLAY ROUTINE BY: ",
    "a      *GALEWRIGHT*       ",
    " PLEASE PRESS THE -LEFT MOUSE- BUTTON OR -ESCAPE- TO BEGIN   ----   WE HOPE YOU ENJOY IT   ",
    "   *******************************************************",
};

// set_up_texts reads exactly four entries from here, so removing one without changing its loop
// would read past the end.
const char* const song_texts[] = {
    "Excalibur Outrun composed by Quillmoth....",
    "Pastel Blue composed by Tarnwick....",
    "Hysterical Baby composed by Bellcastor....",
    "Goy Stole composed by Fennroe.....",
};

// The page number is the index into both the label and the enabled arrays, so the order of the
// entries does not matter. An entry with enabled 0 still gets its label.
struct MenuEntry {
    int page;
    const char* label;
    int enabled;
};

// In the order they are set; 10 and 12 follow the selection.
const MenuEntry menu_entries[] = {
    {1, "> Monthly Chart", 1},
    {2, "> Monthly Overview", 1},
    {3, "> Group Of The Month", 1},
    {4, "> Group Release Stats", 1},
    {5, "> Yearly Stats", 1},
    {6, "> Yearly Overview", 1},
    {7, "> Group Of The Year", 1},
    {8, "> Alltime Stats", 1},
    {9, "> Alltime Overview", 1},
    {11, "> This Issues Editorial", 1},
    {13, "> Credits For The Charts", 1},
    {14, "> Letters To The Editor", 1},
    {15, "> This Issues Music", 1},
    {16, "> Interview with you?", 1},
    {17, "> Standard ISO Rules 2010!", 1},
    {18, "> Interview with Corvane", 0},
    {19, "> New ISO/DOX rules Status!", 0},
    {20, "> Article here", 0},
};

// Spectrum colours per bar row 133..148: skin 1 gold, skin 2 blue.
const Pixel gradient_gold[16] = {0x000000, 0x000000, 0xEEBB33, 0xDDAA33, 0xCC9933, 0xBB8833,
                                 0xAA7733, 0x996622, 0x885522, 0x774422, 0x663322, 0x552211,
                                 0x441111, 0x331111, 0x221111, 0x221111};
// Entry i colours row 133 + i, so the two black entries fall on rows 133 and 134 and the brightest
// colour on row 135.
const Pixel gradient_blue[16] = {0x000000, 0x000000, 0x33BBEE, 0x33AADD, 0x3399CC, 0x3388BB,
                                 0x3377AA, 0x226699, 0x225588, 0x224477, 0x223366, 0x221155,
                                 0x111144, 0x111133, 0x111122, 0x111122};

// The full-screen question; never shown, since the set-up does not ask it.
const std::string full_screen_question = std::string("THE MERIDOX PREVIEW") + '\r' + "FULL SCREEN?";

}  // namespace

// Needs the tune blocks from point_at_builtin_data, but no open display. The ticker and scroller
// strings are assigned before anything is appended, so a second call rebuilds them instead of
// making them longer.
void set_up_texts() {
    for (int i = 1; i <= 5; ++i) state.ticker_lines[i] = ticker_hint();
    state.scroller_text = std::string(66, ' ');

    state.intro_lines[1] = "***********************";
    state.intro_lines[2] = "*     THE MERIDOX     *";
    state.intro_lines[3] = state.intro_lines[1];
    state.intro_lines[4] = "";
    state.intro_lines[5] = "issue number 45";
    state.intro_lines[6] = "Released on";
    state.intro_lines[7] = "30-08-2010";
    state.intro_lines[8] = "";
    state.intro_lines[9] = "= TRY F1 TO F12 =";

    for (const char* piece : scroller_pieces) state.scroller_text += piece;
    for (int i = 1; i <= 4; ++i) state.ticker_lines[i] += song_texts[i - 1];

    state.menu_title = "THE MERIDOX ISSUE 45";
    for (const MenuEntry& entry : menu_entries) {
        state.menu_enabled[entry.page] = entry.enabled;
        state.menu_labels[entry.page] = entry.label;
    }
    for (int n = 1; n <= 12; ++n) state.sid_size[n] = state.sid_data[n].size;
    // Clearing has to come before page 11 is marked, or the mark would be lost.
    for (int k = 1; k <= 21; ++k) state.menu_selected[k] = 0;
    // Page 11 is also the page that start_run loads, so the two numbers must change together.
    state.menu_selected[11] = 1;
    state.menu_enabled[12] = 1;
    state.menu_labels[12] = "Rules";
    state.menu_enabled[10] = 1;
    state.menu_labels[10] = "Help";
}

// Works in a fixed order: each group of arrays is sized and zeroed before the preparation that
// follows it, and the display opens only after the skins, fonts, pointer, buttons and spectrum
// have been set up. The star arrays and the big font come after the opening, so a false return
// leaves them undone and the caller must not go on to the intro.
bool set_up_and_open_display() {
    state.picture_width = frame_width;
    state.picture_height = frame_height;
    // The cast makes the multiplication run in size_t rather than int.
    const std::size_t picture_bound =
        static_cast<std::size_t>(state.picture_width) * state.picture_height;
    // One element more than there are pixels, so the index picture_bound is itself valid: a 4 by 3
    // picture would get 13 elements, 0 to 12.
    for (int skin = 1; skin <= 2; ++skin) state.skin_picture[skin].assign(picture_bound + 1, 0);
    load_skin_pictures();

    state.font_pixels.assign(static_cast<std::size_t>(state.font_width) * state.font_height + 1, 0);
    build_font_tables();

    const std::size_t pointer_bound =
        static_cast<std::size_t>(state.pointer_width) * state.pointer_height;
    state.pointer_normal.assign(pointer_bound + 1, 0);
    state.pointer_hover.assign(pointer_bound + 1, 0);
    read_pointer_images();

    // The extra slot lets a button numbered button_count be used as an index directly. The
    // rectangles, active flags and glows all share this size and must keep doing so.
    const std::size_t buttons = static_cast<std::size_t>(state.button_count) + 1;
    for (int skin = 1; skin <= 2; ++skin) {
        ButtonRects& rects = state.button_rects[skin];
        rects.x.assign(buttons, 0);
        rects.y.assign(buttons, 0);
        rects.width.assign(buttons, 0);
        rects.height.assign(buttons, 0);
    }
    state.button_active.assign(buttons, 0);
    state.button_glow.assign(buttons, 0);

    // The first index is the skin and the second the screen row, so i = 0 fills row 133 and i = 15
    // row 148.
    for (int i = 0; i < 16; ++i) {
        state.spectrum_gradient[1][133 + i] = gradient_gold[i];
        state.spectrum_gradient[2][133 + i] = gradient_blue[i];
    }

    // Both wheel readings start equal, so their difference is 0 before the wheel has been turned.
    state.wheel_now = 0.0;
    state.wheel_prev = 0.0;
    read_button_layout();

    state.spectrum_bar_count = spectrum_bar_total;
    state.spectrum_bar_pitch = spectrum_bar_step;
    // Uses the bar count set just above, plus one, so the bar count itself is a valid index.
    state.spectrum_bars.assign(static_cast<std::size_t>(state.spectrum_bar_count) + 1, 0.0);
    spectrum_reset();

    // Copies the sizes out of the module blocks, which must already point at the embedded data.
    for (int n = 1; n <= 4; ++n) state.module_size[n] = state.module_data[n].size;

    display_set_close_allowed(0);
    // The question's text is a constant that lives as long as the program, so the pointer handed
    // over here does not dangle after this function returns.
    display_set_startup(0, full_screen_question.c_str(), 0, 1);
    // On failure main prints the reason and ends with -1, without calling shut_down.
    if (!display_open(window_title, frame_width, frame_height)) return false;

    display_show_cursor(0);
    // Has to be done before prepare_intro, which calls stars_init. Both coordinate arrays get the
    // same size, with one slot beyond star_count.
    const std::size_t stars = static_cast<std::size_t>(state.star_count) + 1;
    state.star_x.assign(stars, 0.0);
    state.star_y.assign(stars, 0.0);
    load_big_font();
    return true;
}
