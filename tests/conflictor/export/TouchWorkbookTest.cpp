// A right turn merging into a lane through a fillet: drawn exactly, a hair short of the lane or a hair
// past it, in metres and in millimetres, at the origin and on the map grid. Each gives the same
// workbook: the merge's pair rows and matrix cells are there, whatever the drawing's rounding.
#include "tests/conflictor/export/HeadlessRun.h"
#include "tests/conflictor/export/WorkbookValues.h"

#include "automation/DrawingProperties.h"

#include <cmath>
#include <functional>

namespace conflictor::test {
namespace {

using TouchWorkbook = HeadlessRun;

// Two workbooks' values alike: texts equal, numbers within what a gap of under a centimetre can
// change (the fillet a hair short of the lane is that much longer). A lost pair row or matrix cell
// shows as an entry missing. Empty when alike, else the first difference.
QString difference(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) return QStringLiteral("%1 entries, %2 expected").arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QStringList x = a[i].split(QLatin1Char(' ')), y = b[i].split(QLatin1Char(' '));
        bool alike = x.size() == y.size();
        for (qsizetype k = 0; alike && k < x.size(); ++k) {
            bool n1 = false, n2 = false;
            const qsizetype eq = x[k].indexOf(QLatin1Char('='));
            const double v1 = x[k].mid(eq + 1).toDouble(&n1), v2 = y[k].mid(eq + 1).toDouble(&n2);
            alike = n1 && n2 ? x[k].left(eq) == y[k].left(eq) && std::fabs(v1 - v2) <= 0.02 : x[k] == y[k];
        }
        if (!alike) return a[i] + QStringLiteral(" / ") + b[i];
    }
    return {};
}

