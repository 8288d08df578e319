// Code pages through glibc's iconv. A single-byte page is asked once for each of its 128 upper bytes
// and then served from that table (fast, and safe from any thread); a double-byte page is converted
// value by value under a lock, since one iconv descriptor keeps state between calls.
#include "platform/cad/dxf/CodePage.h"

#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <mutex>
#include <vector>

namespace cad::dxf {

namespace {

constexpr char16_t keptBase = 0xDC00;

void appendEscape(QByteArray& out, char16_t u) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", unsigned(u));
    out += "\\U+";
    out += buf;
}

// The length of the valid UTF-8 sequence at `p`, 0 when there is none (overlong forms, surrogates
// and code points past U+10FFFF are not valid).
int utf8Sequence(const unsigned char* p, qsizetype left) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    int n = 0;
    char32_t min = 0, code = 0;
    if ((c & 0xE0) == 0xC0)
        n = 2, min = 0x80, code = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        n = 3, min = 0x800, code = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        n = 4, min = 0x10000, code = c & 0x07;
    else
        return 0;
    if (left < n) return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

bool isUtf8(const char* data, qsizetype size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size;) {
        const int n = utf8Sequence(p + i, size - i);
        if (!n) return false;
        i += n;
    }
    return true;
}

// UTF-8 text; a byte of no valid sequence is kept as itself.
QString decodeUtf8(const char* data, qsizetype size) {
    QString out;
    out.reserve(size);
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    qsizetype run = 0;  // start of the valid run not yet appended
    for (qsizetype i = 0; i < size;) {
        const int n = utf8Sequence(p + i, size - i);
        if (n) {
            i += n;
            continue;
        }
        out += QString::fromUtf8(data + run, i - run);
        out += QChar(char16_t(keptBase + p[i]));
        run = ++i;
    }
    out += QString::fromUtf8(data + run, size - run);
    return out;
}

// The code of the \U+XXXX escape at `i` (either case, exactly four hex digits), -1 when none is there.
int escapeAt(const QString& in, qsizetype i) {
    if (i + 7 > in.size() || in.at(i) != QLatin1Char('\\') || in.at(i + 1).toUpper() != QLatin1Char('U') ||
        in.at(i + 2) != QLatin1Char('+'))
        return -1;
    int code = 0;
    for (qsizetype k = i + 3; k < i + 7; ++k) {
        const char16_t c = in.at(k).unicode();
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) return -1;
        code = code * 16 + digit;
    }
    return code;
}

// Writers escape the letters their page lacks, which are never ASCII. Only such an escape is read as
// its character: an escaped ASCII character could join its neighbours into another escape, or be a
// control a value cannot carry, and a kept byte's mark would be saved as that byte. Those stay the
// escape's text, which a save writes back as it stands; a kept byte's mark completing a surrogate
// pair is read, as the pair is written back as two escapes.
QString resolveEscapes(const QString& in) {
    QString resolved;
    resolved.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const int code = escapeAt(in, i);
        const bool pairs = QChar::isLowSurrogate(char32_t(code)) && !resolved.isEmpty() &&
                           resolved.back().isHighSurrogate();
        if (code >= 0x80 && (!CodePage::isKeptByte(char16_t(code)) || pairs)) {
            resolved.append(QChar(char16_t(code)));
            i += 6;
            continue;
        }
        resolved.append(in.at(i));
    }
    return resolved;
}

const std::vector<int>& ansiPages() {
    static const std::vector<int> pages{874, 932, 936, 949, 950, 1250, 1251, 1252, 1253,
                                        1254, 1255, 1256, 1257, 1258, 1361};
    return pages;
}

const std::vector<int>& dosPages() {
    static const std::vector<int> pages{437, 850, 852, 855, 857, 860, 861, 862, 863, 864, 865, 866, 869};
    return pages;
}

// The name iconv knows a page by.
QByteArray iconvName(const QString& canonical) {
    if (canonical == QLatin1String("ANSI_1361")) return "JOHAB";
    if (canonical == QLatin1String("KSC5601")) return "EUC-KR";
    if (canonical.startsWith(QLatin1String("ANSI_"))) return "CP" + canonical.mid(5).toLatin1();
    if (canonical.startsWith(QLatin1String("DOS"))) return "CP" + canonical.mid(3).toLatin1();
    if (canonical.startsWith(QLatin1String("ISO8859-"))) return "ISO-8859-" + canonical.mid(8).toLatin1();
    return canonical.toLatin1();  // MACINTOSH, BIG5, GB2312
}

}  // namespace

struct CodePage::Page {
    QString name;
    bool supported = false;
    bool utf8 = false;  // the page named "UTF-8"
    bool singleByte = true;
    char16_t decodeTable[128] = {};  // bytes 0x80..0xFF; 0 where the page leaves the byte undefined
    std::vector<unsigned char> encodeTable;  // by UTF-16 unit; 0 where the page has no byte
    iconv_t toUnicode = iconv_t(-1);
    iconv_t fromUnicode = iconv_t(-1);
    mutable std::mutex lock;

