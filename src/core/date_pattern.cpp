/*
 * Converts dates to and from the settings file's patterns. tokenize splits a pattern into field
 * tokens and literal characters, and format and parse both walk that same token list, so a pattern
 * reads the same way in both directions. parse starts from 1 January 2000 at midnight, so fields
 * the pattern lacks keep those values.
 */
#include "core/date_pattern.h"

namespace {

struct Token {
    enum Kind { Literal, Year4, Year2, Month, Day, Hour, Minute, Second } kind;
    QChar ch;
};

// Matching ignores case and tries the longest token first, so yyyy becomes one Year4 and not two
// Year2. For example "dd.mm.yyyy" gives Day, '.', Month, '.', Year4. A letter that is not doubled,
// such as a single m, becomes a literal in its original case.
QList<Token> tokenize(const QString &pattern)
{
    QList<Token> out;
    for (int i = 0; i < pattern.size();) {
        const QString rest = pattern.mid(i).toLower();
        if (rest.startsWith(QLatin1String("yyyy"))) {
            out.append(Token{Token::Year4, {}});
            i += 4;
        } else if (rest.startsWith(QLatin1String("yy"))) {
            out.append(Token{Token::Year2, {}});
            i += 2;
        } else if (rest.startsWith(QLatin1String("mm"))) {
            out.append(Token{Token::Month, {}});
            i += 2;
        } else if (rest.startsWith(QLatin1String("dd"))) {
            out.append(Token{Token::Day, {}});
            i += 2;
        } else if (rest.startsWith(QLatin1String("hh"))) {
            out.append(Token{Token::Hour, {}});
            i += 2;
        } else if (rest.startsWith(QLatin1String("nn"))) {
            out.append(Token{Token::Minute, {}});
            i += 2;
        } else if (rest.startsWith(QLatin1String("ss"))) {
            out.append(Token{Token::Second, {}});
            i += 2;
        } else {
            out.append(Token{Token::Literal, pattern.at(i)});
            ++i;
        }
    }
    return out;
}

// Pads with zeros to at least two digits, so 7 gives "07"; wider numbers are not cut.
QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

namespace DatePattern {

QString format(const QDateTime &t, const QString &pattern)
{
    QString out;
    const QDate d = t.date();
    const QTime tm = t.time();
    for (const Token &tok : tokenize(pattern)) {
        switch (tok.kind) {
        case Token::Literal: out += tok.ch; break;
        case Token::Year4: out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')); break;
        // Keeps only the last two digits, so 2024 prints "24".
        case Token::Year2: out += two(d.year() % 100); break;
        case Token::Month: out += two(d.month()); break;
        case Token::Day: out += two(d.day()); break;
        case Token::Hour: out += two(tm.hour()); break;
        case Token::Minute: out += two(tm.minute()); break;
        case Token::Second: out += two(tm.second()); break;
        }
    }
    return out;
}

// A date alone formats as its midnight, so time tokens print 00.
QString format(const QDate &d, const QString &pattern) { return format(QDateTime(d, QTime(0, 0)), pattern); }

QDateTime parse(const QString &text, const QString &pattern)
{
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int pos = 0;
    // Reads exactly n characters, and each must pass isDigit as well as converting with toInt. On
    // failure pos stays where it was.
    auto digits = [&](int n, int &value) {
        if (pos + n > text.size())
            return false;
        bool ok = false;
        const int v = QStringView(text).mid(pos, n).toInt(&ok);
        if (!ok)
            return false;
        for (int k = 0; k < n; ++k)
            if (!text.at(pos + k).isDigit())
                return false;
        value = v;
        pos += n;
        return true;
    };
    for (const Token &tok : tokenize(pattern)) {
        bool ok = true;
        switch (tok.kind) {
        case Token::Literal:
            // A literal must match exactly, case included. pos moves on even after a mismatch, but
            // the mismatch returns at once.
            ok = pos < text.size() && text.at(pos) == tok.ch;
            ++pos;
            break;
        case Token::Year4: ok = digits(4, year); break;
        case Token::Year2:
            ok = digits(2, year);
            // A two-digit year always falls in 2000-2099, so "24" reads as 2024.
            year += 2000;
            break;
        case Token::Month: ok = digits(2, month); break;
        case Token::Day: ok = digits(2, day); break;
        case Token::Hour: ok = digits(2, hour); break;
        case Token::Minute: ok = digits(2, minute); break;
        case Token::Second: ok = digits(2, second); break;
        }
        if (!ok)
            return {};
    }
    // Leftover text fails the parse, so "2024-01-05 10:00" does not fit "yyyy-mm-dd".
    if (pos != text.size())
        return {};
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    // Out-of-range fields such as month 13 or 31 February make QDate or QTime invalid, and the
    // result is then invalid.
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

QString canonical(const QDateTime &t) { return t.isValid() ? format(t, kCanonical) : QString(); }

// Tries the full form, then the form without seconds, then the date alone. The first that fits
// wins.
QDateTime fromCanonical(const QString &text)
{
    QDateTime t = parse(text, kCanonical);
    if (!t.isValid())
        t = parse(text, QStringLiteral("yyyy-mm-dd hh:nn"));
    if (!t.isValid())
        t = parse(text, QStringLiteral("yyyy-mm-dd"));
    return t;
}

}  // namespace DatePattern
