#pragma once

#include <SDL.h>

#include <vector>

namespace engine::sdl {

// Triangles for SDL_RenderGeometry in window pixels, with a soft edge of one pixel (the colour fades to
// transparent across it) so shapes look smooth on renderers without anti-aliasing.
class Mesh {
public:
    void clear();
    bool empty() const { return indices_.empty(); }
    void draw(SDL_Renderer* renderer) const;

    // A filled circle.
    void addDisc(SDL_FPoint centre, float radius, SDL_Color color);
    // A filled rectangle with round corners (radius clamped to half the shorter side), rotated by
    // angle radians clockwise on screen about its centre.
    void addRoundedRect(SDL_FPoint centre, float halfWidth, float halfHeight, float radius, float angle,
                        SDL_Color color);
    // A polyline with a width at every point, round joins and round caps: a brush stroke.
    void addStroke(const std::vector<SDL_FPoint>& points, const std::vector<float>& widths, SDL_Color color);
    // Bounds of everything added, in pixels.
    SDL_FRect bounds() const;
    // Moves everything added by a distance in pixels.
    void translate(float dx, float dy);

private:
    int vertex(SDL_FPoint p, SDL_Color c);
    void triangle(int a, int b, int c);
    // A pie slice of a circle from angle `from` (radians, screen y down) through `sweep`, soft-edged.
    void addArc(SDL_FPoint centre, float radius, float from, float sweep, SDL_Color color);
    // A convex outline (clockwise or not) filled from its centre, with outward normals for the soft edge.
    void addConvex(SDL_FPoint centre, const std::vector<SDL_FPoint>& outline, const std::vector<SDL_FPoint>& normals,
                   SDL_Color color);
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine::sdl
