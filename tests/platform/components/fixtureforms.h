#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

// The real form files of the shared fixtures: text forms, and binary forms behind a 16-bit
// resource header (FF, type 000A, NUL-terminated name, flags word, 32-bit size, TPF0 ...).
namespace fixtureforms {

inline QStringList allFiles()
{
    QStringList files;
    const QDir root(QStringLiteral(KEL_FIXTURES_DIR "/forms"));
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString& file :
             QDir(root.filePath(folder)).entryList({QStringLiteral("*.dfm")}, QDir::Files))
            files.append(folder + QLatin1Char('/') + file);
    return files;
}

// The reports of one accounting program among the fixtures, by the name their file ends in.
inline QStringList reportNames()
{
    return {"BatchReport",
            "CreditorAgeAnalysisReport",
            "DataIntegrityCheckReport",
            "DebtorStatementReport",
            "DocumentsReport",
            "GLLedgerReport",
            "Labels",
            "UserReportReport"};
}

inline QString reportPath(const QString& name)
{
    return QStringLiteral(KEL_FIXTURES_DIR "/forms/fjcarazo__Contabilidad/"
                                           "trunk__sources__OSFinancials__Reports__%1.dfm")
        .arg(name);
}

inline QByteArray read(const QString& relativePath)
{
    QFile file(QStringLiteral(KEL_FIXTURES_DIR "/forms/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool isBinary(const QByteArray& data)
{
    return data.startsWith("\xFF\x0A\x00");
}

// The component stream inside a binary form's resource; empty when the header is damaged.
inline QByteArray resourceData(const QByteArray& data)
{
    qsizetype pos = 3;
    const qsizetype nameEnd = data.indexOf('\0', pos);
    if (nameEnd < 0 || nameEnd + 7 > data.size())
        return {};
    pos = nameEnd + 1 + 2;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + pos);
    const quint32 size = p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
    pos += 4;
    if (pos + qsizetype(size) > data.size())
        return {};
    return data.mid(pos, size);
}

inline QByteArray withLf(QByteArray text)
{
    return text.replace("\r\n", "\n");
}

} // namespace fixtureforms
