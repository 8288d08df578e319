// A group, a stream name or an intersection number the suite cannot use is named as the cause, with
// the stream and what it holds: never a bare "groups not defined", a number blamed for a name, or a
// file that does not read back.
#include "tests/conflictor/export/ExportFixture.h"

#include "automation/AttributeTable.h"
#include "conflictor/conflicts/StreamsXml.h"
#include "conflictor/streams/StreamNaming.h"
#include "conflictor/streams/StreamPieces.h"

#include <QFile>
#include <QXmlStreamReader>

namespace conflictor::test {
namespace {

class NamedCauses : public ExportFixture {
protected:
    void setGroups(const QString& text) {
        for (const cad::Entity& a :
             automation::CadDocument.handleToObject(StreamAttributeBlockHandle).attributes())
            if (a.tagString() == QLatin1String("GRUPY")) a.setTextString(text);
    }
    QString firstMessage() const { return prompts.messageTexts().value(0); }

    // The drawing saved as DXF with every `from` in it written as `to` (no `from`: as saved), and
    // opened again: a drawing made elsewhere may give a stream a name this program's CAD would not let
    // a block take.
    void reopenWith(const QString& from, const QString& to) {
        const QString path = dir.filePath(QStringLiteral("elsewhere.dxf"));
        doc().saveAs(path);
        if (!from.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(f.readAll());
            f.close();
            ASSERT_TRUE(text.contains(from));
            text.replace(from, to);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
            f.close();
        }
        doc().close();
        automation::CadApplication.documents().open(path);
        ASSERT_TRUE(automation::CheckDocumentOpen(false));
    }
};

// K2's entry gives no group while K1 and P1 have theirs: K2 is named with what its entry holds.
TEST_F(NamedCauses, AStreamWithoutAGroupIsNamedWithItsEntry) {
    drawCrossing();
    ASSERT_EQ(cut(), CutOutcome::Done);
    const QString megabytes(3 * 1024 * 1024, QLatin1Char('7'));
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("K2:dwa^"), QStringLiteral("\"dwa\"")},
        {QStringLiteral("K2:0^"), QStringLiteral("\"0\"")},
        {QStringLiteral("K2:-2^"), QStringLiteral("\"-2\"")},
        {QStringLiteral("K2:32768^"), QStringLiteral("\"32768\"")},
        {QStringLiteral("K2:nan^"), QStringLiteral("\"nan\"")},
        {QStringLiteral("K2:") + megabytes + QLatin1Char('^'),
         QStringLiteral("wartość za długa, by ją odczytać (%1 znaków)").arg(megabytes.size())},
        {QString(), QStringLiteral("brak wpisu")},
        // An entry the reading passes over: its name has a blank after it.
        {QStringLiteral("K2 :2^"),
         QStringLiteral("brak wpisu; wpis \"K2 \" (\"2\") nie jest czytany: jego nazwa ma odstęp")},
    };
    for (const auto& [entry, said] : cases) {
        setGroups(QStringLiteral("K1:1^") + entry + QStringLiteral("P1:3^"));
        prompts.clear();
        EXPECT_TRUE(exportTo().isEmpty());
        EXPECT_EQ(firstMessage().left(200),
                  QStringLiteral("Nie zdefiniowano wszystkich grup!\n- K2: ") + said);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.xlsx"))));
}

// "K3[" is no variant of K3 and has an entry of its own; its group is read from K3's entry, which it
// lacks: named with both entries.
TEST_F(NamedCauses, ANameReadingAnotherStreamsEntryIsNamed) {
    drawCrossing();
    draw(QStringLiteral("K3["), {Line(0, 80, 100, 80)});
    drawn();
    ASSERT_EQ(cut(), CutOutcome::Done);
    setGroups(QStringLiteral("K1:1^K2:2^P1:3^K3[:4^"));
    prompts.clear();
    EXPECT_TRUE(exportTo().isEmpty());
    EXPECT_EQ(firstMessage(),
              QStringLiteral("Nie zdefiniowano wszystkich grup!\n- K3[: grupa czytana z wpisu "
                             "strumienia K3: brak wpisu; wpis K3[ (\"4\") nie jest czytany"));
}

// The streams drawn under the number "12 " while the attribute block is that of "12": the blank is
// named as why no group is read.
TEST_F(NamedCauses, ANumberWithATrailingBlankNamesTheBlockItMissed) {
    IntersectionNumber = QStringLiteral("12 ");
    drawCrossing();
    const QString block = StreamAttributeBlockHandle;
    ASSERT_EQ(cut(), CutOutcome::Done);
    automation::ClearStreamAttributeTable();  // as a program started afresh holds it
    prompts.clear();
    EXPECT_TRUE(exportTo().isEmpty());
    EXPECT_EQ(firstMessage(),
              QStringLiteral("Nie zdefiniowano grup!\nSkrzyżowanie \"12 \" nie ma bloku atrybutów "
                             "ATRYBUTY_STRUMIENI_12 , z którego czyta się grupy strumieni. Jest blok "
                             "\"ATRYBUTY_STRUMIENI_12\" skrzyżowania \"12\": numery różnią się "
                             "odstępem."));
    // Without a block of either spelling, the missing block alone.
    automation::CadDocument.handleToObject(block).erase();
    prompts.clear();
    EXPECT_TRUE(exportTo().isEmpty());
    EXPECT_EQ(firstMessage(),
              QStringLiteral("Nie zdefiniowano grup!\nSkrzyżowanie \"12 \" nie ma bloku atrybutów "
                             "ATRYBUTY_STRUMIENI_12 , z którego czyta się grupy strumieni."));
}

// A name a drawing made elsewhere gives K2 (or K1), which no block name of its split components could hold:
// K2 and its name are the cause, and the drawing is left as it was.
TEST_F(NamedCauses, AStreamNameNoBlockNameCanHoldStopsTheCutNamingIt) {
    const QString long300 = QStringLiteral("K2") + QString(298, QLatin1Char('A'));
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("K2&<>"), QStringLiteral("nazwa strumienia \"K2&<>\" zawiera znak \"<\",")},
        {QStringLiteral("K\t2"), QStringLiteral("nazwa strumienia \"K\t2\" zawiera znak U+0009,")},
        {QStringLiteral("K\x01"
                        "2"),
         QStringLiteral("nazwa strumienia \"K\x01"
                        "2\" zawiera znak U+0001,")},
        {QStringLiteral("K1|"), QStringLiteral("nazwa strumienia \"K1|\" zawiera znak \"|\",")},
        {long300, QStringLiteral("nazwa strumienia \"%1…\" ma 300 znaków, a nazwy bloków jego składników "
                                 "utworzone z niej przekroczyłyby 255 znaków. Rysunek nie został zmieniony; "
                                 "nadaj strumieniowi krótszą nazwę.")
                      .arg(long300.left(40))},
    };
    for (const auto& [name, said] : cases) {
        SCOPED_TRACE(name.left(10).toStdString());
        freshDrawing();
        StreamAttributeBlockHandle.clear();
        drawCrossing();
        // K1, the first stream of the table, in one case.
        const bool first = name.startsWith(QStringLiteral("K1"));
        reopenWith(first ? QStringLiteral("K1") : QStringLiteral("K2"), name);
        prompts.clear();
        EXPECT_EQ(cut(), CutOutcome::CheckFailed);
        const QString message = prompts.messageTexts().join(QLatin1Char('|'));
        EXPECT_TRUE(message.contains(QStringLiteral("Cięcie nie jest możliwe: ") + said))
            << message.toStdString();
        EXPECT_TRUE(markers().isEmpty());
        EXPECT_EQ(componentsInDrawing(first ? QStringLiteral("K2") : QStringLiteral("K1")), 1);
    }
    // "12^STRUMIEN_", a ten-digit counter, "^" and a name of 232 characters make 255: the cut runs.
    // One character more, and it stops before changing anything: a one-digit number would leave room.
    for (const int length : {232, 233}) {
        SCOPED_TRACE(length);
        freshDrawing();
        StreamAttributeBlockHandle.clear();
        drawCrossing();
        reopenWith(QStringLiteral("K2"), QStringLiteral("K2") + QString(length - 2, QLatin1Char('A')));
        prompts.clear();
        EXPECT_EQ(cut(), length == 232 ? CutOutcome::Done : CutOutcome::NumberRefused)
            << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
    }
}

