// Whether a save changes a drawing: the drawing read from a file is saved and read back, and both
// readings are compared as the writer sees them, with UTF-8 text, where every character and every
// byte kept as read has bytes of its own. So a save that changes a letter, a byte, a number or a
// record, or writes what cannot be read back, shows. Used by the round-trip fuzzer and by the test
// over the inputs it found.
#pragma once

#include "platform/cad/dxf/DxfReader.h"
#include "platform/cad/dxf/DxfWriter.h"
#include "platform/cad/dxf/DxfWriting.h"

#include <QList>
#include <algorithm>

namespace cadtest {

// The drawing as the writer sees it; the drawing properties' date of update (42 in the record of
// the cookie) is the save's own time.
inline QList<QByteArray> asWritten(const cad::db::Database& db) {
    auto [head, body] = cad::dxf::writing::Writer(db, QStringLiteral("UTF-8")).run();
    QList<QByteArray> lines = (head + body).split('\n');
    bool properties = false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  0") properties = false;
        if (lines[i] == "  1" && lines[i + 1] == "DWGPROPS COOKIE") properties = true;
        if (properties && lines[i] == " 42") lines[i + 1] = "(the time of the save)";
    }
    return lines;
}

// Empty when the input is refused or its save reads back as the drawing read; else what differs: the
// first line of the writer's text that does, after a few before it for the record it is in.
inline QString savedReadingDiffers(const QByteArray& input) {
    std::unique_ptr<cad::db::Database> first, second;
    try {
        first = cad::dxf::readBuffer(input, "input");
    } catch (const cad::Error&) {
        return {};  // refused by name
    }
    const QByteArray saved = cad::dxf::writeBuffer(*first);
    try {
        second = cad::dxf::readBuffer(saved, "saved");
    } catch (const cad::Error& e) {
        return QStringLiteral("the saved drawing is refused: ") + e.message();
    }
    // A drawing no file gave a date of its making is made at its first save.
    if (!first->summaryInfo().created) first->summaryInfo().created = second->summaryInfo().created;
    const QList<QByteArray> a = asWritten(*first), b = asWritten(*second);
    if (a == b) return {};
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    QString out = QStringLiteral("the saved drawing reads back otherwise at line %1:\n").arg(i + 1);
    const auto shown = [](const QList<QByteArray>& lines, qsizetype k) {
        return k < lines.size() ? QString::fromLatin1(lines[k].toPercentEncoding(" ")) : QString();
    };
    for (qsizetype k = std::max<qsizetype>(0, i - 8); k <= i; ++k)
        out += QStringLiteral("  ") + shown(a, k).leftJustified(40) + QStringLiteral(" | ") + shown(b, k) + '\n';
    return out;
}

}  // namespace cadtest
