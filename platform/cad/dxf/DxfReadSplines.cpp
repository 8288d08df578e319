// Splines that cannot be drawn, and numbers of records kept raw that are no numbers. A hatch whose
// spline edge, or a SPLINE or HELIX whose curve, cannot be drawn is kept as read and named by its
// handle with the cause: the rest of the drawing opens, and the save writes it back unchanged. A
// number that is none refuses the file with its line, as it does in a modelled record.
#include "platform/cad/dxf/DxfReading.h"
#include "platform/cad/engine/Splines.h"

namespace cad::dxf::reading {

using namespace cad::db;

namespace {

// Codes whose values are real numbers, wherever they occur in an entity.
bool isRealCode(int code) {
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 460 && code <= 469);
}

}  // namespace

void Reader::noteUndrawable(const Entity* e, const char* what, const QString& type, const QString& cause) {
    db_->noteUndrawable(e, QStringLiteral("Nie narysowano %1 (%2) o uchwycie %3: %4.")
                               .arg(QString::fromUtf8(what), type, QString::number(e->handle(), 16).toUpper(), cause));
}

void Reader::undrawableEdge(const QString& cause) {
    throw Undrawable{QStringLiteral("krawędź splajnu: %1").arg(cause)};
}

void Reader::checkSpline(const Entity* e, const QString& type) {
    SplineCurve s;
    if (!splineOfRaw(e->as<RawData>(), s)) return;
    if (const QString defect = splineDefect(s); !defect.isEmpty())
        noteUndrawable(e, type.compare(QLatin1String("HELIX"), Qt::CaseInsensitive) == 0 ? "helisy" : "splajnu",
                       type, defect);
}

void Reader::checkNumbers(const Split& s, const std::vector<SubRecord>& subs) {
    for (const RawTag* t : s.body)
        if (isRealCode(t->code)) num(*t);
    for (const SubRecord& sr : subs)
        for (const RawTag& t : sr.tags)
            if (isRealCode(t.code)) num(t);
}

}  // namespace cad::dxf::reading
