// A right turn merging into a lane through a fillet: drawn exactly, a hair short of the lane or a hair
// past it, in metres and in millimetres, at the origin and on the map grid. Each gives the same
// workbook: the merge's pair rows and matrix cells are there, whatever the drawing's rounding.
#include "tests/conflictor/export/HeadlessRun.h"
#include "tests/conflictor/export/WorkbookValues.h"

#include "automation/DrawingProperties.h"

#include <cmath>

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

}  // namespace
}  // namespace conflictor::test
