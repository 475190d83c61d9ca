#pragma once
// The View page's Transparency trackbar: 0 shows the background photograph fully, 100 not at
// all. The view keeps the photograph's opacity, so the trackbar shows it turned round.

// The trackbar position (0 to 100) of a photograph of this opacity (0 to 1).
int morvaneTransparencyPosition(double opacity);
// The opacity of the photograph at this trackbar position.
float morvaneOpacityAtTransparency(int position);
