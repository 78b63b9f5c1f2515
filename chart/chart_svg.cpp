#include "chart/chart_svg.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

namespace tarvel {

void AppendEscapedMarkup(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

namespace {

// Builds the document by appending to one string: a chart has some two
// thousand numbers.
class SvgText {
public:
    std::string out;

    // A coordinate with at most two decimals, always with the point.
    SvgText& Number(double value) {
        const double hundredths = std::isfinite(value) ? std::round(value * 100) : 0;
        if (std::abs(hundredths) >= 1e15) return Append("0");
        const long long whole = static_cast<long long>(hundredths);
        unsigned long long magnitude = static_cast<unsigned long long>(whole < 0 ? -whole : whole);
        if (whole < 0) out += '-';
        char digits[24];
        std::size_t length = 0;
        const unsigned long long fraction = magnitude % 100;
        magnitude /= 100;
        do {
            digits[length++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (length != 0) out += digits[--length];
        if (fraction != 0) {
            out += '.';
            out += static_cast<char>('0' + fraction / 10);
            if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
        }
        return *this;
    }
    SvgText& Append(std::string_view text) {
        out += text;
        return *this;
    }
    // name="number"
    SvgText& Attribute(std::string_view name, double value) {
        out += ' ';
        out += name;
        out += "=\"";
        Number(value);
        out += '"';
        return *this;
    }
    SvgText& Colour(std::string_view name, Rgba color) {
        constexpr char kDigits[] = "0123456789abcdef";
        out += ' ';
        out += name;
        out += "=\"#";
        for (std::uint8_t channel : {color.r, color.g, color.b}) {
            out += kDigits[channel >> 4];
            out += kDigits[channel & 15];
        }
        out += '"';
        if (color.a != 255) {
            out += ' ';
            out += name;
            out += "-opacity=\"";
            Number(color.a / 255.0);
            out += '"';
        }
        return *this;
    }
    SvgText& Rect(const ChartRect& rect) {
        return Attribute("x", rect.x)
            .Attribute("y", rect.y)
            .Attribute("width", rect.width)
            .Attribute("height", rect.height);
    }
    SvgText& Stroke(const Pen& pen) {
        Colour("stroke", pen.color).Attribute("stroke-width", pen.width);
        if (pen.dashed)
            Append(" stroke-dasharray=\"").Number(pen.width * 4).Append(" ").Number(pen.width * 2).Append("\"");
        if (pen.roundCap) Append(" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
        return *this;
    }
    SvgText& Escaped(std::string_view text) {
        AppendEscapedMarkup(out, text);
        return *this;
    }
};

struct SvgWriter {
    SvgText& svg;

    void operator()(const FilledRect& shape) const {
        svg.Append("<rect").Rect(shape.rect).Colour("fill", shape.color).Append("/>\n");
    }
    void operator()(const Frame& shape) const {
        svg.Append("<rect").Rect(shape.rect);
        if (shape.filled) {
            svg.Colour("fill", shape.fill);
        } else {
            svg.Append(" fill=\"none\"");
        }
        svg.Stroke(shape.pen).Append("/>\n");
    }
    void operator()(const Segment& shape) const {
        svg.Append("<line")
            .Attribute("x1", shape.from.x)
            .Attribute("y1", shape.from.y)
            .Attribute("x2", shape.to.x)
            .Attribute("y2", shape.to.y)
            .Stroke(shape.pen)
            .Append("/>\n");
    }
    void operator()(const Polyline& shape) const {
        svg.Append("<polyline clip-path=\"url(#tarvel-plot)\" points=\"");
        for (std::size_t i = 0; i < shape.points.size(); ++i) {
            if (i != 0) svg.Append(" ");
            svg.Number(shape.points[i].x).Append(",").Number(shape.points[i].y);
        }
        svg.Append("\" fill=\"none\"").Stroke(shape.pen).Append("/>\n");
    }
    void operator()(const Dot& shape) const {
        svg.Append("<circle")
            .Attribute("cx", shape.center.x)
            .Attribute("cy", shape.center.y)
            .Attribute("r", shape.radius)
            .Colour("fill", shape.fill)
            .Stroke(shape.pen)
            .Append("/>\n");
    }
    void operator()(const Text& shape) const {
        static constexpr std::string_view kAnchor[] = {"start", "middle", "end"};
        const std::size_t h = static_cast<std::size_t>(shape.hAlign);
        const ChartRect& box = shape.box;
        const double x = h == 0 ? box.x : h == 1 ? box.x + box.width / 2 : box.Right();
        const double y = Baseline(shape);
        svg.Append("<text").Attribute("x", x).Attribute("y", y);
        svg.Append(" text-anchor=\"").Append(kAnchor[h]).Append("\"").Colour("fill", shape.color);
        if (shape.rotation != 0) {
            svg.Append(" transform=\"translate(").Number(shape.origin.x).Append(" ").Number(shape.origin.y);
            svg.Append(") rotate(").Number(shape.rotation).Append(")\"");
        }
        svg.Append(">").Escaped(shape.text).Append("</text>\n");
    }
};

}  // namespace

std::string ChartSvg(const ChartScene& scene) {
    SvgText svg;
    svg.out.reserve(32 * 1024);
    svg.Append("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ")
        .Number(scene.width)
        .Append(" ")
        .Number(scene.height)
        .Append("\"")
        .Attribute("width", scene.width)
        .Attribute("height", scene.height)
        .Append(" font-family=\"'Tarvel Tahoma', Tahoma, Verdana, 'DejaVu Sans', sans-serif\"")
        .Attribute("font-size", kChartFontPixels)
        .Append(" role=\"img\">\n<title>")
        .Escaped(scene.title)
        .Append("</title>\n");
    svg.Append("<defs><clipPath id=\"tarvel-plot\"><rect").Rect(scene.plot).Append("/></clipPath></defs>\n");
    for (const ChartShape& shape : scene.shapes) std::visit(SvgWriter{svg}, shape);
    svg.Append("</svg>\n");
    return std::move(svg.out);
}

}  // namespace tarvel
