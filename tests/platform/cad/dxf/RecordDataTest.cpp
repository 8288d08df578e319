// A record's own data stays where the file put it through any number of saves: code 102 opens an
// application group only in the record's head, an XRECORD's 102s are its data, a stray 102 takes
// nothing with it, and a group left open is kept and named. A hatch keeps every loop it holds, whatever
// its count says. Each drawing is read back by our reader and by ezdxf.
#include "ForeignFiles.h"

#include "platform/cad/dxf/DxfReader.h"
#include "platform/cad/dxf/DxfWriter.h"
#include "platform/cad/engine/Database.h"
#include "tests/platform/cad/dxf/PythonScript.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace cad::db;
using cadtest::dxfFromPairs;

namespace {

// Pairs "code value", one record a line, the pairs apart by ";".
QByteArray pairs(QByteArray records) {
    return dxfFromPairs(records.replace(';', '\n'));
}

const QByteArray head = "0 SECTION; 2 HEADER; 9 $ACADVER; 1 AC1015; 9 $HANDSEED; 5 FFF; 0 ENDSEC\n";

// Two XRECORDs whose data holds 102 (a constraint drawing's round-trip style, a thumbnail schema's
// attribute record), a TEXT with a stray 102 in its head and one after its entity marker, a LINE
// with another application's group, reactors and an extension dictionary, and a POINT with two groups
// of reactors and two extension dictionaries, of which the last hold, and another group pointing to one.
const QByteArray records = pairs(head + R"(
    0 SECTION; 2 ENTITIES
    0 TEXT; 5 B1; 102 ODD; 330 1F; 100 AcDbEntity; 8 0; 100 AcDbText; 10 7500001.5; 20 5800002; 30 0; 40 2.5; 1 Opis; 7 Standard; 100 AcDbText
    0 TEXT; 5 B2; 330 1F; 100 AcDbEntity; 8 0; 102 STRAY; 100 AcDbText; 10 7500003; 20 5800004; 30 0; 40 1.5; 1 Drugi; 7 Standard; 100 AcDbText
    0 LINE; 5 B3; 102 {MYAPP; 1 dane; 70 3; 102 }; 102 {ACAD_REACTORS; 330 C; 102 }; 102 {ACAD_XDICTIONARY; 360 D1; 102 }; 330 1F
      100 AcDbEntity; 8 0; 100 AcDbLine; 10 7500000; 20 5800000; 30 0; 11 7500005; 21 5800005; 31 0
    0 POINT; 5 B4; 102 {ACAD_XDICTIONARY; 360 D2; 102 }; 102 {ACAD_REACTORS; 330 C; 102 }
      102 {ACAD_XDICTIONARY; 360 D3; 102 }; 102 {ACAD_REACTORS; 330 D1; 102 }; 102 {MYAPP; 360 D2; 102 }
      330 1F
      100 AcDbEntity; 8 0; 100 AcDbPoint; 10 7500002; 20 5800001; 30 0
    0 ENDSEC; 0 SECTION; 2 OBJECTS
    0 DICTIONARY; 5 C; 330 0; 100 AcDbDictionary; 281 1; 3 MLS; 350 A1; 3 THUMB; 350 A2
    0 DICTIONARY; 5 D1; 330 B3; 100 AcDbDictionary; 281 1
    0 DICTIONARY; 5 D2; 330 B4; 100 AcDbDictionary; 281 1
    0 DICTIONARY; 5 D3; 330 B4; 100 AcDbDictionary; 281 1
    0 XRECORD; 5 A1; 102 {ACAD_REACTORS; 330 C; 102 }; 330 C; 100 AcDbXrecord; 280 1
      102 ACAD_ROUNDTRIP_2012_MLEADER_STYLE; 90 3; 1 Standard; 40 2.5; 102 {ACAD_REACTORS; 330 C; 102 }
    0 XRECORD; 5 A2; 102 {ACAD_REACTORS; 330 C; 102 }; 330 C; 100 AcDbXrecord; 280 1
      102 {ATTRRECORD; 1 TITLE; 70 1; 102 ATTRRECORD}
    0 ENDSEC; 0 EOF
)");

QByteArray withoutDates(const QByteArray& data) {
    // The drawing properties carry the time of saving as Julian days.
    static const QRegularExpression date(QStringLiteral("\n24\\d{5}\\.\\d*\n"));
    return QString::fromLatin1(data).replace(date, QStringLiteral("\nDATE\n")).toLatin1();
}

class DxfRecordData : public ::testing::Test {
protected:
    void SetUp() override {
        QProcess probe;
        probe.start("/usr/bin/python3", {"-c", "import ezdxf"});
        probe.waitForFinished(30000);
        if (probe.exitCode() != 0) GTEST_SKIP() << "python3-ezdxf is not installed";
        ASSERT_TRUE(dir.isValid());
    }
    // What ezdxf reads of the records `handles` in `data`.
    QJsonObject ezdxf(const QByteArray& data, const QStringList& handles) {
        const QString path = dir.filePath(QStringLiteral("d%1.dxf").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(data) == data.size());
        f.close();
        return QJsonDocument::fromJson(
                   cadtest::RunPythonScript(
                       QStringLiteral(SUITE_SOURCE_DIR "/tests/platform/cad/dxf/record_data.py"),
                       QStringList{path} + handles))
            .object();
    }
    QTemporaryDir dir;
    int files = 0;
};

// Opened and saved three times, every record reads back as the file gave it, and the file keeps its
// size.
TEST_F(DxfRecordData, ThreeSavesKeepEveryRecordsDataInPlace) {
    const QStringList handles{"A1", "A2", "B1", "B2", "B3", "B4"};
    const QJsonObject original = ezdxf(records, handles);
    ASSERT_EQ(original["A1"].toObject()["tags"].toArray().size(), 7);  // ezdxf reads the file as written
    QByteArray data = records;
    QList<QByteArray> saves;
    for (int save = 1; save <= 3; ++save) {
        const auto db = cad::dxf::readBuffer(data, "records.dxf");
        EXPECT_TRUE(db->readNotes.isEmpty()) << db->readNotes.join('\n').toStdString();
        const auto* a1 = dynamic_cast<RawObject*>(db->objectByHandle(0xA1));
        ASSERT_NE(a1, nullptr);
        EXPECT_EQ(a1->tags.at(2), (Tag{102, "ACAD_ROUNDTRIP_2012_MLEADER_STYLE"})) << save;
        EXPECT_EQ(a1->tags.size(), 9u) << save;
        EXPECT_EQ(a1->reactors, std::vector<quint64>{0xC}) << save;
        EXPECT_EQ(a1->ownerHandle, 0xCu) << save;
        const Entity* b1 = db->entityByHandle("B1");
        EXPECT_EQ(b1->as<TextData>().text, "Opis") << save;
        EXPECT_EQ(b1->appData, (Tags{{102, "ODD"}})) << save;
        const Entity* b2 = db->entityByHandle("B2");
        EXPECT_EQ(b2->as<TextData>().position.y, 5800004) << save;
        EXPECT_EQ(b2->as<TextData>().height, 1.5) << save;
        const Entity* b3 = db->entityByHandle("B3");
        EXPECT_EQ(b3->appData.size(), 4u) << save;
        EXPECT_EQ(b3->extensionDictionary, 0xD1u) << save;
        const Entity* b4 = db->entityByHandle("B4");
        EXPECT_EQ(b4->extensionDictionary, 0xD3u) << save;
        EXPECT_EQ(b4->reactors, std::vector<quint64>{0xD1}) << save;
        EXPECT_EQ(b4->appData.size(), 9u) << save;
        data = cad::dxf::writeBuffer(*db);
        saves << withoutDates(data);
        if (save != 2) {
            const QJsonObject read = ezdxf(data, handles);
            EXPECT_EQ(read, original) << save << "\n"
                                      << QJsonDocument(read).toJson().toStdString() << "\n"
                                      << QJsonDocument(original).toJson().toStdString();
        }
    }
    EXPECT_EQ(saves[1], saves[0]);
    EXPECT_EQ(saves[2], saves[0]);
}

// A group opened in a record's head and never closed takes nothing with it: the record keeps its data
// and the group's opening where they stood, and the reader names it; a table's head keeps only the
// groups before its marker, and names what stands after it. Past the first twenty such notes the rest
// are counted.
TEST_F(DxfRecordData, AGroupLeftOpenIsKeptInPlaceAndNamed) {
    auto drawing = [](int texts) {
        // A table's head: its groups stand before its marker too.
        QByteArray records =
            "0 SECTION; 2 TABLES; 0 TABLE; 2 LAYER; 5 2; 102 {ACAD_XDICTIONARY; 360 D2; 102 }; 102 {OPEN; "
            "330 0\n"
            "100 AcDbSymbolTable; 70 0; 102 {LATE; 1 x; 102 }; 0 ENDTAB; 0 ENDSEC; 0 SECTION; 2 ENTITIES\n";
        for (int i = 0; i < texts; ++i)
            records += QStringLiteral("0 TEXT; 5 %1; 102 {OPEN; 8 0; 10 7500000; 20 5800000; 40 2; 1 T%2\n")
                           .arg(0x100 + i, 0, 16)
                           .arg(i)
                           .toLatin1();
        return pairs(head + records +
                     "0 ENDSEC; 0 SECTION; 2 OBJECTS; 0 XRECORD; 5 A3; 102 {NAME; 1 x; 330 C; 102 NAME}\n"
                     "102 {LEFT; 102 LEFT; 330 C; 100 AcDbXrecord; 1 y; 0 ENDSEC; 0 EOF\n");
    };
    // The table's two, seventeen texts and the object: twenty notes; one text more, and the rest is
    // counted.
    for (int texts : {17, 18}) {
        const auto db = cad::dxf::readBuffer(drawing(texts), "open.dxf");
        ASSERT_EQ(db->readNotes.size(), 20 + (texts == 18)) << texts;
        EXPECT_EQ(db->readNotes.first(),
                  "Grupa aplikacji \"{OPEN\" w obiekcie TABLE o uchwycie 2 nie jest "
                  "zamknięta kodem 102 \"}\": jej kody zachowano na miejscu jako dane obiektu.");
        EXPECT_EQ(db->readNotes.at(1),
                  "Nagłówek tabeli LAYER o uchwycie 2 ma kody 102 poza grupami aplikacji (pierwszy: "
                  "\"{LATE\"): zapis ich nie zachowa.");
        EXPECT_EQ(db->readNotes.at(2),
                  "Grupa aplikacji \"{OPEN\" w obiekcie TEXT o uchwycie 100 nie jest "
                  "zamknięta kodem 102 \"}\": jej kody zachowano na miejscu jako dane obiektu.");
        EXPECT_EQ(db->readNotes.last(),
                  texts == 17
                      ? "Grupa aplikacji \"{LEFT\" w obiekcie XRECORD o uchwycie A3 nie jest zamknięta kodem "
                        "102 \"}\": jej kody zachowano na miejscu jako dane obiektu."
                      : "Takich uwag o obiektach jest więcej: pominięto jeszcze 1.");
    }
    const auto db = cad::dxf::readBuffer(drawing(1), "open.dxf");
    EXPECT_EQ(db->tableHeadTags["LAYER"],
              (Tags{{102, "{ACAD_XDICTIONARY"}, {360, "D2"}, {102, "}"}, {102, "{OPEN"}}));
    const Entity* text = db->entityByHandle("100");
    EXPECT_EQ(text->as<TextData>().text, "T0");
    EXPECT_EQ(text->as<TextData>().height, 2);
    EXPECT_EQ(text->appData, (Tags{{102, "{OPEN"}}));
    const auto* a3 = dynamic_cast<RawObject*>(db->objectByHandle(0xA3));
    ASSERT_NE(a3, nullptr);
    // "NAME}" closes "{NAME", "LEFT" does not close "{LEFT"; the open group's owner is the record's.
    EXPECT_EQ(a3->appData,
              (Tags{{102, "{NAME"}, {1, "x"}, {330, "C"}, {102, "NAME}"}, {102, "{LEFT"}, {102, "LEFT"}}));
    EXPECT_EQ(a3->ownerHandle, 0xCu);
    EXPECT_EQ(a3->tags, (Tags{{100, "AcDbXrecord"}, {1, "y"}}));
    const QByteArray saved = cad::dxf::writeBuffer(*db);
    const auto again = cad::dxf::readBuffer(saved, "open.dxf");
    EXPECT_EQ(again->entityByHandle("100")->appData, text->appData);
    EXPECT_EQ(dynamic_cast<RawObject*>(again->objectByHandle(0xA3))->appData, a3->appData);
    // Only what the note said would not be saved is gone.
    QStringList kept = db->readNotes;
    kept.removeAt(1);
    EXPECT_EQ(again->readNotes, kept);
    EXPECT_EQ(withoutDates(cad::dxf::writeBuffer(*again)), withoutDates(saved));
}

// A hatch whose count says fewer loops than it holds (or is no count at all) keeps them all, drawn
// and saved, and the count is named with the hatch's handle; a count past every integer range opens.
TEST_F(DxfRecordData, AHatchKeepsEveryLoopItHolds) {
    auto hatch = [](const char* count) {
        QByteArray loops;
        for (double side : {100.0, 40.0}) {
            loops += "92 3; 72 0; 73 1; 93 4\n";
            for (auto [dx, dy] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}})
                loops += QStringLiteral("10 %1; 20 %2\n")
                             .arg(7500000 + dx + (100 - side) / 2, 0, 'f', 1)
                             .arg(5800000 + dy + (100 - side) / 2, 0, 'f', 1)
                             .toLatin1();
            loops += "97 0\n";
        }
        return pairs(head +
                     "0 SECTION; 2 ENTITIES; 0 HATCH; 5 2F; 100 AcDbEntity; 8 0; 100 AcDbHatch; 10 0; 20 0\n"
                     "30 0; 210 0; 220 0; 230 1; 2 SOLID; 70 1; 71 0; 91 " +
                     count + "\n" + loops + "75 0; 76 1; 98 0; 0 ENDSEC; 0 EOF\n");
    };
    const auto loopsOf = [](const Database& db) {
        const Entity* e = db.entityByHandle("2F");
        return e->kind() == EntityKind::Hatch ? e->as<HatchData>().loops : std::vector<HatchLoop>{};
    };
    const QJsonObject two = ezdxf(hatch("2"), {"2F"})["2F"].toObject();
    ASSERT_EQ(two["loops"].toArray().size(), 2);
    for (const char* count :
         {"2", "1", "0", "-1", "2147483647", "2147483648", "99999999999999999999999", "1e999"}) {
        const auto db = cad::dxf::readBuffer(hatch(count), "hatch.dxf");
        const bool exact = qstrcmp(count, "2") == 0, tooMany = qstrcmp(count, "2147483647") == 0;
        if (tooMany) {
            // More declared than held, a count in range: kept as read and named as ever.
            EXPECT_EQ(db->entityByHandle("2F")->kind(), EntityKind::Unknown);
            EXPECT_TRUE(db->readNotes.isEmpty());
            EXPECT_EQ(db->undrawableNotes().size(), 1);
            continue;
        }
        const std::vector<HatchLoop> loops = loopsOf(*db);
        ASSERT_EQ(loops.size(), 2u) << count;
        EXPECT_EQ(loops[1].vertices[2].x, 7500070) << count;
        const bool inRange = exact || qstrcmp(count, "1") == 0 || qstrcmp(count, "0") == 0;
        EXPECT_EQ(db->readNotes.join('\n'),
                  exact ? QString()
                        : QStringLiteral("Kreskowanie (HATCH) o uchwycie 2F: pętle brzegowe: "
                                         "zadeklarowano %1%2, jest 2; narysowano i zapisano wszystkie.")
                              .arg(QString::fromLatin1(count),
                                   inRange ? QString() : QStringLiteral(" (poza zakresem)")));
        const QByteArray saved = cad::dxf::writeBuffer(*db);
        const auto again = cad::dxf::readBuffer(saved, "hatch.dxf");
        EXPECT_TRUE(again->readNotes.isEmpty()) << count;
        EXPECT_EQ(loopsOf(*again).size(), 2u) << count;
        if (qstrcmp(count, "0") == 0) {
            EXPECT_EQ(ezdxf(saved, {"2F"})["2F"].toObject()["loops"], two["loops"]);
        }
    }
    // Text where the count belongs is no number: the file is refused as for any count.
    EXPECT_THROW(cad::dxf::readBuffer(hatch("viele"), "hatch.dxf"), cad::Failed);
}

}  // namespace
