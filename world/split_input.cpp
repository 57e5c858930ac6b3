/*
 * Merges three borrowed sources, which must outlive this object, by masking each answer to its own
 * keys.
 */
#include "world/split_input.h"

SplitInput::SplitInput(InputSource& player1, InputSource& player2, InputSource& machine)
    : parts_{&player1, &player2, &machine} {}

FrameInput SplitInput::next(std::int64_t frame) {
    static constexpr std::uint16_t MASKS[3] = {FrameInput::PLAYER1_MASK, FrameInput::PLAYER2_MASK,
                                               FrameInput::MACHINE_MASK};
    FrameInput answers[3];
    FrameInput merged;
    for (int i = 0; i < 3; ++i) {
        // Stays i for a source not met before; if both players share one, i = 1 finds j = 0 and
        // reuses answers[0].
        int asked = i;
        for (int j = 0; j < i; ++j) {
            if (parts_[j] == parts_[i]) {
                asked = j;
                break;
            }
        }
        answers[i] = asked == i ? parts_[i]->next(frame) : answers[asked];
        merged.held = static_cast<std::uint16_t>(merged.held | (answers[i].held & MASKS[i]));
    }
    return merged;
}
