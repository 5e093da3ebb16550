#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

// The program's settings in the ini style of the class library's registry access: sections
// holding named string values. Backed by QSettings in ini format (organisation "Brisko",
// application "QrKelmar", so ~/.config/Brisko/QrKelmar.ini). A "\" in a section name makes a
// subsection ("Config\SpeedBar"), as a subkey in the registry. Section and value names are
// matched without regard to case, as the registry does; a new name is stored as first written.
// Every value is a string: integers are decimal text, Booleans "1" / "0".
//
// A damaged file never stops the program: what can be read is used, the rest reads as defaults,
// and a copy of the file is kept beside it before anything is written over it (see Damaged()).
class TRegIniFile
{
public:
    // The program's own settings file.
    TRegIniFile();
    // Another file, for tests and tools.
    explicit TRegIniFile(const QString& fileName);
    ~TRegIniFile();
    TRegIniFile(const TRegIniFile&) = delete;
    TRegIniFile& operator=(const TRegIniFile&) = delete;

    static QString DefaultFileName();
    QString FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    void WriteString(const QString& section, const QString& ident, const QString& value);
    // Decimal, or hexadecimal after "0x", "0X" or "$"; blanks around the number are allowed.
    // A missing value or a text that is no 32-bit number gives `def`.
    int ReadInteger(const QString& section, const QString& ident, int def) const;
    void WriteInteger(const QString& section, const QString& ident, int value);
    // Read as an integer, non-zero meaning true; a value that is no number gives `def`.
    bool ReadBool(const QString& section, const QString& ident, bool def) const;
    void WriteBool(const QString& section, const QString& ident, bool value);

    // The names of the values in the section (not of its subsections), as stored.
    QStringList ReadSection(const QString& section) const;
    // "Name=Value" for each value of the section.
    QStringList ReadSectionValues(const QString& section) const;
    // The top-level sections.
    QStringList ReadSections() const;
    // Removes the section with its values and subsections.
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& ident);
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;

    // Writes pending changes to disk (the destructor does too). False, with ErrorString() set,
    // when the file could not be written.
    bool UpdateFile();
    // What went wrong with the file, for the user: "" when nothing did.
    QString ErrorString() const { return m_error; }
    // The file could not be read as a whole; a copy was kept in DamagedCopyName().
    bool Damaged() const { return m_damaged; }
    QString DamagedCopyName() const { return m_fileName + QStringLiteral(".damaged"); }

private:
    void Open();
    // The stored QSettings key of a value or a section, matched without case; the key as it
    // would be written when nothing matches yet.
    QString SectionPath(const QString& section, bool* exists = nullptr) const;
    QString ValueKey(const QString& section, const QString& ident, bool* exists = nullptr) const;
    void KeepDamagedCopy(const QString& why);

    QString m_fileName;
    std::unique_ptr<QSettings> m_settings;
    QString m_error;
    bool m_damaged = false;
    bool m_memoryOnly = false; // a damaged file that could not be kept: nothing is written
};
