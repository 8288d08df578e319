// Code pages: every page $DWGCODEPAGE names, in any spelling; a drawing that names none; UTF-8 in an
// old file; bytes no page defines and letters a page lacks, kept through a save. ezdxf, the
// independent reader, reads back what we saved of drawings in each page Polish engineers receive.
#include "platform/cad/dxf/CodePage.h"
#include "platform/cad/dxf/DxfReader.h"
#include "platform/cad/dxf/DxfWriter.h"
#include "tests/platform/cad/dxf/PythonScript.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using cad::dxf::CodePage;
using namespace cad::db;

namespace {

// A drawing of one TEXT; `header` holds the header's variables (none: no HEADER section).
QByteArray drawing(const QByteArray& header, const QByteArray& text, const QByteArray& layer = "0") {
    QByteArray out;
    if (!header.isNull()) out += "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n";
    return out + "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n" + layer + "\n10\n0\n20\n0\n40\n1\n1\n" + text +
           "\n0\nENDSEC\n0\nEOF\n";
}

QByteArray header(const QByteArray& version, const QByteArray& page) {
    QByteArray h = "9\n$ACADVER\n1\n" + version + "\n";
    if (!page.isNull()) h += "9\n$DWGCODEPAGE\n3\n" + page + "\n";
    return h;
}

QString textOf(const Database& db) {
    return db.modelSpace()->item(0)->as<TextData>().text;
}

TEST(DxfCodePage, EveryPageInAnySpelling) {
    struct Case {
        const char* name;
        const char* canonical;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"ANSI_1250", "ANSI_1250", "\xA3\xF3\x64\x9F \x8F\xFF", "Łódź Ź˙"},
        {"CP1250", "ANSI_1250", "\xA3\xF3\x64\x9F", "Łódź"},
        {" ansi_1250 ", "ANSI_1250", "\xA3\xF3\x64\x9F", "Łódź"},
        {"Windows-1250", "ANSI_1250", "\xA3\xF3\x64\x9F", "Łódź"},
        {"DOS852", "DOS852", "\x9D\xA2\x64\xAB", "Łódź"},
        {"cp852", "DOS852", "\x9D\xA2\x64\xAB", "Łódź"},
        {"ANSI_1252", "ANSI_1252", "\xDF\x80", "ß€"},
        {"ANSI_1251", "ANSI_1251", "\xCF\xF0\xE8", "При"},
        {"DOS866", "DOS866", "\x8F\xE0\xA8", "При"},
        {"MACINTOSH", "MACINTOSH", "\x8A", "ä"},
        {"ANSI_1253", "ANSI_1253", "\xD9", "Ω"},
        {"ANSI_1256", "ANSI_1256", "\xC7", "ا"},
        {"ANSI_932", "ANSI_932", "\x93\xFA\x96\x7B", "日本"},
        {"ANSI_936", "ANSI_936", "\xD6\xD0", "中"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CodePage page(QString::fromUtf8(c.name), false);
        EXPECT_TRUE(page.supported());
        EXPECT_EQ(page.name(), c.canonical);
        EXPECT_EQ(page.decode(c.bytes.constData(), c.bytes.size()), c.text);
        EXPECT_EQ(page.encode(c.text), c.bytes);
    }
}

TEST(DxfCodePage, BytesAreKeptAndLettersThePageLacksEscaped) {
    // 0x98 and 0x81 are no letters of cp1250 (nor 0x81 of cp1252): each comes back as read.
    for (const char* name : {"ANSI_1250", "ANSI_1252", "ANSI_932"}) {
        SCOPED_TRACE(name);
        const CodePage page(QString::fromLatin1(name), false);
        const QByteArray bytes =
            "a\x98"
            "b\x81";
        const QString text = page.decode(bytes.constData(), bytes.size());
        EXPECT_FALSE(text.contains(QChar(0xFFFD)));
        EXPECT_EQ(page.encode(text), bytes);
    }
    const CodePage dos(QStringLiteral("DOS852"), false);
    // Escapes in either case are read as their letters, and a bare "\U+" stays text.
    const QByteArray escaped = "\\U+0141\x9D\\u+00f3 \\U+";
    EXPECT_EQ(dos.decode(escaped.constData(), escaped.size()), QStringLiteral("ŁŁó \\U+"));
    EXPECT_EQ(dos.decode("\\u+0141", 7), QStringLiteral("Ł"));
    EXPECT_EQ(dos.encode(QStringLiteral("Ł€Ω😀")), QByteArray("\x9D\\U+20AC\\U+03A9\\U+D83D\\U+DE00"));
    EXPECT_EQ(CodePage(QStringLiteral("ANSI_932"), false).encode(QStringLiteral("本Ł")),
              QByteArray("\x96\x7B\\U+0141"));
    // A page the converter does not serve keeps its name and every byte.
    const CodePage unknown(QStringLiteral("ANSI_9999"), false);
    EXPECT_FALSE(unknown.supported());
    EXPECT_EQ(unknown.name(), "ANSI_9999");
    const QByteArray bytes = "Ul. \xA3\xF3\x64\x9F";
    EXPECT_EQ(unknown.encode(unknown.decode(bytes.constData(), bytes.size())), bytes);
    // UTF-8 text: an invalid byte is kept too. In a UTF-8 file of another page, a value that is no
    // UTF-8 was written in that page.
    const CodePage utf8(QStringLiteral("UTF-8"), false);
    EXPECT_EQ(utf8.decode("\xC5\x81\xB3", 3), QString(QStringLiteral("Ł")) + QChar(0xDCB3));
    EXPECT_EQ(utf8.encode(utf8.decode("\xC5\x81\xB3", 3)), QByteArray("\xC5\x81\xB3"));
    const CodePage r2007(QStringLiteral("ANSI_1250"), true);
    EXPECT_EQ(r2007.decode("\xC5\x81\xC3\xB3", 4), QStringLiteral("Łó"));
    EXPECT_EQ(r2007.decode("\xC5\x81\xB3", 3), QStringLiteral("Ĺ") + QChar(0xDC81) + QStringLiteral("ł"));
    // Saved as read, in the page: UTF-8 around the kept byte would read back as other letters.
    EXPECT_EQ(r2007.encode(r2007.decode("\xC5\x81\xB3", 3)), QByteArray("\xC5\x81\xB3"));
    EXPECT_EQ(r2007.encode(QStringLiteral("Łó😀")), QByteArray("\xC5\x81\xC3\xB3\xF0\x9F\x98\x80"));
    // A sequence cut off at the value's end is no UTF-8, whatever bytes follow the value.
    EXPECT_EQ(r2007.decode("a\xC5\x81", 2), QStringLiteral("aĹ"));
}

TEST(DxfCodePage, AnEscapeIsFourHexDigitsAndStaysAnEscape) {
    const CodePage page(QStringLiteral("ANSI_1250"), false);
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        // No escape: each is text as it stands.
        {"\\U++123", QStringLiteral("\\U++123")},
        {"\\U+ 12a", QStringLiteral("\\U+ 12a")},
        {"\\U+-123", QStringLiteral("\\U+-123")},
        {"\\U+014", QStringLiteral("\\U+014")},
        {"\\U+014G", QStringLiteral("\\U+014G")},
        // Escapes of ASCII, of a control and of a byte the page leaves undefined stay escapes.
        {"\\U+0041\\U+000A\\U+005CU+0141\\U+DC8A", QStringLiteral("\\U+0041\\U+000A\\U+005CU+0141\\U+DC8A")},
        {"\\U+007F\\U+0080", QStringLiteral("\\U+007F") + QChar(0x80)},
        // The fifth digit is text; a kept byte's mark completing a surrogate pair is read.
        {"\\U+014112\\U+00FF\\U+DC7F", QStringLiteral("Ł12ÿ") + QChar(0xDC7F)},
        {"\\U+D83D\\U+DC8A\\U+dcff", QStringLiteral("\U0001F48A\\U+dcff")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.constData());
        EXPECT_EQ(page.decode(c.bytes.constData(), c.bytes.size()), c.text);
    }
    // A save writes each back as read: the escape of U+DC8A never becomes the byte 0x8A ("Š").
    const QByteArray text = "\\U+DC8A \\U+0012 \\U++123 \\U+D83D\\U+DC8A \\U+0141";
    auto db = cad::dxf::readBuffer(drawing(header("AC1015", "ANSI_1250"), text), "t");
    const QByteArray saved = cad::dxf::writeBuffer(*db);
    EXPECT_TRUE(saved.contains("\n\\U+DC8A \\U+0012 \\U++123 \\U+D83D\\U+DC8A \xA3\n"));
    EXPECT_EQ(textOf(*cad::dxf::readBuffer(saved, "t")), textOf(*db));
    // Of the control characters, only those a line cannot hold become blanks.
    db->modelSpace()->item(0)->as<TextData>().text = QStringLiteral("a") + QChar(0) + "b\nc\rd\x01\te";
    EXPECT_TRUE(cad::dxf::writeBuffer(*db).contains("\na b c d\x01\te\n"));
}

