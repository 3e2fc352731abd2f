// page_store.h - the start of the run: the page store filled with the issue, the page view
// created and the first page loaded.
#pragma once

// The first stretch of main, before anything is drawn: rounding mode, the layout numbers' read
// position, the store (lines 0..5000, pages 0..20) filled from the built-in records, the view
// created and page 11 loaded. Runs once; tests call it after reset_state().
void start_run();

// Creates the four layers of the page store, all empty, with max_line and max_page as set.
void create_page_store();

// Copies every page's built-in records into the store, page 1..20, line 0..E, layer by layer.
void fill_page_store();

// Creates the view (max_line + 1 lines of 81 columns, all empty or 0).
void create_page_view();
