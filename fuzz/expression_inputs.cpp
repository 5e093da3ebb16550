// Writes what the expression target starts from, both taken from the function library itself
// so that they cannot fall behind it: the libFuzzer dictionary (every function name, the words
// and signs of the language, the codes of the number and date masks), and one seed per
// function, a call with arguments of the kinds it takes.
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

// An argument of each kind the library checks (see TQRFunctionEntry::Data).
QByteArray argumentOf(char kind)
{
    switch (kind) {
    case 'N':
        return "2.5";
    case 'S':
        return "'Ab c'";
    case 'D':
        return "NOW";
    case 'B':
        return "1 < 2";
    default:
        return "7";
    }
}

// A call of the entry, then a mask line.
QByteArray callOf(const TQRFunctionEntry& entry)
{
    QByteArray call(entry.Name);
    if (entry.ArgumentCount() > 0) {
        QByteArrayList arguments;
        for (int i = 0; i < entry.ArgumentCount(); ++i)
            arguments.append(argumentOf(entry.Data[i + 1]));
        call += '(' + arguments.join(", ") + ')';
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
        if (!writeFile(seeds + QLatin1Char('/') + entry.NameText().toLower(), callOf(entry)))
            return 1;
    }
    for (const char* tokens : {LanguageTokens, MaskTokens})
        for (const QByteArray& token : QByteArray(tokens).split(' '))
            text += quoted(token);
    return writeFile(QString::fromLocal8Bit(argv[1]), text) ? 0 : 1;
}
