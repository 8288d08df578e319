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
    bool fillet;            // line, tangent arc, line; or a diagonal and a line
    bool crossing;          // a zebra (both edges) across the shared run
    bool junction = false;  // four arms instead: straight streams and right turns merging into them
};

class MergeAnywhere : public ExportFixture, public testing::WithParamInterface<Shape> {
protected:
    // Four arms, lanes 3.5 m either side of the axes: a straight stream along each (K1 east, K2 north,
    // K3 west, K4 south, crossing each other), and a right turn from each (K5..K8) that leaves the
    // straight's lane (a common start), turns through a fillet of 10 m and merges into the straight
    // stream of the arm to its right, running on with it to the exit.
    void drawJunction(const Placed& p) {
        QList<StreamData> data;
        for (int k = 0; k < 4; ++k) {
            const Placed arm{p.base, p.turn + k * Pi / 2, p.unit};
            draw(QStringLiteral("K%1").arg(k + 1), {arm.line(-60, -3.5, 60, -3.5)});
            draw(QStringLiteral("K%1").arg(k + 5),
                 {arm.line(-60, -3.5, -13.5, -3.5), arm.arc(-13.5, -13.5, 10, 0, Pi / 2), arm.line(-3.5, -13.5, -3.5, -60)});
            data.append({{QStringLiteral("K%1").arg(k + 1), k + 1, QStringLiteral("1")},
                         {QStringLiteral("K%1").arg(k + 5), k + 5, QStringLiteral("2")}});
        }
        drawn();
        storeStreamData(data);
    }
    void drawMerge(const Placed& p, const Shape& shape) {
        if (shape.junction) return drawJunction(p);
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
                    // stream once, where it crosses the shared run. In the junction four crossings of
                    // the straight streams and four merges.
                    if (!shape.junction)
                        EXPECT_EQ(here.filter(QStringLiteral("3 K1 K2  ")), QStringList{QStringLiteral("3 K1 K2  (0.000; 0.000)")});
                    else
                        EXPECT_EQ(here.filter(QStringLiteral("3 K1 K6  ")), QStringList{QStringLiteral("3 K1 K6  (13.500; -3.500)")});
                    EXPECT_EQ(here.size(), shape.junction ? 8 : shape.crossing ? 5 : 1) << here.join('\n').toStdString();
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
                                         Shape{false, true}, Shape{true, false, true}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             if (info.param.junction) return std::string("FourArms");
                             return std::string(info.param.fillet ? "Fillet" : "LinesOnly") +
                                    (info.param.crossing ? "WithZebra" : "");
                         });

}  // namespace
}  // namespace conflictor::test
