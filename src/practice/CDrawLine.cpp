#include "practice/CDrawLine.h"

#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace {
// How much fuller than 40 the middle of a stroke is.
constexpr float kBrushSwell = 6.0f;
constexpr float kPi = 3.14159265358979f;
} // namespace

std::vector<float> CDrawLine::BrushWidths(std::size_t count) {
    std::vector<float> widths(count, kLineWidth);
    if (count < 3) return widths;
    const float last = static_cast<float>(count - 1);
    for (std::size_t i = 1; i + 1 < count; ++i)
        widths[i] = kLineWidth + kBrushSwell * std::sin(kPi * static_cast<float>(i) / last);
    return widths;
}

void CDrawLine::ApplyStrokeShape(engine::Line& line) {
    line.setWidth(kLineWidth, kLineWidth);
    line.setWorldSpace(true);
    line.setWidths(BrushWidths(line.pointCount()));
}

void CDrawLine::awake() {
    m_Line = gameObject().getComponent<engine::Line>();
    if (!m_Line) {
        engine::Log::error("CDrawLine: " + gameObject().name() + " has no line; the stroke is not drawn");
        return;
    }
    m_Line->setPointCount(0);
    ApplyStrokeShape(*m_Line);
}

void CDrawLine::CurrentValue(const std::vector<engine::Vec3>& pList) {
    if (!m_Line) return;
    m_Line->setPointCount(pList.size());
    for (std::size_t i = 0; i < pList.size(); ++i) m_Line->setPoint(i, pList[i].xy());
    ApplyStrokeShape(*m_Line);
}

bool CDrawLine::AppendPoint(engine::Vec2 point) {
    if (!m_Line) return false;
    const std::vector<engine::Vec2>& points = m_Line->points();
    if (std::find(points.begin(), points.end(), point) != points.end()) return false;
    m_Line->addPoint(point);
    ApplyStrokeShape(*m_Line);
    return true;
}
