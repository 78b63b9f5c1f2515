// Build tool: writes images as C++ tables of their pixels, premultiplied
// ARGB32 as a raster pixmap holds them, so that the window shows its icon
// and its OK glyph without decoding a PNG at start-up: any image read
// through Qt (QImageReader) first loads every image format plugin
// installed, and their libraries, a tenth of the time to the first paint.
//   make_pixel_tables OUT.cpp GROUP=IMAGE[,IMAGE...]...
// IMAGE: a file, or one of Qt's own resources (":/qt-project.org/...");
// each GROUP becomes a span of tables (ui/pixel_tables.h). Run it with
// QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

// One image's table of pixels, eight to a line.
void WritePixels(QTextStream& text, const QString& name, const QImage& read) {
    const QImage image = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    text << "constexpr std::uint32_t " << name << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            text << ((x + y * image.width()) % 8 == 0 ? "\n    " : " ")
                 << QStringLiteral("0x%1,").arg(line[x], 8, 16, QLatin1Char('0'));
        }
    }
    text << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.cpp GROUP=IMAGE[,IMAGE...]...\n", argv[0]);
        return 2;
    }
    // Qt Widgets registers its styles' images with the first style made
    // (run with the offscreen platform).
    QApplication application(argc, argv);
    (void)QApplication::style();
    QString out;
    QTextStream text(&out);
    text << "// Written at build time by ui/make_pixel_tables.cpp.\n#include \"ui/pixel_tables.h\"\n\nnamespace tarvel "
            "{\n";
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const qsizetype equals = argument.indexOf(u'=');
        if (equals <= 0) {
            std::fprintf(stderr, "%s: not GROUP=IMAGE[,IMAGE...]: %s\n", argv[0], argv[i]);
            return 2;
        }
        const QString group = argument.left(equals);
        QString tables;
        text << "\nnamespace {\n";
        for (const QString& path : argument.mid(equals + 1).split(u',')) {
            const QImage image(path);
            if (image.isNull()) {
                std::fprintf(stderr, "%s: cannot read %s\n", argv[0], qPrintable(path));
                return 1;
            }
            const QString name = QStringLiteral("kPixels%1").arg(count++);
            WritePixels(text, name, image);
            tables += QStringLiteral("    {%1, %2, %3},\n").arg(image.width()).arg(image.height()).arg(name);
        }
        text << "constexpr PixelTable k" << group << "Tables[] = {\n" << tables << "};\n}  // namespace\n";
        text << "const std::span<const PixelTable> k" << group << "(k" << group << "Tables);\n";
    }
    text << "\n}  // namespace tarvel\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = out.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
