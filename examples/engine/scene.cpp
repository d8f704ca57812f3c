#include "scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Sim::Color;

constexpr Color kHaze{255, 196, 140};
constexpr Color kSky{38, 50, 110};
constexpr float kFar = 60;

// An upright rectangle that faces the eye.
struct Card {
    zdxVector3f foot;  // the middle of its lower edge
    float width;
    float height;
    Color color;
};

Color Mix(Color from, Color to, float share) {
    const auto channel = [share](float a, float b) { return static_cast<uint8_t>(std::lerp(a, b, share)); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

// From back to front.
std::vector<Card> BuildAvenue() {
    constexpr Color kBanners[] = {{226, 74, 74}, {240, 180, 50}, {70, 180, 120}, {70, 140, 230}, {170, 100, 210}};
    std::vector<Card> cards{{{0, 2, -kFar}, 4, 4, {255, 244, 200}}};
    for (int row = 9; row >= 0; --row) {
        const float z = -2.6f - 1.8f * static_cast<float>(row);
        const float haze = 0.08f * static_cast<float>(row);
        for (const float x : {-1.7f, 1.7f}) {
            cards.push_back({{x, 0, z}, 0.3f, 2.9f, Mix({52, 44, 70}, kHaze, haze)});
        }
        // In narrow pieces, so that it keeps its perspective when the head turns.
        for (int piece = -40; piece <= 40; ++piece) {
            const float x = 0.05f * static_cast<float>(piece);
            cards.push_back({{x, 2.88f, z}, 0.08f, 0.25f, Mix(kBanners[row % 5], kHaze, haze)});
        }
    }
    // These are so near that the two eyes see them plainly apart.
    cards.push_back({{0.35f, 0, -2.4f}, 0.6f, 0.6f, kBanners[3]});
    cards.push_back({{-0.16f, 1.38f, -0.6f}, 0.1f, 0.1f, {255, 255, 255}});
    return cards;
}

zdxVector3f Cross(const zdxVector3f& a, const zdxVector3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

zdxVector3f ToEyeSpace(const zdxPosef& eye, const zdxVector3f& point) {
    const zdxQuaternionf& q = eye.Orientation;
    const zdxVector3f back{-q.x, -q.y, -q.z};
    const zdxVector3f v{point.x - eye.Position.x, point.y - eye.Position.y, point.z - eye.Position.z};
    const zdxVector3f once = Cross(back, v);
    const zdxVector3f twice = Cross(back, once);
    return {v.x + 2 * (q.w * once.x + twice.x), v.y + 2 * (q.w * once.y + twice.y), v.z + 2 * (q.w * once.z + twice.z)};
}

// Turns the tangents of a direction into a column or a row of the picture.
struct Lens {
    int Column(float right) const { return Pixel((fov.LeftTan + right) / (fov.LeftTan + fov.RightTan), size.w); }
    int Row(float up) const { return Pixel((fov.UpTan - up) / (fov.UpTan + fov.DownTan), size.h); }

    static int Pixel(float share, int count) {
        return static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * static_cast<float>(count)));
    }

    zdxFovf fov;
    zdxSizei size;
};

// The sky and the ground are bands across the picture, which will do for a head that stays upright.
void DrawBackground(Sim::Picture& picture, const Lens& lens, float eyeHeight) {
    const int horizon = lens.Row(0);
    for (int row = 0; row < horizon; ++row) {
        picture.Fill({0, row, picture.width, 1},
                     Mix(kSky, kHaze, static_cast<float>(row) / static_cast<float>(horizon)));
    }
    for (int metres = static_cast<int>(kFar); metres > 0; --metres) {
        const auto distance = static_cast<float>(metres);
        const Color paving = metres % 2 == 0 ? Color{96, 84, 104} : Color{116, 100, 118};
        picture.Fill({0, lens.Row(-eyeHeight / distance), picture.width, picture.height},
                     Mix(paving, kHaze, std::min(distance / 30, 1.0f)));
    }
}

}  // namespace

Sim::Picture DrawScene(const zdxPosef& eye, const zdxFovf& fov, zdxSizei size) {
    static const std::vector<Card> avenue = BuildAvenue();
    Sim::Picture picture(size.w, size.h, kHaze);
    if (fov.LeftTan + fov.RightTan <= 0 || fov.UpTan + fov.DownTan <= 0) {
        return picture;  // nothing is tracked until the headset is ready
    }
    const Lens lens{fov, size};
    DrawBackground(picture, lens, eye.Position.y);
    for (const Card& card : avenue) {
        const zdxVector3f foot = ToEyeSpace(eye, card.foot);
        const float distance = -foot.z;
        if (distance > 0.1f) {
            const int left = lens.Column((foot.x - card.width / 2) / distance);
            const int right = lens.Column((foot.x + card.width / 2) / distance);
            const int top = lens.Row((foot.y + card.height) / distance);
            picture.Fill({left, top, right - left, lens.Row(foot.y / distance) - top}, card.color);
        }
    }
    return picture;
}

Sim::Picture DrawSign() {
    Sim::Picture picture(128, 64, kHaze);
    picture.Fill({6, 6, 116, 52}, kSky);
    return picture;
}