// A blank at the end of a name ends the names of the stream's component blocks, and the drawing read
// from its file loses it there, not in the markers' names: the cut refuses the name before it makes
// such a block, and a drawing read so names the blank, not components gone. A blank before the kind
// letter makes the pieces no stream's: named, not left out.
TEST_F(NamedCauses, ABlankAtANamesEndOrStartIsNamedAsTheCause) {
    for (const QChar blank : {QChar(0x20), QChar(0xA0), QChar(0x3000)}) {
        const QString name = QStringLiteral("K2") + blank, code = CharForMessage(blank);
        SCOPED_TRACE(code.toStdString());
        freshDrawing();
        draw(QStringLiteral("K1"), {Line(0, 0, 100, 0)});
        draw(name, {Line(50, -50, 50, 60)});
        draw(QStringLiteral("K3") + blank, {Line(70, -50, 70, 60)});
        drawn();
        prompts.clear();
        EXPECT_EQ(cut(), CutOutcome::CheckFailed);
        EXPECT_EQ(prompts.messageTexts().value(1),
                  QStringLiteral(
                      "Cięcie nie jest możliwe: nazwa strumienia \"%1\" kończy się odstępem (znak %2), a "
                      "nazwy bloków jego składowych kończą się nazwą strumienia; w rysunku zapisanym i "
                      "otwartym ponownie nazwa bloku traci odstęp na końcu, więc składowe należałyby do "
                      "strumienia \"K2\", a znaczniki do \"%1\". Rysunek nie został zmieniony; nadaj "
                      "strumieniowi nazwę bez odstępu na końcu.")
                      .arg(name, code));
        EXPECT_TRUE(markers().isEmpty());
        EXPECT_EQ(componentsInDrawing(name), 1);

        // Saved and opened again: the pieces are K2's, the marker keeps the blank.
        reopenWith(QString(), QString());
        prompts.clear();
        EXPECT_EQ(cut(), CutOutcome::CheckFailed);
        EXPECT_EQ(prompts.messageTexts().value(1),
                  QStringLiteral(
                      "%1: Niepoprawny strumień. Nazwa strumienia \"%1\" kończy się odstępem (znak "
                      "%2), a nazwa bloku nie zachowuje odstępu na końcu: bloki składowych tego strumienia "
                      "czyta się jako strumień \"K2\", a jego znaczniki (początku w punkcie (50.00; "
                      "-50.00)) noszą nazwę \"%1\". Popraw nazwy bloków znaczników na pisownię \"K2\".")
                      .arg(name, code));
        EXPECT_EQ(StreamsOutsideTheTable.size(), 2);  // K3 as well
    }
    // U+000B no block the CAD makes can hold, but a file can: in the markers' names it stays.
    freshDrawing();
    StreamAttributeBlockHandle.clear();
    drawCrossing();
    reopenWith(QStringLiteral("K2"), QStringLiteral("K2\v"));
    prompts.clear();
    EXPECT_EQ(cut(), CutOutcome::CheckFailed);
    EXPECT_TRUE(prompts.messageTexts().value(1).startsWith(QStringLiteral(
        "K2\v: Niepoprawny strumień. Nazwa strumienia \"K2\v\" kończy się odstępem (znak U+000B)")))
        << prompts.messageTexts().join(QLatin1Char('|')).toStdString();

    // Before the kind letter, in the drawing and in its file: the pieces would be left out of the cut.
    for (const bool reopened : {false, true}) {
        freshDrawing();
        draw(QStringLiteral("K1"), {Line(0, 0, 100, 0)});
        draw(QStringLiteral("\u00a0K2"), {Line(50, -50, 50, 60)});
        drawn();
        if (reopened) reopenWith(QString(), QString());
        prompts.clear();
        EXPECT_EQ(cut(), CutOutcome::CheckFailed) << reopened;
        EXPECT_TRUE(prompts.messageTexts().value(1).startsWith(QStringLiteral(
            "\"\u00a0K2\": Niepoprawny strumień. Nazwa strumienia \"\u00a0K2\" zaczyna się odstępem "
            "(znak U+00A0), a nazwę strumienia zaczyna litera jego rodzaju (K, S, P, R, B, T), więc "
            "blok \"12^STRUMIEN_")))
            << prompts.messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(markers().isEmpty());
    }
}

