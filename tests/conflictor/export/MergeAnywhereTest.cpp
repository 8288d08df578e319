// A right turn merging into a lane and running on along it to the common exit, drawn as engineers
// draw it (line, tangent fillet, line along the lane; or lines only), with and without a zebra across
// the shared run: turned and moved as survey maps lie, in metres and in millimetres. The two streams
// meet once, where the turn comes in; the zebra meets each of them; every variant gives the same
// points (up to the placement) and the same workbook, cell for cell.
#include "tests/conflictor/export/ExportFixture.h"
#include "tests/conflictor/export/WorkbookValues.h"

#include "automation/DrawingProperties.h"

#include <cmath>

namespace conflictor::test {
namespace {

struct Shape {
    bool fillet;    // line, tangent arc, line; or a diagonal and a line
    bool crossing;  // a zebra (both edges) across the shared run
};

class MergeAnywhere : public ExportFixture, public testing::WithParamInterface<Shape> {
protected:
    void drawMerge(const Placed& p, const Shape& shape) {
        draw(QStringLiteral("K1"), {p.line(-60, 0, 60, 0)});
        if (shape.fillet)
            draw(QStringLiteral("K2"),
                 {p.line(-10, 50, -10, 10), p.arc(0, 10, 10, Pi, 1.5 * Pi), p.line(0, 0, 60, 0)});
        else
            draw(QStringLiteral("K2"), {p.line(-50, 50, 0, 0), p.line(0, 0, 60, 0)});
        QList<StreamData> data{{QStringLiteral("K1"), 1, QStringLiteral("1")},
                               {QStringLiteral("K2"), 2, QStringLiteral("2")}};
        if (shape.crossing) {
            draw(QStringLiteral("P1"), {p.line(30, -8, 30, 8)});
            draw(QStringLiteral("P1[2]"), {p.line(34, -8, 34, 8)});
            data.append({{QStringLiteral("P1"), 3, QStringLiteral("3")}, {QStringLiteral("P1[2]"), 3, QStringLiteral("3")}});
        }
        drawn();
        storeStreamData(data);
    }
    // The markers in the figure's own axes, in metres to the millimetre, sorted.
    QStringList pointsOf(const Placed& p) {
        QStringList out;
        for (const ConflictMarker& m : ReadConflictMarkers()) {
            const PlanePoint l = p.local(m.Position);
            out << QStringLiteral("%1 %2 %3 %4 (%5; %6)")
                       .arg(m.Kind)
                       .arg(m.Stream1, m.Stream2, m.AssociatedPedestrian)
                       .arg(std::round(l.X * 1000) / 1000 + 0.0, 0, 'f', 3)
                       .arg(std::round(l.Y * 1000) / 1000 + 0.0, 0, 'f', 3);
        }
        out.sort();
        return out;
    }
};

TEST_P(MergeAnywhere, EveryPlacementGivesThePointsAndTheWorkbookOfTheOrigin) {
    const Shape shape = GetParam();
    QStringList points, workbook;
    for (const double unit : {1.0, 1000.0}) {
        std::vector<PlanePoint> places = {{0, 0}, {1e5, 1e5}, {1e7, 1e7}, {7.5e6, 5.8e6}};
        if (unit > 1) places.push_back({7.5e9, 5.8e9});
        for (const PlanePoint& o : places)
            for (const double degrees : {0, 37, 90, 123, 200, 311}) {
                SCOPED_TRACE(testing::Message()
                             << "unit " << unit << " at " << o.X << ", " << o.Y << " turned " << degrees);
                TearDown();
                SetUp();
                automation::SetDrawingProperty(QStringLiteral("SKALA"), QString::number(unit));
                const Placed p{o, degrees * Pi / 180, unit};
                drawMerge(p, shape);
                ASSERT_EQ(cut(), CutOutcome::Done) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
                ASSERT_TRUE(saidDone()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
                const QStringList here = pointsOf(p);
                prompts.clear();
                const QString path = exportTo();
                ASSERT_FALSE(path.isEmpty()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
                const QStringList values = WorkbookValues(path);
                if (points.isEmpty()) {
                    // The merge's one point, where the turn comes in; each edge of the zebra meets each
                    // stream once, where it crosses the shared run.
                    EXPECT_EQ(here.filter(QStringLiteral("3 K1 K2  ")), QStringList{QStringLiteral("3 K1 K2  (0.000; 0.000)")});
                    EXPECT_EQ(here.size(), shape.crossing ? 5 : 1) << here.join('\n').toStdString();
                    points = here;
                    workbook = values;
                    continue;
                }
                EXPECT_EQ(here, points);
                EXPECT_EQ(values, workbook);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MergeAnywhere,
                         testing::Values(Shape{true, false}, Shape{true, true}, Shape{false, false},
                                         Shape{false, true}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.fillet ? "Fillet" : "LinesOnly") +
                                    (info.param.crossing ? "WithZebra" : "");
                         });

}  // namespace
}  // namespace conflictor::test
