// Opening workbooks whose calculation could grow faster than the workbook: defined names that each
// use the next one twice (d_i = d_(i+1)+d_(i+1), A1 =d_0), from 10 to 30 levels, and 50 cells
// =SUM(INDIRECT("A1:An")) over n formulas, n from 1,000 to 16,000. Prints the time of each open
// (reading and calculating, the best of three under a second) and the growth from the smallest to
// the largest. A size is left out once the one before it took over 10 s.
#include "platform/sheet/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Milliseconds to open `file`, with the value of A1 and C1 to show the work was done.
double timeOpen(const QString& file, QString& shown) {
    sheet::Application app;
    QElapsedTimer t;
    t.start();
    sheet::Workbook& book = app.workbooks().open(file);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sheet::Worksheet& ws = book.worksheets(1);
    shown = ws.range("A1").value().toString() + QLatin1Char(' ') + ws.range("C1").value().toString();
    return ms;
}

// Saves the workbook `fill` makes for each size and opens it; the growth from the first to the last.
void measure(const char* title, const char* unit, const std::vector<int>& sizes,
             const std::function<void(sheet::Workbook&, int)>& fill, const QTemporaryDir& dir) {
    std::printf("%s\n", title);
    double first = 0, last = 0;
    int lastSize = 0;
    for (int size : sizes) {
        if (last > 10000) {
            std::printf("  %6d %s: left out\n", size, unit);
            continue;
        }
        const QString file = dir.filePath(QStringLiteral("%1-%2.xlsx").arg(QLatin1String(unit)).arg(size));
        {
            sheet::Application app;
            sheet::Workbook& book = app.workbooks().add();
            fill(book, size);
            book.saveAs(file);
        }
        // The best of three opens, where one takes under a second.
        QString shown;
        last = timeOpen(file, shown);
        for (int again = 0; again < 2 && last < 1000; ++again) last = std::min(last, timeOpen(file, shown));
        lastSize = size;
        if (first == 0) first = last;
        std::printf("  %6d %s: %10.1f ms  (%s)\n", size, unit, last, qPrintable(shown));
    }
    std::printf("  growth %d -> %d %s: x%.1f\n", sizes.front(), lastSize, unit, last / first);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    QTemporaryDir dir;
    measure(
        "names using the next name twice, A1 =d_0", "levels", {10, 15, 20, 25, 30},
        [](sheet::Workbook& book, int levels) {
            // The formula first: with no names yet it computes at once to #NAME?.
            book.worksheets(1).range("A1").setFormula(QStringLiteral("=d_0"));
            for (int i = 0; i < levels; ++i)
                book.names().push_back(
                    {QStringLiteral("d_%1").arg(i), -1, QStringLiteral("d_%1+d_%1").arg(i + 1), {}});
            book.names().push_back({QStringLiteral("d_%1").arg(levels), -1, QStringLiteral("1"), {}});
        },
        dir);
    measure(
        "50 cells =SUM(INDIRECT(\"A1:An\")) over n formulas", "cells", {1000, 2000, 4000, 8000, 16000},
        [](sheet::Workbook& book, int cells) {
            sheet::Worksheet& ws = book.worksheets(1);
            for (int row = 1; row <= cells; ++row)
                ws.cells(row, 1).setFormula(QStringLiteral("=%1*2").arg(row));
            for (int row = 1; row <= 50; ++row)
                ws.cells(row, 3).setFormula(QStringLiteral("=SUM(INDIRECT(\"A1:A%1\"))").arg(cells));
        },
        dir);
    return 0;
}
