/*
 * Reaches the page's JavaScript for saves, canvas size, vibration, clock and heap figures.
 * MountSaves comes first and returns before the saves are read; its callback sets the flag that
 * SavesReady polls.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <cstdio>

namespace render::web {

// The flag is set on a failed read too, so a caller waiting on SavesReady is not held up forever.
void MountSaves(const std::string& folder) {
    // clang-format off
    EM_ASM({
        const folder = UTF8ToString($0);
        Module.savesReady = false;
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
        FS.syncfs(true, (error) => {
            if (error) console.log("saves: the browser's storage cannot be read (" + error + "); starting afresh");
            Module.savesReady = true;
        });
    }, folder.c_str());
    // clang-format on
}

bool SavesReady() {
    return EM_ASM_INT({ return Module.savesReady ? 1 : 0; }) != 0;
}

// Returns before the write is done; success or failure is only logged.
void StoreSaves() {
    // clang-format off
    EM_ASM({
        FS.syncfs(false, (error) => {
            console.log(error ? "saves: the browser's storage cannot be written (" + error + ")" : "saves stored");
        });
    });
    // clang-format on
}

void CanvasCssSize(int& width, int& height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    // The size stays zero when the lookup fails or the canvas has no extent, and a portrait size
    // is used instead.
    width = w > 0 ? static_cast<int>(w) : 390;
    height = h > 0 ? static_cast<int>(h) : 844;
}

void VibrateFor(std::string_view cue) {
    const int ms = cue == "sever" ? 25 : cue == "death" ? 180 : 0;
    if (ms == 0) return;
    // A browser without the call, or one that refuses it before the first touch, stays still.
    EM_ASM(
        {
            if (navigator.vibrate) try {
                    navigator.vibrate($0);
                } catch (e) {
                }
        },
        ms);
}

double Now() {
    return emscripten_get_now();
}

size_t HeapInUse() {
    return static_cast<size_t>(mallinfo().uordblks);
}

size_t HeapSize() {
    // Passed as a double, which holds sizes beyond a signed 32-bit int exactly.
    return static_cast<size_t>(EM_ASM_DOUBLE({ return HEAPU8.length; }));
}

}  // namespace render::web