    ~Page() {
        if (toUnicode != iconv_t(-1)) iconv_close(toUnicode);
        if (fromUnicode != iconv_t(-1)) iconv_close(fromUnicode);
    }

    void open(const QByteArray& iconvPage) {
        toUnicode = iconv_open("UTF-16LE", iconvPage.constData());
        fromUnicode = iconv_open(iconvPage.constData(), "UTF-16LE");
        supported = toUnicode != iconv_t(-1) && fromUnicode != iconv_t(-1);
        if (!supported) return;
        for (int b = 0x80; b <= 0xFF; ++b) {
            char in[1] = {char(b)};
            char16_t units[4] = {};
            const qsizetype got = toUtf16(in, 1, units, sizeof units);
            if (got == -2) singleByte = false;  // a lead byte of a double-byte page
            if (got == 1) decodeTable[b - 0x80] = units[0];
        }
        if (!singleByte) return;
        encodeTable.assign(0x10000, 0);
        for (int b = 0x80; b <= 0xFF; ++b)
            if (const char16_t u = decodeTable[b - 0x80]; u >= 0x80 && !encodeTable[u]) encodeTable[u] = b;
    }

    // Converts bytes to UTF-16 units: their count, -1 for a byte the page does not define, -2 for
    // bytes that begin a sequence left unfinished.
    qsizetype toUtf16(const char* data, size_t size, char16_t* units, size_t room) const {
        iconv(toUnicode, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(data);
        char* out = reinterpret_cast<char*>(units);
        size_t inLeft = size, outLeft = room;
        const size_t rc = iconv(toUnicode, &in, &inLeft, &out, &outLeft);
        const int err = errno;
        // Pages that compose (Vietnamese) hold the last letter back until told the text ended.
        iconv(toUnicode, nullptr, nullptr, &out, &outLeft);
        if (rc == size_t(-1)) return err == EINVAL ? -2 : -1;
        return qsizetype((room - outLeft) / 2);
    }

    QString decodeMultiByte(const char* data, qsizetype size) const {
        std::lock_guard<std::mutex> guard(lock);
        QString out;
        std::vector<char16_t> units(size_t(size) * 2 + 4);
        const auto* bytes = reinterpret_cast<const unsigned char*>(data);
        qsizetype i = 0;
        while (i < size) {
            iconv(toUnicode, nullptr, nullptr, nullptr, nullptr);
            char* in = const_cast<char*>(data + i);
            char* o = reinterpret_cast<char*>(units.data());
            size_t inLeft = size_t(size - i), outLeft = units.size() * 2;
            const size_t rc = iconv(toUnicode, &in, &inLeft, &o, &outLeft);
            iconv(toUnicode, nullptr, nullptr, &o, &outLeft);
            out.append(reinterpret_cast<const QChar*>(units.data()),
                       qsizetype(units.size() - outLeft / 2));
            i = size - qsizetype(inLeft);
            if (rc != size_t(-1)) break;
            // A byte the page does not define, or a sequence cut off at the end: kept as read.
            out.append(QChar(char16_t(keptBase + bytes[i])));
            ++i;
        }
        return out;
    }

    // Bytes for one character (one or two UTF-16 units), false when the page has none.
    bool fromUtf16(const char16_t* units, int count, QByteArray& out) const {
        if (singleByte) {
            const unsigned char b = count == 1 ? encodeTable[units[0]] : 0;
            if (b) out.append(char(b));
            return b != 0;
        }
        std::lock_guard<std::mutex> guard(lock);
        iconv(fromUnicode, nullptr, nullptr, nullptr, nullptr);
        char buf[16];
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
        char* o = buf;
        size_t inLeft = size_t(count) * 2, outLeft = sizeof buf;
        if (iconv(fromUnicode, &in, &inLeft, &o, &outLeft) == size_t(-1)) return false;
        iconv(fromUnicode, nullptr, nullptr, &o, &outLeft);
        out.append(buf, qsizetype(sizeof buf - outLeft));
        return true;
    }
};

QString CodePage::canonicalName(const QString& name) {
    QString s = name.trimmed().toUpper();
    s.remove(QRegularExpression(QStringLiteral("[-_ ]")));
    if (s == QLatin1String("MACINTOSH") || s == QLatin1String("MAC") || s == QLatin1String("MACROMAN"))
        return QStringLiteral("MACINTOSH");
    if (s == QLatin1String("BIG5") || s == QLatin1String("GB2312") || s == QLatin1String("KSC5601")) return s;
    if (s == QLatin1String("JOHAB")) return QStringLiteral("ANSI_1361");
    if (s == QLatin1String("UTF8")) return QStringLiteral("UTF-8");
    static const QRegularExpression iso(QStringLiteral("^ISO8859(\\d{1,2})$"));
    if (const auto m = iso.match(s); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        return n >= 1 && n <= 16 ? QStringLiteral("ISO8859-%1").arg(n) : QString();
    }
    static const QRegularExpression numbered(QStringLiteral("^(ANSI|CP|DOS|WINDOWS|WIN|IBM|MS)?(\\d{3,4})$"));
    const auto m = numbered.match(s);
    if (!m.hasMatch()) return {};
    const int n = m.captured(2).toInt();
    const auto has = [n](const std::vector<int>& list) { return std::find(list.begin(), list.end(), n) != list.end(); };
    if (has(ansiPages())) return QStringLiteral("ANSI_%1").arg(n);
    if (has(dosPages())) return QStringLiteral("DOS%1").arg(n);
    return {};
}

CodePage::CodePage(const QString& name, bool utf8, bool lettersEscaped)
    : utf8_(utf8), lettersEscaped_(lettersEscaped) {
    // Pages are shared: each is built once, and a reader opening many drawings asks iconv once.
    static std::mutex cacheLock;
    static std::map<QString, std::shared_ptr<const Page>> cache;
    const QString canonical = canonicalName(name);
    const QString key = canonical.isEmpty() ? QLatin1Char('?') + name.trimmed() : canonical;
    std::lock_guard<std::mutex> guard(cacheLock);
    auto& slot = cache[key];
    if (!slot) {
        auto page = std::make_shared<Page>();
        page->name = canonical.isEmpty() ? name.trimmed() : canonical;
        if (canonical == QLatin1String("UTF-8"))
            page->supported = page->utf8 = true;  // served by our own UTF-8 code, not iconv
        else if (!canonical.isEmpty())
            page->open(iconvName(canonical));
        slot = std::move(page);
    }
    page_ = slot;
    if (page_->utf8) utf8_ = true;
}

CodePage::~CodePage() = default;
CodePage::CodePage(const CodePage&) = default;
CodePage& CodePage::operator=(const CodePage&) = default;

QString CodePage::name() const {
    return page_->name;
}

bool CodePage::supported() const {
    return page_->supported;
}

QString CodePage::decode(const char* data, qsizetype size) const {
    bool ascii = true;
    bool escapes = false;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 0x80)
            ascii = false;
        else if (c == '\\' && i + 2 < size && (data[i + 1] == 'U' || data[i + 1] == 'u') && data[i + 2] == '+')
            escapes = true;
    }
    QString out;
    if (ascii) {
        out = QString::fromLatin1(data, size);
    } else if (utf8_ && (page_->utf8 || isUtf8(data, size))) {
        out = decodeUtf8(data, size);
    } else if (page_->supported && !page_->singleByte) {
        out = page_->decodeMultiByte(data, size);
    } else {
        out.resize(size);
        QChar* p = out.data();
        for (qsizetype i = 0; i < size; ++i) {
            const unsigned char c = static_cast<unsigned char>(data[i]);
            const char16_t u = c < 0x80 ? char16_t(c) : page_->decodeTable[c - 0x80];
            p[i] = QChar(u ? u : char16_t(keptBase + c));
        }
    }
    return escapes ? resolveEscapes(out) : out;
}

