#pragma once

// The shading record handed to the renderer: ambient colour and up to three lights, each with
// colour and position in camera coordinates (the camera at the origin looking along -z).
struct QmoShadeParams {
    struct Light {
        bool enabled = false;
        float colour[4] = {0, 0, 0, 1};
        float position[4] = {0, 0, 0, 1};
    };
    float ambient[4] = {0, 0, 0, 1};
    Light lights[3];
};
