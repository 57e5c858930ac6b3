/*
 * Turns frames into counted lines: add extends the open run while the keys stay equal and writes
 * its line once different keys arrive, so frames must come in play order.
 */
#include "shell/key_script_writer.h"

#include "shell/key_script.h"

std::string keyScriptLine(std::int64_t count, const FrameInput& keys) {
    std::string line = std::to_string(count);
    for (int k = 0; k < GAME_KEY_COUNT; ++k) {
        const GameKey key = static_cast<GameKey>(k);
        if (!keys.has(key)) continue;
        line += ' ';
        line += scriptKeyName(key);
    }
    line += '\n';
    return line;
}

void KeyScriptWriter::add(const FrameInput& keys) {
    if (runLength_ > 0 && keys != runKeys_) {
        lines_ += keyScriptLine(runLength_, runKeys_);
        runLength_ = 0;
    }
    runKeys_ = keys;
    ++runLength_;
}

std::string KeyScriptWriter::takeLines(bool closeRun) {
    if (closeRun && runLength_ > 0) {
        lines_ += keyScriptLine(runLength_, runKeys_);
        // Zero means no run is open, so the next add starts one without comparing its keys with
        // the old runKeys_.
        runLength_ = 0;
    }
    std::string out;
    out.swap(lines_);
    return out;
}
