// input_handlers.h - the viewer's reaction to the left button on the skin buttons and on the
// menu panel, and to the skin keys F1 and F2. Both handlers act on the input polled at the end
// of the previous frame; the one that takes a press sets click_latch, so a press acts once.
#pragma once

// Skin keys, then the buttons button_quit..button_help (quit, charts, articles, rules, help),
// music off/on (button_music) and the background modules (button_module_1..button_module_4),
// then marks the open menu's button. Each viewer frame, first.
void handle_buttons();

// Takes any press the buttons left: opens an enabled, unselected entry of the open menu (wipe out,
// load, wipe in) and switches menus on the switch. Each viewer frame, after handle_buttons.
void handle_menu_click();

// Unmarks every menu entry (1..21). On a menu click and after the rules and help pages open.
void clear_menu_selection();
