// Merges the cut must see: a fillet joining a lane at a tangent, drawn exactly or a hair short or long
// of it, anywhere on the map grid, in metres and in millimetres, and on a plane tilted so little that
// the stream reading takes it as flat; a merge drawn with lines only. A meeting the crossing routines
// cannot see (a merge or an arc ending a hair short of the lane) is named by the cut, which then
// reports itself incomplete, and the export refuses the drawing.
#include "CutFixture.h"

#include "automation/DrawingProperties.h"
#include "common/NumberText.h"
#include "conflictor/conflicts/StaleCut.h"
#include "conflictor/conflicts/UnmetTouches.h"
#include "conflictor/streams/StreamShape.h"
#include "platform/cad/engine/Database.h"
#include "platform/cad/engine/Entity.h"
#include "platform/cad/engine/Ocs.h"
#include "platform/cad/model/ObjectModel.h"

#include <cmath>
#include <tuple>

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
        ASSERT_EQ(cut(), CutOutcome::Done)
            << prompts.messageTexts().join(QStringLiteral(" | ")).toStdString();
        const QList<ConflictMarker> m = markers();
        ASSERT_EQ(m.size(), 1);
        EXPECT_LT(common::GetDistance(m[0].Position, {0, 0}), 0.01);
    }
}

// A fillet of 10 m tilted by 0.001 towards (0.64, 0.768) is drawn as a circle within the point and
// angle tolerances: the lines on either side end at its drawn ends (where its own system puts them in
// the world), and it joins them there, each end on its circle; the cut finds the merge there and a
// crossing stream halfway, and the pieces of the split fillet meet where drawn, in metres and in
// millimetres, at the origin and on the map grid. Tilted by (0.01, 0.012, 0.99988), its plan view
// turns directions against each other by a hundred times the angle tolerance: the stream is refused
// for its plane, whatever the units.
TEST_F(CutTouchTilted, AFilletOnABarelyTiltedPlaneJoinsTheLinesAtItsDrawnEnds) {
    const cad::db::Point3 gentle{0.00064, 0.000768, std::sqrt(1 - 1e-6)}, slight{0.01, 0.012, 0.99988};
    struct Case {
        double unit;
        cad::db::Point3 normal;
    };
    for (const Case& c : {Case{1, gentle}, Case{1000, gentle}, Case{1, slight}, Case{1000, slight}})
        for (const PlanePoint o : {PlanePoint{0, 0}, PlanePoint{7.5e8, 5.5e8}}) {
            SCOPED_TRACE(testing::Message()
                         << "unit " << c.unit << " at " << o.X << ", " << o.Y << " normal z " << c.normal.z);
            automation::CadApplication.documents().add();
            ASSERT_TRUE(automation::CheckDocumentOpen(false));
            EnsureStreamLayers();
            automation::SetDrawingProperty(QStringLiteral("SKALA"), QString::number(c.unit));
            // The arc keeps its world centre; its ends are where its system puts them.
            const double r = 10 * c.unit;
            const cad::db::Ocs ocs(c.normal);
            const cad::db::Point3 centre = ocs.fromWorld({o.X, o.Y + r, 0});
            auto end = [&](double a) {
                const cad::db::Point3 w =
                    ocs.toWorld({centre.x + r * std::cos(a), centre.y + r * std::sin(a), centre.z});
                return PlanePoint{w.x, w.y};
            };
            const PlanePoint s = end(Pi), e = end(1.5 * Pi);
            const double u = c.unit;
            draw(QStringLiteral("K1"), {Line(e.X - 50 * u, e.Y, e.X + 50 * u, e.Y)});
            draw(QStringLiteral("K2"), {Line(s.X, s.Y + 40 * u, s.X, s.Y), Arc(o.X, o.Y + r, r, Pi, 1.5 * Pi),
                                        Line(e.X, e.Y, e.X + 40 * u, e.Y)});
            draw(QStringLiteral("K3"), {Line(o.X, o.Y + r, o.X - 8 * u, o.Y + r - 8 * u)});
            tiltArcOf(QStringLiteral("K2"), c.normal);
            if (c.normal.z == slight.z) {
                drawn();
                EXPECT_EQ(cut(), CutOutcome::CheckFailed);
                EXPECT_TRUE(prompts.messageTexts()
                                .join(QLatin1Char(' '))
                                .contains(QStringLiteral("leży w płaszczyźnie nachylonej do płaszczyzny XY")))
                    << prompts.messageTexts().join(QStringLiteral(" | ")).toStdString();
                continue;
            }
            ASSERT_TRUE(OdczytajStrumienie(false, -1));
            SegmentRecord arc;
            for (int k = 1; k <= 3; ++k)
                if (!stream(QStringLiteral("K2")).Segments[size_t(k)].IsLine)
                    arc = stream(QStringLiteral("K2")).Segments[size_t(k)];
            for (const auto& [got, want, angle] :
                 {std::tuple{arc.StartPoint, s, arc.StartAngle}, std::tuple{arc.EndPoint, e, arc.EndAngle}}) {
                EXPECT_LT(common::GetDistance(got, want), 1e-6);
                EXPECT_LT(common::GetDistance(got, common::GetPolarPoint(arc.Center, angle, arc.Radius)),
                          1e-6);
            }
            drawn();
            ASSERT_EQ(cut(), CutOutcome::Done)
                << prompts.messageTexts().join(QStringLiteral(" | ")).toStdString();
            const QList<ConflictMarker> m = markers();
            ASSERT_EQ(m.size(), 2);
            const ConflictMarker& merge = m[0].Stream1 == QStringLiteral("K1") ? m[0] : m[1];
            EXPECT_EQ(merge.Stream2, QStringLiteral("K2"));
            EXPECT_EQ(merge.Kind, 3);
            EXPECT_LT(common::GetDistance(merge.Position, e), 0.01);
            // Read again, the streams are whole, and the fillet's two pieces meet where drawn.
            ASSERT_TRUE(OdczytajStrumienie(false, -1));
            for (const StreamRecord& rec : StreamTable)
                EXPECT_EQ(CheckStreamShape(rec, true).Fault, QString()) << rec.Name.toStdString();
            const StreamRecord& k2 = stream(QStringLiteral("K2"));
            std::vector<SegmentRecord> arcs;
            for (int k = 1; k <= k2.SegmentCount; ++k)
                if (!k2.Segments[size_t(k)].IsLine) arcs.push_back(k2.Segments[size_t(k)]);
            ASSERT_EQ(arcs.size(), 2u);
            EXPECT_LT(std::min(common::GetDistance(arcs[0].EndPoint, arcs[1].StartPoint),
                               common::GetDistance(arcs[1].EndPoint, arcs[0].StartPoint)),
                      1e-6);
        }
}

