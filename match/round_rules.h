#pragma once
// A match of rounds (--rounds N): who took each round, the score, the pause before the
// next round and the end of the match. Plain values and functions, so the frame, the
// saved match and the tests all use the same rules.

#include <array>
#include <string>

/// Frames between a round's decision and the next round's start, and frames the winner
/// of the match is shown before the game ends: 3 seconds at 70 frames a second.
constexpr int ROUND_PAUSE_FRAMES = 210;
/// The most rounds a player can be asked to take.
constexpr int MAX_ROUNDS = 99;

enum class RoundPhase : unsigned char {
    Fighting,  ///< both ships may still be in the world
    Pause,     ///< the round is decided; the next one starts when the pause runs out
    Won,       ///< a player has taken the last round needed; the game ends when the pause runs out
};

/// Where a match of rounds stands.
struct RoundState {
    int round = 1;                    ///< the round being fought or just decided, from 1
    std::array<int, 2> score{{0, 0}}; ///< rounds taken by player 1 and player 2
    int pauseLeft = 0;                ///< frames left of the pause after a decision
    RoundPhase phase = RoundPhase::Fighting;
    int lastWinner = 0;               ///< who took the last decided round: 1, 2, or 0 for a draw

    bool operator==(const RoundState& o) const {
        return round == o.round && score == o.score && pauseLeft == o.pauseLeft && phase == o.phase &&
               lastWinner == o.lastWinner;
    }
};

/// What a frame's rules call for once the world has stepped.
enum class RoundEvent {
    None,       ///< nothing changes
    Decided,    ///< the round was decided in this frame
    NextRound,  ///< the pause is over: the next round starts from the opening position now
    MatchOver,  ///< the winner has been shown long enough: the game ends after this frame
};

/// The rules after a frame's step, given which ships are still in the world and the
/// rounds a player needs (1 ... MAX_ROUNDS). A round is decided in the first frame with
/// at most one ship left: that ship's player takes it, with none left nobody does. Ships
/// lost during a pause change nothing. A match over stays over.
RoundEvent advanceRounds(RoundState& state, bool ship1Left, bool ship2Left, int roundsToWin);

/// Whether the match has been won by someone (the winner may still be on show).
inline bool matchWon(const RoundState& state) { return state.phase == RoundPhase::Won; }

/// Whether the game should end now: the winner has been shown for the whole pause.
inline bool matchOver(const RoundState& state) { return state.phase == RoundPhase::Won && state.pauseLeft == 0; }

/// The score as shown at the top of the picture: "1 : 0", player 1 first.
std::string scoreText(const RoundState& state);

/// What the picture says during a pause: "player 1 takes round 2", "round 2 is drawn",
/// or, once the match is won, "player 1 wins the match". Empty while fighting.
std::string roundBanner(const RoundState& state);

/// The line both programs print at the end: "result: player 1 wins 3 : 1" once the
/// match is won, else "result: stopped at 1 : 1".
std::string resultLine(const RoundState& state);
