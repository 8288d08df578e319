// Text in DXF files: the drawing's code page (any page $DWGCODEPAGE can name, converted by the C
// library's iconv), UTF-8 from R2007 on and in files naming it, and the \U+XXXX escapes for
// characters the page lacks.
// A byte the page leaves undefined (or any byte ≥ 0x80 of a page we cannot convert) is read as the
// lone surrogate U+DC00 + byte and written back as that byte, so a drawing opened and saved keeps it.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace cad::dxf {

class CodePage {
public:
    // `name` as in $DWGCODEPAGE, in any case and spelling ("ANSI_1250", "CP1250", "cp852", "DOS852");
    // `utf8` for R2007 and later files, and older ones found to hold UTF-8; a value that is no valid
    // UTF-8 was written in the page named, and is read so. A file naming "UTF-8" is UTF-8 whatever
    // its version, its stray bytes kept. With `lettersEscaped`, every character past ASCII is written as
    // its escape (bytes kept as read stay bytes).
    CodePage(const QString& name, bool utf8, bool lettersEscaped = false);
    ~CodePage();
    CodePage(const CodePage&);
    CodePage& operator=(const CodePage&);
    // Decodes a value, resolving \U+XXXX escapes of characters past ASCII.
    QString decode(const char* data, qsizetype size) const;
    // Encodes a value; characters outside the code page become \U+XXXX.
    QByteArray encode(const QString& text) const;
    // The same, appended to `out`.
    void encodeTo(const QString& text, QByteArray& out) const;
    // True when every character of the text has a byte in this page.
    bool canEncode(const QString& text) const;
    bool canEncode(char16_t u) const;
    // The name written to $DWGCODEPAGE: the usual spelling ("ANSI_1250", "DOS852") of a known page,
    // the name as read for one this class cannot convert.
    QString name() const;
    // False for a page the converter does not serve: its bytes past ASCII are kept, not read.
    bool supported() const;
    // Whether text is read and written as UTF-8.
    bool utf8() const { return utf8_; }
    // The usual spelling of a page's name, empty when the name is no code page we know.
    static QString canonicalName(const QString& name);
    // A byte kept as read stands for itself in the text as this character.
    static bool isKeptByte(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

private:
    struct Page;
    std::shared_ptr<const Page> page_;
    bool utf8_;
    bool lettersEscaped_;
};

// Whether a file's bytes hold UTF-8 text although its version predates UTF-8 files: a UTF-8 byte
// order mark, or every byte sequence valid UTF-8 and at least one not ASCII.
bool looksLikeUtf8(const QByteArray& data);

}  // namespace cad::dxf