class CutMerge : public CutFixture {
protected:
    // A lane and a stream merging into it with lines only: a diagonal ending `gap` above the lane at
    // 100, then a last piece running along the lane `gap` above it.
    void drawLinesOnlyMerge(int first, const Placed& p, double gap) {
        draw(QStringLiteral("K%1").arg(first), {p.line(0, 0, 200, 0)});
        draw(QStringLiteral("K%1").arg(first + 1), {p.line(50, 50, 100, gap), p.line(100, gap, 200, gap)});
    }
};

// Drawn exactly or a hair (1e-8) above the lane, at the origin and on the map grid, turned or not: the
// point is where the diagonal comes in, and the last piece along the lane meets nothing more. Beside
// them two streams crossing at a shallow angle (1 in 10), split by a third 0.05 past their point,
// where they are still within 0.005 of each other: one meeting, one point.
TEST_F(CutMerge, ALinesOnlyMergeMeetsTheLaneWhereItComesIn) {
    for (const PlanePoint o : {PlanePoint{0, 0}, PlanePoint{7.5e9, 5.8e9}}) {
        SCOPED_TRACE(testing::Message() << "at " << o.X << ", " << o.Y);
        automation::CadApplication.documents().add();
        ASSERT_TRUE(automation::CheckDocumentOpen(false));
        EnsureStreamLayers();
        std::vector<Placed> variants = {{o}, {{o.X + 1000, o.Y}, Pi}, {{o.X + 2000, o.Y}}};
        const std::vector<double> gaps = {0, 0, 1e-8};
        for (size_t v = 0; v < variants.size(); ++v) drawLinesOnlyMerge(int(2 * v + 1), variants[v], gaps[v]);
        const Placed shallow{{o.X + 3000, o.Y}, Pi};
        draw(QStringLiteral("K7"), {shallow.line(0, 0, 200, 0)});
        draw(QStringLiteral("K8"), {shallow.line(50, -5, 150, 5)});
        draw(QStringLiteral("K9"), {shallow.line(100.05, -50, 100.05, 50)});
        drawn();
        ASSERT_EQ(cut(), CutOutcome::Done)
            << prompts.messageTexts().join(QStringLiteral(" | ")).toStdString();
        const QList<ConflictMarker> m = markers();
        ASSERT_EQ(m.size(), 3 + 3);
        variants.push_back(shallow);
        for (size_t v = 0; v < variants.size(); ++v) {
            const auto it = std::find_if(m.begin(), m.end(), [&](const ConflictMarker& c) {
                return c.Stream1 == QStringLiteral("K%1").arg(2 * v + 1) &&
                       c.Stream2 == QStringLiteral("K%1").arg(2 * v + 2);
            });
            ASSERT_NE(it, m.end()) << v;
            EXPECT_LT(common::GetDistance(it->Position, variants[v].at(100, 0)), 1e-4) << v;
        }
    }
}

