// page_store.h - the start of the run: the page store filled with the issue, the page view
// created and the first page loaded.
#pragma once

// The first stretch of main, before anything is drawn: rounding mode, the layout numbers' read
// position, the store (lines 0..5000, pages 0..20) filled from the built-in records, the view
// created and page 11 loaded. Runs once; tests call it after reset_state().
void start_run();