TEST(DxfCodePage, Utf8DrawingsAreReadAndSavedLetterForLetter) {
    // An R2018 value in cp1250 bytes reads as the same letters before and after a save.
    auto r2018 =
        cad::dxf::readBuffer(drawing(header("AC1032", "ANSI_1250"), "Marsza\xB3kowska \xC5\x81"), "t");
    EXPECT_EQ(textOf(*r2018), QStringLiteral("Marszałkowska Ĺ") + QChar(0xDC81));
    EXPECT_EQ(textOf(*cad::dxf::readBuffer(cad::dxf::writeBuffer(*r2018), "t")), textOf(*r2018));
    // cp1250 letters whose bytes would read as UTF-8 ("Ĺ»" is C5 BB, "Ż" in UTF-8) are escaped.
    auto cp1250 = cad::dxf::readBuffer(drawing(header("AC1015", "ANSI_1250"), "\xC5\xBB \xB3"), "t");
    cp1250->modelSpace()->item(0)->as<TextData>().text = QStringLiteral("Ĺ»");
    const QByteArray escaped = cad::dxf::writeBuffer(*cp1250);
    EXPECT_TRUE(escaped.contains("\n\\U+0139\\U+00BB\n"));
    EXPECT_EQ(textOf(*cad::dxf::readBuffer(escaped, "t")), QStringLiteral("Ĺ»"));
    // A drawing naming UTF-8 is read so whatever its version, without a note.
    const QString polish = QStringLiteral("Skrzyżowanie Źródło 日本");
    for (const char* name : {"UTF-8", "utf8", "Utf_8"}) {
        SCOPED_TRACE(name);
        // A byte no UTF-8 sequence holds is kept as read.
        auto db = cad::dxf::readBuffer(drawing(header("AC1015", name), polish.toUtf8() + " \xB3"), "t");
        EXPECT_EQ(textOf(*db), polish + QStringLiteral(" ") + QChar(0xDCB3));
        EXPECT_TRUE(db->readNotes.isEmpty()) << db->readNotes.join('\n').toStdString();
        const QByteArray saved = cad::dxf::writeBuffer(*db);
        EXPECT_TRUE(saved.contains("$DWGCODEPAGE\n  3\nUTF-8\n"));
        EXPECT_TRUE(saved.contains(polish.toUtf8() + " \xB3\n"));
    }
}

