// The programs' application under LANG=C (ctest starts this test so): Polish dates, month names and
// file type names in Qt's file dialog, Qt's texts translated, and the environment the programs hand
// on to what they start left as it was.
#include "platform/ui/QtTranslations.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class PolishApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void dialogsSpeakPolishUnderTheCLocale() {
        QCOMPARE(qgetenv("LANG"), QByteArray("C"));
        QVERIFY(!qEnvironmentVariableIsSet("LC_TIME"));
        QCOMPARE(QLocale().language(), QLocale::Polish);
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));

        // A workbook as the file dialog lists it: its type and its date.
        QTemporaryDir dir;
        QFile workbook(dir.filePath(QStringLiteral("a.xlsx")));
        QVERIFY(workbook.open(QIODevice::WriteOnly));
        QVERIFY(workbook.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(10, 30)), QFileDevice::FileModificationTime));
        workbook.close();
        QFileSystemModel model;
        const QModelIndex folder = model.setRootPath(dir.path());
        QTRY_COMPARE(model.rowCount(folder), 1);
        QTRY_COMPARE(model.index(0, 2, folder).data().toString(), QStringLiteral("Arkusz Microsoft Excel"));
        QCOMPARE(model.index(0, 3, folder).data().toString(), QStringLiteral("13.12.2026 10:30"));
        QCOMPARE(QLocale::system().monthName(12), QStringLiteral("grudnia"));
    }
};

int main(int argc, char** argv) {
    ui::PolishApplication app(argc, argv);
    PolishApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "PolishApplicationTest.moc"
