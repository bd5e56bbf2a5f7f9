#pragma once

// Colour of four floats in 0..1.
class fk_Color {
public:
    float col[4] = {0.0f, 0.0f, 0.0f, 1.0f};   // red, green, blue, alpha

    fk_Color() = default;
    fk_Color(double r, double g, double b, double a = 1.0);

    // Sets all four; refuses all four, keeping the old values, when any lies outside
    // -0.0001..1.0001. Answers whether it took them.
    bool init(double r, double g, double b, double a = 1.0);

    float getRed() const { return col[0]; }
    float getGreen() const { return col[1]; }
    float getBlue() const { return col[2]; }
    float getAlpha() const { return col[3]; }
};
