// The cost chart in files: the page's SVG, the image's size, and refusals
// that leave no file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "chart/chart_file.h"
#include "chart/chart_svg.h"
#include "chart/exercise_chart.h"
#include "gui_environment.h"
#include "model/error.h"
#include "model/input_set.h"

namespace tarvel {
namespace {

TextInputSet WorkedExample() {
    return TextInputSet(DecimalSeparator::Comma());  // the window's texts with D = 187,5
}

class ChartTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ChartWriter writer;
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Nothing where the chart was written, the reason where it was not.
    std::optional<std::string> Write(const InputSet& inputs, const QString& path) {
        return RaisedMessage([&] {
            const std::string file = path.toStdString();
            writer.Write(ExerciseChart(inputs, DecimalSeparator::Comma()).Scene(ChartWriter::TextWidthFor(file)), file);
        });
    }
    QByteArray Contents(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ChartTest, SvgIsTheWebPagesSvg) {
    // The scene's marks are checked on the page's SVG (chart_scene_tests).
    const TextInputSet inputs = WorkedExample();
    ASSERT_EQ(Write(inputs, Path("chart.svg")), std::nullopt);
    const std::string svg = ChartSvg(ExerciseChart(inputs, DecimalSeparator::Comma()).Scene(EstimatedTextWidth));
    EXPECT_EQ(Contents(Path("chart.svg")).toStdString(), svg);
}

TEST_F(ChartTest, PngDecodesAtItsSize) {
    TextInputSet inputs = WorkedExample();
    inputs.SetText(Field::Label_q, "500");
    ASSERT_EQ(Write(inputs, Path("chart.PNG")), std::nullopt);
    const QImage image(Path("chart.PNG"));
    EXPECT_EQ(image.size(), QSize(static_cast<int>(kChartWidth), static_cast<int>(kChartHeight)));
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
    const QByteArray before = Contents(path);
    TextInputSet broken = WorkedExample();
    broken.SetText(Field::Label_c2, "3,1");
    EXPECT_NE(Write(broken, path), std::nullopt);
    EXPECT_EQ(Contents(path), before);
}

}  // namespace
}  // namespace tarvel