// U+FFFE, U+FFFF and a lone surrogate cannot stand in an XML file at all: the stream (or the number)
// is named and no file written; the names XML can carry come back as they are.
TEST_F(NamedCauses, ANameXmlCannotCarryIsRefusedNamingIt) {
    const QString xmlPath = dir.filePath(QStringLiteral("Export.xml"));
    const QString number = IntersectionNumber;
    const QString stream = QStringLiteral("nazwa strumienia");
    const struct {
        QString number, name, what, code;
    } cases[] = {
        {number, QStringLiteral("K1") + QChar(0xFFFE), stream, QStringLiteral("U+FFFE")},
        {number, QStringLiteral("K1") + QChar(0xFFFF), stream, QStringLiteral("U+FFFF")},
        {number, QStringLiteral("K1") + QChar(0xD800), stream, QStringLiteral("U+D800")},
        {number + QChar(0xFFFF), QStringLiteral("K1"), QStringLiteral("numer skrzyżowania"),
         QStringLiteral("U+FFFF")},
        // Carried: "&" escaped, a tab (given by the drawing made elsewhere in place of "X"), U+FFFD and a
        // character past U+FFFF (a surrogate pair).
        {number, QStringLiteral("K&1X") + QChar(0xFFFD) + QString::fromUtf8("\xF0\x9F\x9A\xA6"), {}, {}},
    };
    for (const auto& c : cases) {
        IntersectionNumber = c.number;
        freshDrawing();
        draw(c.name, {Line(0, 0, 10, 0)});
        drawn();
        if (c.code.isEmpty()) reopenWith(QStringLiteral("K&1X"), QStringLiteral("K&1\t"));
        prompts.clear();
        const QString path = ExportStreamsXml(dir.path());
        IntersectionNumber = number;
        if (!c.code.isEmpty()) {
            EXPECT_TRUE(path.isEmpty());
            EXPECT_TRUE(firstMessage().startsWith(
                QStringLiteral(
                    "Eksport strumieni do pliku XML nie jest możliwy: %1 \"%2\" zawiera znak %3, którego "
                    "plik XML nie może zawierać. Plik nie został zapisany.")
                    .arg(c.what, c.what == stream ? c.name : c.number, c.code)))
                << firstMessage().toStdString();
            EXPECT_FALSE(QFile::exists(xmlPath));
            continue;
        }
        ASSERT_EQ(path, xmlPath) << firstMessage().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        QString read;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("nazwa"))
                read = xml.readElementText();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(read, QString(c.name).replace(QLatin1Char('X'), QLatin1Char('\t')));
    }
}

}  // namespace
}  // namespace conflictor::test
