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

    const CostChart chart(inputs, ",");
    const ChartData& data = chart.Data();
    EXPECT_NEAR(data.zones.economicQuantity, 612.372435695794, 1e-9);
    EXPECT_NEAR(data.zones.limit, 10564.2477865, 1e-6);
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
    EXPECT_EQ(image.size(), kChartSize);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"chart.PNG"});  // no temporary left
}

TEST_F(ChartTest, RefusalsWriteNothing) {
    // The scene's reasons (chart_scene_tests) reach the caller.
    TextInputSet noRoot = WorkedExample();
    noRoot.SetText(Field::Label_c2, "3,1");
    EXPECT_EQ(Write(noRoot, Path("chart.svg")), std::string("графика нет: Invalid floating point operation."));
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
