// Times opening a MINSERT of a block of 1,000 lines at survey coordinates as cadhost opens it:
// reading the file, indexing it, the first painting of the view at the extents (1400 x 900), and
// saving it. Grids of 1,000 x 1,000 cells spaced 0, 1e-9 and 1 (the last the control, whose cells
// stand apart), and of 32,767 x 32,767 cells spaced 1e-7 and 1 (cells a hundred-thousandth of a
// pixel apart, spreading over half a pixel, beside the control).
#include "cadhost/DrawingScene.h"
#include "cadhost/DrawingView.h"
#include "platform/cad/dxf/DxfReader.h"
#include "platform/cad/dxf/DxfWriter.h"
#include "platform/cad/engine/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace cad::db;

namespace {

double millis(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

void writeGrid(const QString& path, int count, double spacing) {
    Database db;
    BlockDefinition* block = db.addBlock(QStringLiteral("KRATKA"));
    for (int i = 0; i < 1000; ++i) db.addLine(block, {i * 0.01, 0, 0}, {i * 0.01, 1, 0});
    Entity* grid = db.insertBlock(db.modelSpace(), {7.5e6, 5.8e6, 0}, QStringLiteral("KRATKA"), 1, 1, 1, 0);
    auto& d = grid->as<InsertData>();
    d.grid = true;
    d.rows = d.columns = count;
    d.rowSpacing = d.columnSpacing = spacing;
    cad::dxf::writeFile(db, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const struct {
        int count;
        double spacing;
    } grids[] = {{1000, 0.0}, {1000, 1e-9}, {1000, 1.0}, {32767, 1e-7}, {32767, 1.0}};
    for (const auto& g : grids) {
        const QString path = dir.filePath(QStringLiteral("siatka.dxf"));
        writeGrid(path, g.count, g.spacing);
        QElapsedTimer t;
        t.start();
        auto db = cad::dxf::readFile(path);
        const double read = millis(t);
        t.restart();
        cadhost::DrawingScene scene(db.get());
        scene.size();
        const double index = millis(t);
        cadhost::DrawingView view;
        view.resize(1400, 900);
        view.setScene(&scene);
        t.restart();
        view.renderImage();
        const double paint = millis(t);
        t.restart();
        cad::dxf::writeFile(*db, path);
        std::printf("%d x %d spaced %g: read %.1f ms, index %.2f ms, first paint %.1f ms, save %.1f ms\n",
                    g.count, g.count, g.spacing, read, index, paint, millis(t));
    }
    return 0;
}
