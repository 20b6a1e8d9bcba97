#pragma once

#include <string>
#include <string_view>

namespace render::web {

/// The save folder kept in the browser's storage: mounted at `folder`, filled from the storage in the
/// background. The game may start once SavesReady says so.
void MountSaves(const std::string& folder);
bool SavesReady();
/// Copies the save folder to the browser's storage (after each save).
void StoreSaves();

/// The canvas's size on the page in CSS pixels.
void CanvasCssSize(int& width, int& height);

/// A short buzz when a strike lands ("sever") and a longer one when the fighter is struck ("death"),
/// where the browser can vibrate; other cues are still.
void VibrateFor(std::string_view cue);

/// Milliseconds from the page's navigation, as the page's own clock reads them.
double Now();
/// Bytes of the heap in use by the game's allocations, and the heap's size.
size_t HeapInUse();
size_t HeapSize();

}  // namespace render::web
