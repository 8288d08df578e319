// Merges the cut must see: a fillet joining a lane at a tangent, drawn exactly or a hair short or long
// of it, anywhere on the map grid, in metres and in millimetres, and on a plane tilted so little that
// the stream reading takes it as flat.
#include "CutFixture.h"

#include "automation/DrawingProperties.h"
#include "platform/cad/engine/Database.h"
#include "platform/cad/engine/Entity.h"
#include "platform/cad/engine/Ocs.h"
#include "platform/cad/model/ObjectModel.h"

#include <cmath>

namespace conflictor::test {
namespace {

using CutTouch = CutFixture;

// How far the fillet's circle stays short of the lane (< 0: crosses it). One short by more than the
// point tolerance misses the lane (the geometry's own test): its last piece would be a lane of its own
// beside the other, too near to be one, and "SKALA" would be refused for it.
const std::vector<double> Gaps = {0, 1e-8, 1e-4, 0.005, 0.0099, -1e-8, -0.005};

TEST_F(CutTouch, AFilletJoiningALaneIsAConflictPointWhereverTheDrawingLies) {
    for (const double unit : {1.0, 1000.0})
        for (const PlanePoint o : {PlanePoint{0, 0}, PlanePoint{7.5e8, 5.5e8}, PlanePoint{7.5e9, 5.8e9}}) {
            SCOPED_TRACE(testing::Message() << "unit " << unit << " at " << o.X << ", " << o.Y);
            automation::CadApplication.documents().add();
            ASSERT_TRUE(automation::CheckDocumentOpen(false));
            EnsureStreamLayers();
            automation::SetDrawingProperty(QStringLiteral("SKALA"), QString::number(unit));
            // Each variant a lane and a right turn onto it: down, a fillet of 10 m, along the lane.
            const double r = 10 * unit;
            for (size_t v = 0; v < Gaps.size(); ++v) {
                const double x = o.X + double(v) * 200 * unit, y = o.Y, g = Gaps[v];
                draw(QStringLiteral("K%1").arg(2 * v + 1), {Line(x - 50 * unit, y, x + 50 * unit, y)});
                draw(QStringLiteral("K%1").arg(2 * v + 2),
                     {Line(x - r, y + 40 * unit, x - r, y + r + g), Arc(x, y + r + g, r, Pi, 1.5 * Pi),
                      Line(x, y + g, x + 40 * unit, y + g)});
            }
            drawn();
            ASSERT_EQ(cut(), CutOutcome::Done)
                << prompts.messageTexts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(saidDone());
            const QList<ConflictMarker> all = markers();
            for (size_t v = 0; v < Gaps.size(); ++v) {
                SCOPED_TRACE(testing::Message() << "gap " << Gaps[v]);
                const double x = o.X + double(v) * 200 * unit, g = Gaps[v];
                QList<ConflictMarker> pair;
                for (const ConflictMarker& m : all)
                    if (m.Stream1 == QStringLiteral("K%1").arg(2 * v + 1)) pair.append(m);
                ASSERT_EQ(pair.size(), 1);
                EXPECT_EQ(pair[0].Stream2, QStringLiteral("K%1").arg(2 * v + 2));
                EXPECT_EQ(pair[0].Kind, 3);
                // On the lane and on the fillet: where the fillet ends when it touches, where it
                // crosses the lane when it is long (the two crossings of a fillet long by less than
                // its angle window are one touching point).
                const PlanePoint p = pair[0].Position;
                EXPECT_TRUE(common::IsPointOnSegment(p, {x - 50 * unit, o.Y}, {x + 50 * unit, o.Y}));
                EXPECT_TRUE(common::IsPointOnArc(p, {x, o.Y + r + g}, r, Pi, 1.5 * Pi));
                EXPECT_LE(std::fabs(p.X - x), g >= 0 ? 0.01 : std::sqrt(-2 * r * g) + 0.01);
            }
        }
}

// The fillet's arc on a plane tilted by (1e-4, 0, 1), as a file writes it (its centre in its own
// system): the stream reading takes it as flat, and the cut finds the merge as for the flat arc.
class CutTouchTilted : public CutFixture {
protected:
    void tiltArcOf(const QString& stream, const cad::db::Point3& normal) {
        const cad::Blocks blocks = doc().blocks();
        for (int i = 0; i < blocks.count(); ++i) {
            if (!blocks.itemAt(i).name().endsWith(QLatin1Char('^') + stream)) continue;
            for (const cad::Entity& e : blocks.itemAt(i).entities()) {
                if (e.objectName() != QLatin1String("AcDbArc")) continue;
                cad::db::Entity* arc = cad_->model().activeDocument()->db->entity(e.handle());
                auto& d = arc->as<cad::db::ArcData>();
                arc->normal = normal;
                d.center = cad::db::Ocs(normal).fromWorld(d.center);
                return;
            }
        }
        ADD_FAILURE() << "no arc in " << stream.toStdString();
    }
};

TEST_F(CutTouchTilted, AFilletOnAPlaneReadAsFlatMeetsTheLane) {
    for (const double unit : {1.0, 1000.0}) {
        SCOPED_TRACE(unit);
        automation::CadApplication.documents().add();
        ASSERT_TRUE(automation::CheckDocumentOpen(false));
        EnsureStreamLayers();
        automation::SetDrawingProperty(QStringLiteral("SKALA"), QString::number(unit));
        const double r = 10 * unit;
        draw(QStringLiteral("K1"), {Line(-50 * unit, 0, 50 * unit, 0)});
        draw(QStringLiteral("K2"),
             {Line(-r, 40 * unit, -r, r), Arc(0, r, r, Pi, 1.5 * Pi), Line(0, 0, 40 * unit, 0)});
        tiltArcOf(QStringLiteral("K2"), {1e-4, 0, 1});
        drawn();
        ASSERT_EQ(cut(), CutOutcome::Done) << prompts.messageTexts().join(QStringLiteral(" | ")).toStdString();
        const QList<ConflictMarker> m = markers();
        ASSERT_EQ(m.size(), 1);
        EXPECT_LT(common::GetDistance(m[0].Position, {0, 0}), 0.01);
    }
}

}  // namespace
}  // namespace conflictor::test