TEST(DxfCodePage, PageOfADrawingThatNamesNoneOrHoldsUtf8) {
    const QByteArray cp1250 = "Skrzy\xBFowanie \x8F\xF3\x64\xB3o";
    const QString polish = QStringLiteral("Skrzyżowanie Źódło");
    const QByteArray utf8 = polish.toUtf8();
    struct Case {
        const char* what;
        QByteArray file;
    };
    const Case cases[] = {
        {"R2000 without a page", drawing(header("AC1015", {}), cp1250)},
        {"R12 without a page", drawing(header("AC1009", {}), cp1250)},
        {"no header", drawing({}, cp1250)},
        {"UTF-8 declaring ANSI_1250", drawing(header("AC1015", "ANSI_1250"), utf8)},
        {"UTF-8 with a BOM", "\xEF\xBB\xBF" + drawing(header("AC1015", "ANSI_1250"), utf8)},
        {"UTF-8 without a header", drawing({}, utf8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto db = cad::dxf::readBuffer(c.file, "t");
        EXPECT_EQ(textOf(*db), polish);
        EXPECT_TRUE(db->readNotes.isEmpty());
        // Saved in the Polish page, as the engineer's system reads it.
        const QByteArray saved = cad::dxf::writeBuffer(*db);
        EXPECT_TRUE(saved.contains("$DWGCODEPAGE\n  3\nANSI_1250\n"));
        EXPECT_TRUE(saved.contains(cp1250));
    }
    // Valid UTF-8 only in part: the declared page.
    auto mixed = cad::dxf::readBuffer(drawing(header("AC1015", "ANSI_1250"), utf8 + " \xB3"), "t");
    EXPECT_EQ(textOf(*mixed), QStringLiteral("SkrzyĹĽowanie ĹąĂłdĹ‚o ł"));
}

TEST(DxfCodePage, SavingKeepsEveryByteAndNeverMovesToAPoorerPage) {
    // An unknown page is named once and its bytes saved as read.
    const QByteArray bytes = "Ul. \xA3\xF3\x64\x9F \x98";
    auto unknown = cad::dxf::readBuffer(drawing(header("AC1015", "ANSI_9999"), bytes), "t");
    ASSERT_EQ(unknown->readNotes.size(), 1);
    EXPECT_TRUE(
        unknown->readNotes[0].contains(QStringLiteral("strona kodowa ANSI_9999 nie jest obsługiwana")));
    QByteArray saved = cad::dxf::writeBuffer(*unknown);
    EXPECT_TRUE(saved.contains("$DWGCODEPAGE\n  3\nANSI_9999\n"));
    EXPECT_TRUE(saved.contains("\n" + bytes + "\n"));

    // A byte cp1250 leaves undefined comes back as read; no \U+FFFD.
    auto cp1250 = cad::dxf::readBuffer(drawing(header("AC1015", "ANSI_1250"), "\xA3\x98"), "t");
    saved = cad::dxf::writeBuffer(*cp1250);
    EXPECT_TRUE(saved.contains("\n\xA3\x98\n"));
    EXPECT_FALSE(saved.contains("FFFD"));

    // A DOS852 drawing given a layer named with "€" (no letter of cp852) stays in cp852, since
    // cp1250 lacks its box letters: the name is escaped.
    auto dos = cad::dxf::readBuffer(drawing(header("AC1015", "DOS852"), "\x9D\xCE"), "t");
    dos->addLayer(QStringLiteral("€uro"));
    saved = cad::dxf::writeBuffer(*dos);
    EXPECT_TRUE(saved.contains("$DWGCODEPAGE\n  3\nDOS852\n"));
    EXPECT_TRUE(saved.contains("\n\x9D\xCE\n"));
    EXPECT_TRUE(saved.contains("\\U+20ACuro"));
    // Without such letters the move loses nothing and is made: cp1250 holds "€" and "Ł".
    auto plain = cad::dxf::readBuffer(drawing(header("AC1015", "DOS852"), "\x9D"), "t");
    plain->addLayer(QStringLiteral("€uro"));
    saved = cad::dxf::writeBuffer(*plain);
    EXPECT_TRUE(saved.contains("$DWGCODEPAGE\n  3\nANSI_1250\n"));
    EXPECT_TRUE(saved.contains("\n\xA3\n"));
}

TEST(DxfCodePage, EzdxfReadsBackWhatWeSavedOfEachPage) {
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {"-c", "import ezdxf"});
    probe.waitForFinished(30000);
    if (probe.exitCode() != 0) GTEST_SKIP() << "python3-ezdxf is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = QStringLiteral(SUITE_SOURCE_DIR "/tests/platform/cad/dxf/code_pages.py");
    cadtest::RunPythonScript(script, {"make", dir.path()});
    for (const char* name : {"cp1250", "cp852", "noheader", "upper", "utf8bom"}) {
        SCOPED_TRACE(name);
        auto db = cad::dxf::readFile(dir.filePath(QString::fromLatin1(name) + ".dxf"));
        const QString out = dir.filePath(QString::fromLatin1(name) + "-saved.dxf");
        cad::dxf::writeFile(*db, out);
        const QJsonObject r =
            QJsonDocument::fromJson(cadtest::RunPythonScript(script, {"read", out})).object();
        EXPECT_EQ(r["page"].toString(),
                  QLatin1String(name) == QLatin1String("cp852") ? "DOS852" : "ANSI_1250");
        EXPECT_FALSE(r["bytes_lost"].toBool());
        EXPECT_EQ(r["text"].toString(), QStringLiteral("Skrzyżowanie Źródłowa-Łąkowa"));
        EXPECT_EQ(r["text_layer"].toString(), QStringLiteral("Oś jezdni ŁĄCZNIK"));
        EXPECT_TRUE(r["layers"].toArray().contains(QStringLiteral("Oś jezdni ŁĄCZNIK")));
        EXPECT_EQ(r["block"].toString(), QStringLiteral("Sygnalizator ŹŻ"));
        EXPECT_EQ(r["attdef"].toArray(), QJsonArray{"NAZWA"});
        EXPECT_EQ(r["attrib"].toArray(), (QJsonArray{QJsonArray{"NAZWA", QStringLiteral("Słup Ęśćń")}}));
    }
}

}  // namespace