bool CodePage::canEncode(char16_t u) const {
    if (u < 0x80 || utf8_ || isKeptByte(u)) return true;
    QByteArray scratch;
    return !QChar::isSurrogate(u) && page_->supported && page_->fromUtf16(&u, 1, scratch);
}

bool CodePage::canEncode(const QString& text) const {
    for (QChar ch : text)
        if (!canEncode(ch.unicode())) return false;
    return true;
}

QByteArray CodePage::encode(const QString& text) const {
    QByteArray out;
    encodeTo(text, out);
    return out;
}

void CodePage::encodeTo(const QString& text, QByteArray& out) const {
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    // A UTF-8 file's value that was no UTF-8 was read in the page, its undefined bytes kept; written
    // as UTF-8 around those bytes it would read back as neither. It is written in the page, as read.
    bool keepsBytes = false;
    for (qsizetype i = 0; i < n && utf8_ && !page_->utf8 && !keepsBytes; ++i)
        keepsBytes = isKeptByte(units[i]) && !(i > 0 && QChar::isHighSurrogate(units[i - 1]));
    const bool asUtf8 = utf8_ && !keepsBytes;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i];
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        const bool pair = QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]);
        if (!pair && isKeptByte(u)) {
            out.append(char(u - keptBase));
            continue;
        }
        if (asUtf8 && !lettersEscaped_ && (pair || !QChar::isSurrogate(u))) {
            out += QStringView(units + i, pair ? 2 : 1).toUtf8();
        } else if (lettersEscaped_ || (!pair && QChar::isSurrogate(u)) || !page_->supported ||
                   !page_->fromUtf16(units + i, pair ? 2 : 1, out)) {
            appendEscape(out, u);
            if (pair) appendEscape(out, units[i + 1]);
        }
        if (pair) ++i;
    }
}

bool looksLikeUtf8(const QByteArray& data) {
    if (data.startsWith("\xEF\xBB\xBF")) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    bool wide = false;
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80) {
            ++i;
            // A base map is mostly ASCII: eight bytes at a time.
            quint64 word;
            while (i + 8 <= size && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080ULL) == 0)) i += 8;
            continue;
        }
        const int n = utf8Sequence(p + i, size - i);
        if (!n) return false;
        wide = true;
        i += n;
    }
    return wide;
}

}  // namespace cad::dxf
