// A seeded monkey session over the real windows: random clicks on every
// control of both windows, texts typed and pasted into all 72 boxes, keys,
// and the Edit Values window opened, hidden and closed in every order.
// After every event it checks what the user can see against the event
// table, and stops at the first difference.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace skyloom::monkey {

inline constexpr std::uint64_t Default_Seed = 20240917;

struct Session_Options {
    std::uint64_t seed = Default_Seed;
    long events = 3000;
    // When above 0: after this many events and again at the end, the
    // session leaves nothing pending (the Edit Values window closed by its
    // close box, the main boxes applied) and reads its resident memory.
    long warm_up = 0;
    // Pastes of a megabyte now and then; without them a session shows what
    // memory the rest of its events keep.
    bool huge_texts = true;
    // Prints the events done, the time and VmRSS after every so many random
    // events (0: never).
    long progress_every = 0;
    // Prints every event from this index on (-1: none), to replay a failure.
    long trace_from = -1;
    std::FILE* log = stdout;
};

struct Session_Report {
    bool passed = false;
    std::string failure;  // the first difference, with the seed and the event index
    long events_run = 0;  // every event done and checked, settling ones included
    double seconds = 0;
    std::map<std::string, long> events_by_kind;
    std::map<std::string, long> runs_by_action;
    long toolkit_warnings = 0;  // Qt messages other than the expected "not accepted" ones
    // One number for the whole session: every event's description and every
    // visible text after it. Equal seeds give equal digests.
    std::uint64_t digest = 0;
    // Resident memory (VmRSS, on Windows the working set, kB) after the
    // warm-up and at the end; -1 when not measured.
    long rss_after_warm_up_kb = -1;
    long rss_at_end_kb = -1;
    // Beside them, the heap bytes in use (mallinfo2, or the C runtime heap
    // walked on Windows), of those the ones in blocks of their own, and the
    // live widgets.
    long heap_after_warm_up_kb = -1;
    long heap_at_end_kb = -1;
    long blocks_after_warm_up_kb = -1;
    long blocks_at_end_kb = -1;
    long long widgets_after_warm_up = -1;
    long long widgets_at_end = -1;
};

// Needs a QApplication; creates and destroys its own windows.
Session_Report Run_Session(const Session_Options& options);

void Print_Report(const Session_Options& options, const Session_Report& report, std::FILE* out);

} // namespace skyloom::monkey
