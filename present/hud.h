#pragma once
// The ship bars in the back buffer (integrity ladder, energy gauge) and the telemetry
// of player 2's ship printed on the window.

#include <memory>
#include <string>
#include <vector>

struct BITMAP;
class CObject;
class Ship;

/// Top row of an energy gauge whose base row is baseRow.
int gaugeTop(int baseRow, int energy);

/// Draws one ship's bars into bitmap (the back buffer): nothing once the ship is gone.
void drawShipBars(BITMAP* bitmap, const std::weak_ptr<Ship>& ship, BITMAP* rung, int ladderX, int gaugeLeftX,
                  int gaugeRightX, int gaugeColour);

/// One line of the telemetry.
struct TelemetryLine {
    int y;            ///< pixel row on the window
    std::string text;
    bool warning;     ///< printed red (the time to contact), else blue
};

/// The readout of shown, with the time to contact with other when there is one.
std::vector<TelemetryLine> telemetryLines(const Ship& shown, const CObject* other);

/// Prints the readout onto bitmap (the window), with a transparent background.
void drawTelemetry(BITMAP* bitmap, const Ship& shown, const CObject* other);