TEST_F(TouchWorkbook, AMergeAtATangentGivesOneWorkbookInEveryVariant) {
    QStringList first;
    for (const double unit : {1.0, 1000.0})
        for (const PlanePoint o : {PlanePoint{0, 0}, PlanePoint{7.5e8, 5.5e8}, PlanePoint{7.5e9, 5.8e9}})
            for (const double gap : {0.0, 1e-8, 1e-4, 0.005, 0.0099, -1e-8}) {
                SCOPED_TRACE(testing::Message()
                             << "unit " << unit << " at " << o.X << ", " << o.Y << " gap " << gap);
                TearDown();
                SetUp();
                automation::SetDrawingProperty(QStringLiteral("SKALA"), QString::number(unit));
                const double r = 10 * unit, x = o.X, y = o.Y;
                draw(QStringLiteral("K1"), {Line(x - 50 * unit, y, x + 50 * unit, y)});
                draw(QStringLiteral("K2"),
                     {Line(x - r, y + 40 * unit, x - r, y + r + gap), Arc(x, y + r + gap, r, Pi, 1.5 * Pi),
                      Line(x, y + gap, x + 40 * unit, y + gap)});
                drawn();
                storeStreamData({{QStringLiteral("K1"), 1, QStringLiteral("1")},
                                 {QStringLiteral("K2"), 2, QStringLiteral("2")}});
                ASSERT_EQ(cut(), CutOutcome::Done)
                    << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
                prompts.clear();
                const QString path = exportTo();
                ASSERT_FALSE(path.isEmpty()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
                const QStringList values = WorkbookValues(path);
                if (first.isEmpty()) {
                    // Both directions of the merge: K1 before K2 and K2 before K1.
                    EXPECT_EQ(values.filter(QStringLiteral(" 1=K1 2=K2 ")).size(), 1)
                        << values.join('\n').toStdString();
                    EXPECT_EQ(values.filter(QStringLiteral(" 1=K2 2=K1 ")).size(), 1)
                        << values.join('\n').toStdString();
                    first = values;
                    continue;
                }
                EXPECT_EQ(difference(values, first), QString());
            }
}

// Ends a gap short of another stream, the gap true distance in metres: a line square to a lane and one at
// 35 degrees to it, a line square to an arc, an arc coming down onto a lane's middle. Within the touch
// tolerance (0.01 m, the bound itself included) each end touches and gives one point by the end; one
// step past it (0.0105 m) none, and nothing is refused. The same in metres and in millimetres, at the
// origin and on the map grid, turned: the same points and the same workbook, cell for cell.
TEST_F(TouchWorkbook, AnEndWithinTheToleranceTouchesByOneRuleInEitherUnit) {
    const std::vector<double> gaps = {0.0005, 0.0051, 0.008, 0.0095, 0.01, 0.0105};
    const double slant = 35 * Pi / 180;
    // Each figure draws the other stream, ending `g` from the first, which is drawn by `first`.
    struct Figure {
        std::function<SegmentRecord(const Placed&)> first;
        std::function<std::vector<SegmentRecord>(const Placed&, double)> other;
    };
    const std::vector<Figure> figures = {
        {[](const Placed& p) { return p.line(-50, 0, 50, 0); },
         [](const Placed& p, double g) { return std::vector{p.line(0, 40, 0, g)}; }},
        {[](const Placed& p) { return p.line(-50, 0, 50, 0); },
         [&](const Placed& p, double g) {
             return std::vector{p.line(-40 * std::cos(slant), g + 40 * std::sin(slant), 0, g)};
         }},
        {[](const Placed& p) { return p.arc(0, 0, 20, 0.25 * Pi, 0.75 * Pi); },
         [](const Placed& p, double g) { return std::vector{p.line(0, 50, 0, 20 + g)}; }},
        {[](const Placed& p) { return p.line(-50, 0, 50, 0); },
         [](const Placed& p, double g) {
             return std::vector{p.arc(8, 10, 20, 0.5 * Pi, Pi + std::asin((10 - g) / 20))};
         }},
    };
    QStringList firstPoints, firstWorkbook;
    for (const double unit : {1.0, 1000.0}) {
        std::vector<PlanePoint> places = {{0, 0}, {1e5, 1e5}, {7.5e6, 5.8e6}};
        if (unit > 1) places.push_back({7.5e9, 5.8e9});
        for (const PlanePoint& o : places)
            for (const double degrees : {0, 37, 200, 311}) {
                SCOPED_TRACE(testing::Message()
                             << "unit " << unit << " at " << o.X << ", " << o.Y << " turned " << degrees);
                TearDown();
                SetUp();
                automation::SetDrawingProperty(QStringLiteral("SKALA"), QString::number(unit));
                QList<StreamData> data;
                std::vector<Placed> drawnAt;  // per pair: its figure's placement
                std::vector<PlanePoint> ends;  // per pair: where the other stream ends, in its figure's axes
                for (size_t f = 0; f < figures.size(); ++f)
                    for (size_t k = 0; k < gaps.size(); ++k) {
                        const Placed p{o, degrees * Pi / 180, unit};
                        const Placed here{p.at(300.0 * double(drawnAt.size()), 0), p.turn, unit};
                        const int n = 2 * int(drawnAt.size()) + 1;
                        draw(QStringLiteral("K%1").arg(n), {figures[f].first(here)});
                        draw(QStringLiteral("K%1").arg(n + 1), figures[f].other(here, gaps[k]));
                        data.append({{QStringLiteral("K%1").arg(n), 1, QStringLiteral("1")},
                                     {QStringLiteral("K%1").arg(n + 1), 2, QStringLiteral("2")}});
                        drawnAt.push_back(here);
                        ends.push_back(figures[f].other(Placed{}, gaps[k]).back().EndPoint);
                    }
                drawn();
                storeStreamData(data);
                ASSERT_EQ(cut(), CutOutcome::Done) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
                ASSERT_TRUE(saidDone()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
                // Each pair's points where the other stream ends, in its figure's axes, to a tenth of a millimetre.
                QStringList points;
                for (const ConflictMarker& m : ReadConflictMarkers()) {
                    const size_t v = size_t(m.Stream1.mid(1).toInt() - 1) / 2;
                    const PlanePoint l = drawnAt[v].local(m.Position);
                    EXPECT_LE(common::GetDistance(l, ends[v]), 0.01 + 1e-6) << v;
                    points << QStringLiteral("%1 %2 %3 (%4; %5)")
                                  .arg(m.Kind)
                                  .arg(m.Stream1, m.Stream2)
                                  .arg(std::round(l.X * 1e4) / 1e4 + 0.0, 0, 'f', 4)
                                  .arg(std::round(l.Y * 1e4) / 1e4 + 0.0, 0, 'f', 4);
                }
                points.sort();
                prompts.clear();
                const QString path = exportTo();
                ASSERT_FALSE(path.isEmpty()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
                const QStringList values = WorkbookValues(path);
                if (firstPoints.isEmpty()) {
                    // One point for each pair whose gap is within the tolerance, none past it.
                    for (size_t v = 0; v < drawnAt.size(); ++v) {
                        const QString pair = QStringLiteral(" K%1 K%2 ").arg(2 * v + 1).arg(2 * v + 2);
                        EXPECT_EQ(points.filter(pair).size(), gaps[v % gaps.size()] <= 0.01 ? 1 : 0)
                            << v << '\n' << points.join('\n').toStdString();
                    }
                    firstPoints = points;
                    firstWorkbook = values;
                    continue;
                }
                EXPECT_EQ(points, firstPoints);
                EXPECT_EQ(values, firstWorkbook);
            }
    }
}

}  // namespace
}  // namespace conflictor::test
