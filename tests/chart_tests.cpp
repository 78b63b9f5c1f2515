// The cost chart: markers where the model puts ym, q and Q, the image's
// size, and refusals that leave no file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "chart/cost_chart.h"
#include "gui_environment.h"
#include "model/error.h"
#include "model/input_set.h"

namespace tarvel {
namespace {

TextInputSet WorkedExample() {
    return TextInputSet();  // the window's texts with D = 187,5
}

// The x positions of the dashed marker lines in an SVG written by the chart.
std::vector<double> MarkerLines(const QString& svg) {
    std::vector<double> xs;
    static const QRegularExpression marker(
        R"re(<g [^>]*stroke="#7a1f5c"[^>]*stroke-dasharray[^>]*>\s*<polyline [^>]*points="([0-9.]+),[0-9.]+ ([0-9.]+),)re");
    for (auto it = marker.globalMatch(svg); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(1) == match.captured(2)) xs.push_back(match.captured(1).toDouble());
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

class ChartTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ChartWriter writer;
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Nothing where the chart was written, the reason where it was not.
    std::optional<std::string> Write(const InputSet& inputs, const QString& path) {
        try {
            writer.Write(inputs, ",", path.toStdString());
        } catch (const Error& error) {
            return error.Message();
        }
        return std::nullopt;
    }
};

TEST_F(ChartTest, SvgMarkersStandAtTheModelsValues) {
    const TextInputSet inputs = WorkedExample();
    ASSERT_EQ(Write(inputs, Path("chart.svg")), std::nullopt);
    QFile file(Path("chart.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());

    const ChartData data = ChartDataFor(inputs, ",");
    EXPECT_NEAR(data.zones.economicQuantity, 612.372435695794, 1e-9);
    EXPECT_NEAR(data.zones.limit, 10564.2477865, 1e-6);
    const CostChart chart(inputs, ",", data);
    const std::vector<double> lines = MarkerLines(svg);
    ASSERT_EQ(lines.size(), 3u) << svg.left(2000).toStdString();
    EXPECT_NEAR(lines[0], chart.XPixel(data.zones.economicQuantity), 0.01);
    EXPECT_NEAR(lines[1], chart.XPixel(1000), 0.01);
    EXPECT_NEAR(lines[2], chart.XPixel(data.zones.limit), 0.01);

    // (Runs of Latin and Cyrillic letters become separate text elements.)
    for (const char* text : {"ym = 612,372", "q = 1000", "Q = 10564,2", "1 зона", "2 зона", "3 зона",
                             "Размер заказа, л", "Затраты в день, $", "y = 1000"}) {
        EXPECT_TRUE(svg.contains(QString::fromUtf8(text))) << text;
    }
}

TEST_F(ChartTest, PngDecodesAtItsSize) {
    TextInputSet inputs = WorkedExample();
    inputs.SetText(Field::Label_q, "500");
    ASSERT_EQ(Write(inputs, Path("chart.PNG")), std::nullopt);
    const QImage image(Path("chart.PNG"));
    EXPECT_EQ(image.size(), CostChart::kSize);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"chart.PNG"});  // no temporary left
}

TEST(MarkerLabels, GoBesideTheirLinesCoveringNoOtherLabelOrLine) {
    const struct {
        const char* name;
        std::vector<MarkerLabel> markers;
        double width;
        std::vector<QRectF> expected;
    } cases[] = {
        {"right of the line, first row", {{100, 50}}, 900, {{104, 8, 50, 18}}},
        {"left of it at the right edge", {{880, 60}}, 900, {{816, 8, 60, 18}}},
        {"q one pixel from Q: either side", {{500, 70}, {501, 70}}, 900, {{504, 8, 70, 18}, {427, 8, 70, 18}}},
        {"left where the right would cover another line",
         {{100, 60}, {150, 60}},
         900,
         {{36, 8, 60, 18}, {154, 8, 60, 18}}},
        {"the second row where both sides are taken",
         {{400, 60}, {400, 60}, {400, 60}},
         900,
         {{404, 8, 60, 18}, {336, 8, 60, 18}, {404, 30, 60, 18}}},
        {"no free place: second row, inside the chart", {{50, 80}}, 100, {{20, 30, 80, 18}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceMarkerLabels(c.markers, c.width), c.expected);
    }
}

TEST_F(ChartTest, NoZoneTwoWhenTheDiscountIsDearer) {
    TextInputSet inputs = WorkedExample();
    inputs.SetText(Field::Label_c2, "4");
    ASSERT_EQ(Write(inputs, Path("chart.svg")), std::nullopt);
    QFile file(Path("chart.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(svg.contains(QStringLiteral("2 зона")));
    EXPECT_EQ(MarkerLines(svg).size(), 2u);  // ym and q; Q is negative
}

TEST_F(ChartTest, RefusalsWriteNothing) {
    const struct {
        const char* name;
        Field field;
        const char* text;
        const char* reason;
    } cases[] = {
        {"no root", Field::Label_c2, "3,1", "графика нет: Invalid floating point operation."},
        {"no holding cost", Field::Label_h, "0", "графика нет: D, h и K должны быть больше нуля"},
        {"negative demand", Field::Label_D, "-5", "графика нет: D, h и K должны быть больше нуля"},
        {"unreadable K", Field::Label_K, "x", "графика нет: 'x' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextInputSet inputs = WorkedExample();
        inputs.SetText(c.field, c.text);
        EXPECT_EQ(Write(inputs, Path("chart.svg")), std::string(c.reason));
    }
    EXPECT_EQ(Write(WorkedExample(), Path("chart.jpg")), std::string("график пишется только в файл .svg или .png"));

    // Paths that cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    EXPECT_NE(Write(WorkedExample(), Path("folder.png")), std::nullopt);
    EXPECT_NE(Write(WorkedExample(), Path("missing/chart.png")), std::nullopt);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"folder.png"});
}

TEST_F(ChartTest, AFailedWriteKeepsTheOldFile) {
    const QString path = Path("chart.svg");
    ASSERT_EQ(Write(WorkedExample(), path), std::nullopt);
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    TextInputSet broken = WorkedExample();
    broken.SetText(Field::Label_c2, "3,1");
    EXPECT_NE(Write(broken, path), std::nullopt);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

}  // namespace
}  // namespace tarvel
