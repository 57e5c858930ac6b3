#pragma once
// Keys put together from several sources: player 1's five from one, player 2's five
// from another, Backspace and Escape from a third.

#include "world/input_source.h"

class SplitInput : public InputSource {
public:
    /// The three sources may be the same object, or two of them.
    SplitInput(InputSource& player1, InputSource& player2, InputSource& machine);

    /// Asks each distinct source once, in the order player 1's, player 2's, the machine's
    /// (a source with a state of its own, such as a computer player with its own random
    /// numbers, must not be asked twice), and keeps of each answer its part's keys.
    FrameInput next(std::int64_t frame) override;

private:
    InputSource* parts_[3];
};
