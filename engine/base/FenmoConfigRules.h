#pragma once

#include <string>

namespace fenmo2d {

// The engine rules that read FenmoConfig's switches and live behind engine
// hooks: the audio file-name mapper and cache policy, and the bitmap-font
// size rule of labels. install() sets those hooks; it runs once at program
// start and may be called again after a hook was replaced. The texture cache
// and the sprite read the switches directly. Main thread only.
namespace FenmoConfigRules {

// The name cut before its last "." (the whole name when it has none), then `extension`.
std::string replaceExtension(const std::string& name, const std::string& extension);

// The audio name played, preloaded and uncached: its ".ogg" sibling when
// AndroidMp3ReplaceOgg is on and that file exists in the search paths, else the name.
std::string mapAudioFileName(const std::string& file);
// Whether sound effects are decoded into memory: only at or above the
// minimum API level for in-memory effects.
bool keepsAudioInMemory(const std::string& fullPath);
// A bitmap label's font size: a requested size of magnitude below 2^-23
// takes the file's size divided by the content scale factor (undivided while
// IgnoreScaleFactor4Label is on); any other request is kept.
float bmFontSize(float requestedSize, float fileFontSize);

// Sets the audio and label hooks to the rules above.
void install();

} // namespace FenmoConfigRules
} // namespace fenmo2d