// Far out on the map grid and turned: a lines-only merge whose diagonal stops 0.005 above the lane
// (their line crossing lies past its end by more than the tolerance), an arc that stops 0.005 above the
// lane it runs into; each end touches, and the pair gets its point there. A stream drawn only along
// another's lane (on one line with it, never coming onto it) has no place to meet: it is named with
// what to change there, the cut is incomplete and the export refuses without offering a new cut.
TEST_F(CutMerge, AnEndShortOfTheLaneTouchesAndAStreamOnlyAlongAnotherIsNamedWithTheMend) {
    const Placed p{{7.5e9, 5.8e9}, Pi};
    drawLinesOnlyMerge(1, p, 0.005);
    const Placed exact{{p.base.X, p.base.Y + 500}, Pi};
    drawLinesOnlyMerge(3, exact, 0);
    const Placed q{{p.base.X, p.base.Y + 1000}, Pi};
    draw(QStringLiteral("K5"), {q.line(0, 0, 200, 0)});
    // The circle crosses the lane at 210 degrees; the arc stops 0.005 above it, short of that.
    const double end = Pi + std::asin((10 - 0.005) / 20);
    draw(QStringLiteral("K6"), {q.arc(80, 10, 20, Pi / 2, end)});
    const Placed r{{p.base.X, p.base.Y + 1500}, Pi};
    draw(QStringLiteral("K7"), {r.line(0, 0, 200, 0)});
    draw(QStringLiteral("K8"), {r.line(50, 0, 120, 0)});
    drawn();
    EXPECT_EQ(cut(), CutOutcome::Incomplete);
    EXPECT_FALSE(saidDone());
    const QString said = prompts.messageTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains(QStringLiteral("Cięcie nie zostało ukończone"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("K7 i K8 (stykają się w pobliżu punktu ") + common::PointText(r.at(50, 0)) +
                              QStringLiteral(", a punktu kolizji tam nie ma)")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(UnmetTouchesAdvice())) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Sprawdź strumienie w tych miejscach"))) << said.toStdString();
    for (const char* pair : {"K1 i K2", "K3 i K4", "K5 i K6"}) EXPECT_FALSE(said.contains(QLatin1String(pair))) << pair;
    QList<ConflictMarker> m = markers();
    ASSERT_EQ(m.size(), 3);
    // Each where the end comes down, within the tolerance of its foot on the lane.
    for (const auto& [first, foot] : {std::pair{QStringLiteral("K1"), p.at(100, 0)}, std::pair{QStringLiteral("K3"), exact.at(100, 0)},
                                      std::pair{QStringLiteral("K5"), q.at(80 + 20 * std::cos(end), 0)}}) {
        const auto it = std::find_if(m.begin(), m.end(), [&](const ConflictMarker& c) { return c.Stream1 == first; });
        ASSERT_NE(it, m.end()) << first.toStdString();
        EXPECT_LE(common::GetDistance(it->Position, foot), 0.0101) << first.toStdString();
    }
    // The export stops on the stream drawn along the lane, and offers no new cut: it would not help.
    prompts.clear();
    EXPECT_EQ(ConfirmCutCurrent(QString(), QStringLiteral("Przerwano."), m, true), CutCheck::Stale);
    const QString refused = prompts.messageTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(refused.startsWith(QStringLiteral(
        "Przerwano.\nStrumienie stykają się w miejscach, w których nie ma punktów kolizji: K7 i K8 (")))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains(UnmetTouchesAdvice())) << refused.toStdString();
    EXPECT_FALSE(refused.contains(QStringLiteral("Czy wykonać cięcie teraz?"))) << refused.toStdString();
}

}  // namespace
}  // namespace conflictor::test
