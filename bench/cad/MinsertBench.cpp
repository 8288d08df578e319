// Times a MINSERT of a block of 1,000 lines in 1,000 x 1,000 cells at survey coordinates, spaced 0,
// 1e-9 and 1 (the last the control, whose cells stand apart): opening the file, its extents, the
// first painting at the extents (the view's renderer into a 1400 x 900 image) and saving it.
#include "cadhost/DrawingRenderer.h"
#include "platform/cad/dxf/DxfReader.h"
#include "platform/cad/dxf/DxfWriter.h"
#include "platform/cad/engine/Database.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace cad::db;

namespace {

double millis(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

void writeGrid(const QString& path, double spacing) {
    Database db;
    BlockDefinition* block = db.addBlock(QStringLiteral("KRATKA"));
    for (int i = 0; i < 1000; ++i) db.addLine(block, {i * 0.01, 0, 0}, {i * 0.01, 1, 0});
    Entity* grid = db.insertBlock(db.modelSpace(), {7.5e6, 5.8e6, 0}, QStringLiteral("KRATKA"), 1, 1, 1, 0);
    auto& d = grid->as<InsertData>();
    d.grid = true;
    d.rows = d.columns = 1000;
    d.rowSpacing = d.columnSpacing = spacing;
    cad::dxf::writeFile(db, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    for (const double spacing : {0.0, 1e-9, 1.0}) {
        const QString path = dir.filePath(QStringLiteral("siatka.dxf"));
        writeGrid(path, spacing);
        QElapsedTimer t;
        t.start();
        auto db = cad::dxf::readFile(path);
        const double open = millis(t);
        const Entity* grid = db->modelSpace()->item(0);
        t.restart();
        const Box box = db->boundingBox(grid);
        const double extents = millis(t);
        QImage image(1400, 900, QImage::Format_RGB32);
        image.fill(Qt::black);
        const double k = 0.95 * std::min(1400 / (box.max.x - box.min.x), 900 / (box.max.y - box.min.y));
        const Transform2D view = Transform2D::translation(700, 450)
                                     .after(Transform2D::scale(k, -k))
                                     .after(Transform2D::translation(-(box.min.x + box.max.x) / 2,
                                                                     -(box.min.y + box.max.y) / 2));
        t.restart();
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, true);
            cadhost::PainterSink sink(p);
            cadhost::DrawingRenderer renderer(*db, view, sink);
            renderer.draw(grid);
        }
        const double paint = millis(t);
        t.restart();
        cad::dxf::writeFile(*db, path);
        std::printf("spacing %g: open %.1f ms, extents %.3f ms, first paint %.1f ms, save %.1f ms\n", spacing,
                    open, extents, paint, millis(t));
    }
    return 0;
}
