// The printout of the intergreen workbook: a pair table longer than a page has its headers on every
// page as LibreOffice prints it, and a template that names its print titles relatively is written with
// absolute rows.
#include "tests/conflictor/export/ExportFixture.h"

#include "platform/sheet/Package.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace conflictor::test {
namespace {

using Printout = ExportFixture;

// The first worksheet's print titles as the workbook's defined name holds them.
QString printTitles(sheet::Workbook& book) {
    for (const sheet::DefinedName& n : book.names())
        if (n.name == QLatin1String("_xlnm.Print_Titles") && n.localSheet == 0) return n.refersTo;
    return QString();
}

// Six southbound streams crossed by six eastbound ones: 36 vehicle points, 72 pair rows.
TEST_F(Printout, ALongPairTableHasItsHeadersOnEveryPrintedPage) {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "scripts/install-deps installs libreoffice-calc and poppler-utils";
    QList<StreamData> data;
    for (int i = 1; i <= 6; ++i) {
        const QString down = QStringLiteral("K%1").arg(i), across = QStringLiteral("K%1").arg(6 + i);
        draw(down, {Line(20.0 * i, 200, 20.0 * i, -60)});
        draw(across, {Line(-60, 20.0 * i, 200, 20.0 * i)});
        data << StreamData{down, i, QStringLiteral("1")} << StreamData{across, 6 + i, QStringLiteral("2")};
    }
    drawn();
    storeStreamData(data);
    ASSERT_EQ(cut(), CutOutcome::Done);
    const QString path = exportTo();
    ASSERT_FALSE(path.isEmpty()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(printTitles(readBack(path)), QStringLiteral("'CZASY MIĘDZYZIELONE'!$6:$11"));

    QProcess check;
    check.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(SUITE_SOURCE_DIR "/tests/conflictor/export/check_printout.py"), path,
                 QStringLiteral("2")});
    ASSERT_TRUE(check.waitForFinished(300000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

// An older template in the resources folder names its titles 10:11: the workbook names them $10:$11.
TEST_F(Printout, RelativePrintTitlesOfATemplateAreWrittenAbsolute) {
    const QString folder = dir.filePath(QStringLiteral("Zasoby"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QStringLiteral("Czasy Miedzyziel szablon.xlt");
    sheet::Package pkg = sheet::Package::read(TemplateFolder() + QLatin1Char('/') + name);
    QByteArray workbook = pkg.part(QStringLiteral("xl/workbook.xml"));
    ASSERT_TRUE(workbook.contains("!$6:$11<"));
    workbook.replace("!$6:$11<", "!10:11,'CZASY MIĘDZYZIELONE'!A:$B<");
    pkg.setPart(QStringLiteral("xl/workbook.xml"), workbook);
    pkg.write(folder + QLatin1Char('/') + name);

    drawCrossing();
    ASSERT_EQ(cut(), CutOutcome::Done);
    prompts.answerFile(dir.filePath(QStringLiteral("out.xlsx")));
    IntergreenExportOptions options;
    options.ResourceFolder = folder;
    const QString path = mnuNarzedzia_EksportExcel_Click(options);
    ASSERT_FALSE(path.isEmpty()) << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(printTitles(readBack(path)),
              QStringLiteral("'CZASY MIĘDZYZIELONE'!$10:$11,'CZASY MIĘDZYZIELONE'!$A:$B"));
}

}  // namespace
}  // namespace conflictor::test
