// Writes what the expression target starts from, both taken from the function library itself
// so that they cannot fall behind it: the libFuzzer dictionary (every function name, the words
// and signs of the language, the codes of the number and date masks), and seeds that call
// each function with arguments of the kinds it takes, of other kinds, and empty.
//   fuzz_expression_inputs DICTIONARY SEED-FOLDER

#include "platform/report/functions.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

// The language's own words and signs (the parser reads nothing else), blank-separated.
const char LanguageTokens[] =
    "AND OR NOT TRUE FALSE <> <= >= '' ' ( ) , . 1E308 -0.5 9223372036854775807";

// What the masks give a meaning to (everything else is copied as it stands): numbers, then
// dates and times.
const char MaskTokens[] = "0 # . , ; E+ E- e+ e- \" ' "
                          "c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z "
                          "zzz t tt am/pm a/p ampm AM/PM / :";

QByteArray quoted(const QByteArray& token)
{
    QByteArray line = "\"";
    for (char c : token) {
        if (c == '"' || c == '\\')
            line += '\\';
        line += c;
    }
    return line + "\"\n";
}

// The kinds of argument a seed passes: the right ones, the wrong ones (the checks' messages),
// or aggregates that hold nothing yet (null, as for an empty field).
enum class TSeedArguments { Right, Wrong, Empty };

// An argument for a parameter of `kind` (see TQRFunctionEntry::Data).
QByteArray argumentOf(char kind, TSeedArguments arguments)
{
    if (arguments == TSeedArguments::Empty)
        return "MAX(1)";
    const bool right = arguments == TSeedArguments::Right;
    switch (kind) {
    case 'N':
        return right ? "2.5" : "'x'";
    case 'S':
        return right ? "'Ab c'" : "3";
    case 'D':
        return right ? "NOW" : "'31/02/2024'";
    case 'B':
        return right ? "1 < 2" : "4";
    default:
        return right ? "7" : "'7'";
    }
}

// A call of the entry, then a mask line.
QByteArray callOf(const TQRFunctionEntry& entry, TSeedArguments arguments)
{
    QByteArray call(entry.Name);
    if (entry.ArgumentCount() > 0) {
        QByteArrayList list;
        for (int i = 0; i < entry.ArgumentCount(); ++i)
            list.append(argumentOf(entry.Data[i + 1], arguments));
        call += '(' + list.join(", ") + ')';
    }
    return call + "\n#,##0.00;(0.0E+00)";
}

bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DICTIONARY SEED-FOLDER\n", argv[0]);
        return 2;
    }
    const QString seeds = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(seeds)) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }
    QByteArray text = "# Made by fuzz_expression_inputs from the function library.\n";
    for (const TQRFunctionEntry& entry : QRFunctionLibrary()) {
        const QByteArray name(entry.Name);
        text += quoted(name);
        if (entry.ArgumentCount() > 0)
            text += quoted(name + '(');
        const QString seed = seeds + QLatin1Char('/') + entry.NameText().toLower();
        if (!writeFile(seed, callOf(entry, TSeedArguments::Right)))
            return 1;
        if (entry.ArgumentCount() > 0 &&
            (!writeFile(seed + QStringLiteral("-wrong"), callOf(entry, TSeedArguments::Wrong)) ||
             !writeFile(seed + QStringLiteral("-empty"), callOf(entry, TSeedArguments::Empty))))
            return 1;
    }
    for (const char* tokens : {LanguageTokens, MaskTokens})
        for (const QByteArray& token : QByteArray(tokens).split(' '))
            text += quoted(token);
    return writeFile(QString::fromLocal8Bit(argv[1]), text) ? 0 : 1;
}
