/*
 * Stores named text values in sections of an ini file, on top of QSettings. A section is a path of
 * segments separated by backslashes and becomes nested QSettings groups. A lookup walks that path,
 * then matches the value name, both without regard to case, and yields the full key in its stored
 * spelling for reading, writing or deleting. Numbers and booleans are parsed from the text.
 * Opening decides what backs the object: the ini file, or settings in memory when the file must
 * not be written over.
 */
#include "reginifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Real settings stay far below this; a larger file is not ours to read into memory.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// QSettings takes "/" as its group separator; a name keeps any "/" (and "%", so the mapping
// is reversible) through percent escapes of our own.
QString EncodeName(const QString& name)
{
    QString s = name;
    // The percent sign goes first: "a/b" becomes "a%2Fb", and in the other order the new "%" would
    // be escaped again to "a%252Fb".
    s.replace(u'%', QLatin1String("%25"));
    s.replace(u'/', QLatin1String("%2F"));
    return s;
}

QString DecodeName(const QString& stored)
{
    QString s = stored;
    // The reverse order of EncodeName. The name "%2F" is stored as "%252F"; undoing "%25" first
    // would turn it into "%2F" and then into "/". Hand-written "%2f" is accepted too.
    s.replace(QLatin1String("%2F"), QLatin1String("/"), Qt::CaseInsensitive);
    s.replace(QLatin1String("%25"), QLatin1String("%"));
    return s;
}

// Empty parts are dropped, so leading, trailing and doubled backslashes make no difference. An
// empty section gives no segments and means the root.
QStringList SectionSegments(const QString& section)
{
    return section.split(u'\\', Qt::SkipEmptyParts);
}

// The stored name among `names` that equals `name` without regard to case.
QString MatchName(const QStringList& names, const QString& name)
{
    // The first match wins. Callers take an empty result as "not there".
    for (const QString& stored : names)
        if (DecodeName(stored).compare(name, Qt::CaseInsensitive) == 0)
            return stored;
    return {};
}

// At the root there is no leading slash.
QString JoinKey(const QString& path, const QString& name)
{
    return path.isEmpty() ? name : path + u'/' + name;
}

// A value as the text it stood for. QSettings turns unquoted commas into lists and "@..."
// forms into other types; a hand-edited or damaged file may hold either.
std::optional<QString> ValueText(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        // The line a,b is read as a list of two and becomes "a,b" again.
        return value.toStringList().join(u',');
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        if (value.canConvert<QString>())
            return value.toString();
        return std::nullopt;
    }
}

// Decimal with an optional sign, or hexadecimal after "0x", "0X" or "$" (a 32-bit pattern, as
// the class library reads "$FFFFFFFF" as -1). Never octal: "010" is ten.
std::optional<int> ParseInteger(const QString& text)
{
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    } else if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    }
    // The length limit keeps the sum below far inside 64 bits: ten decimal digits reach at most
    // 9999999999. Leading zeros count towards it.
    if (s.isEmpty() || s.size() > (base == 16 ? 8 : 10))
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : s) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
    }
    if (base == 16)
        value = qint32(quint32(value));
    if (negative)
        value = -value;
    // Checked after the sign is applied, so "-2147483648" passes while "2147483648" does not.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

// Keeps the settings in memory only: reads nothing, refuses every write, so a file it is
// pointed at stays untouched.
QSettings::Format MemoryOnlyFormat()
{
    // Static, so the format is registered once: QSettings has room for only a few custom formats,
    // and each registration takes one.
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("memory"), [](QIODevice&, QSettings::SettingsMap&) { return true; },
        [](QIODevice&, const QSettings::SettingsMap&) { return false; });
    return format;
}

// Settings in memory only, apart from those of the file itself (QSettings shares one cache
// per file name).
std::unique_ptr<QSettings> MemoryOnlySettings(const QString& fileName)
{
    return std::make_unique<QSettings>(fileName + QStringLiteral(".unsaved"), MemoryOnlyFormat());
}

// Opens a QSettings group for as long as it lives and closes it on every way out. Keys are
// relative to the open group, so calls that use a full key must come after the scope has ended. An
// empty path opens nothing and stays at the root.
class TGroupScope
{
public:
    TGroupScope(QSettings& settings, const QString& path)
        : m_settings(path.isEmpty() ? nullptr : &settings)
    {
        if (m_settings)
            m_settings->beginGroup(path);
    }
    ~TGroupScope()
    {
        if (m_settings)
            m_settings->endGroup();
    }

private:
    QSettings* m_settings;
};

// Whether QSettings will read a value line as it stands and write it back the same. Our own
// values are plain strings; QSettings writes them plain, quoted, "@@..." or "@String(...)".
bool ValueReadsWhole(QStringView value)
{
    value = value.trimmed();
    if (value.startsWith(u'@') && !value.startsWith(QLatin1String("@@")) &&
        !value.startsWith(QLatin1String("@String(")))
        return false;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == u'\\')
            ++i;
        else if (value.at(i) == u'"')
            quoted = !quoted;
        else if (value.at(i) == u';' && !quoted)
            return false; // the rest would be read as a comment
    }
    return !quoted;
}

// Whether the bytes look like an ini file QSettings will read as a whole.
bool LooksWhole(const QByteArray& data)
{
    if (data.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    if (decoder.hasError())
        return false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return false;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !ValueReadsWhole(line.mid(equals + 1)))
            return false;
    }
    return true;
}

} // namespace

TRegIniFile::TRegIniFile() : TRegIniFile(DefaultFileName()) {}

TRegIniFile::TRegIniFile(const QString& fileName) : m_fileName(fileName)
{
    Open();
}

TRegIniFile::~TRegIniFile() = default;

QString TRegIniFile::DefaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Brisko/QrKelmar.ini");
}

// Ends in one of three states: the ini file in use, the ini file in use after the old one was set
// aside (m_damaged), or memory only (m_memoryOnly). m_settings is set in each of them, and m_error
// holds the message whenever something was wrong.
void TRegIniFile::Open()
{
    const QFileInfo info(m_fileName);
    if (info.exists() && info.size() > kMaxFileSize) {
        // Too big to be ours: set it aside unread and start from the defaults.
        QFile::remove(DamagedCopyName());
        m_damaged = true;
        if (QFile::rename(m_fileName, DamagedCopyName()))
            m_error = QStringLiteral("The settings file %1 is too large to be a settings file and "
                                     "was not read. It was moved to %2; the program uses its "
                                     "default settings.")
                          .arg(m_fileName, DamagedCopyName());
        else
            m_error = QStringLiteral("The settings file %1 is too large to be a settings file and "
                                     "could not be moved aside. Remove or rename it; until then "
                                     "the program uses its default settings.")
                          .arg(m_fileName);
    }
    // The bytes are taken before QSettings opens the file, so the copy made below shows the file
    // as it was found.
    QByteArray original;
    if (!m_damaged && info.exists()) {
        QFile file(m_fileName);
        if (file.open(QIODevice::ReadOnly))
            original = file.read(std::min(info.size(), kMaxFileSize));
    }
    // Asks the disk again, because info still describes the file before the move. If the move
    // worked, the name is free and a new ini file starts there.
    if (m_damaged && QFileInfo::exists(m_fileName)) {
        // The oversized file could not be moved: leave it as it is.
        m_settings = MemoryOnlySettings(m_fileName);
        m_memoryOnly = true;
        return;
    }
    m_settings = std::make_unique<QSettings>(m_fileName, QSettings::IniFormat);
    if (!original.isEmpty() &&
        (m_settings->status() == QSettings::FormatError || !LooksWhole(original))) {
        // QSaveFile replaces an earlier copy only at commit, and commit is reached only after all
        // bytes were written. A failed attempt leaves the earlier copy alone.
        QSaveFile copy(DamagedCopyName());
        const bool kept = copy.open(QIODevice::WriteOnly) &&
                          copy.write(original) == original.size() && copy.commit();
        m_damaged = true;
        if (kept) {
            // Values nothing can read would be written back as they are and found damaged again.
            for (const QString& key : m_settings->allKeys())
                if (!ValueText(m_settings->value(key)))
                    m_settings->remove(key);
            m_error = QStringLiteral("The settings file %1 is damaged. The settings that could be "
                                     "read are used, the others are back to their defaults; the "
                                     "file as it was is kept in %2.")
                          .arg(m_fileName, DamagedCopyName());
            return;
        }
        // Without a copy the file must not be written over: keep what was read in memory.
        auto memory = MemoryOnlySettings(m_fileName);
        for (const QString& key : m_settings->allKeys())
            memory->setValue(key, m_settings->value(key));
        // The ini object was only read from, so it has nothing to write back when it is released
        // here.
        m_settings = std::move(memory);
        m_memoryOnly = true;
        m_error = QStringLiteral("The settings file %1 is damaged and no copy of it could be "
                                 "written to %2. The settings that could be read are used; "
                                 "changes are not saved until the file is repaired or removed.")
                      .arg(m_fileName, DamagedCopyName());
    }
}

// Resolves one segment per level. With a group stored as "forms", the section "Forms\Main" gives
// "forms/Main" even if "Main" is not there yet, so the path also serves for writing. After the
// first missing segment the rest is just encoded. The root has an empty path and reports exists as
// false.
QString TRegIniFile::SectionPath(const QString& section, bool* exists) const
{
    QString path;
    bool found = true;
    for (const QString& segment : SectionSegments(section)) {
        QString stored;
        if (found) {
            const TGroupScope scope(*m_settings, path);
            stored = MatchName(m_settings->childGroups(), segment);
        }
        if (stored.isEmpty()) {
            found = false;
            stored = EncodeName(segment);
        }
        path = JoinKey(path, stored);
    }
    if (exists)
        *exists = found && !path.isEmpty();
    return path;
}

QString TRegIniFile::ValueKey(const QString& section, const QString& ident, bool* exists) const
{
    bool sectionFound = false;
    const QString path = SectionPath(section, &sectionFound);
    QString stored;
    // The root never counts as found, yet it can hold values, so the empty path is let through.
    if (sectionFound || path.isEmpty()) {
        const TGroupScope scope(*m_settings, path);
        stored = MatchName(m_settings->childKeys(), ident);
    }
    if (exists)
        *exists = !stored.isEmpty();
    // An existing value keeps its stored spelling, so writing "WIDTH" updates "Width" instead of
    // adding a second key.
    return JoinKey(path, stored.isEmpty() ? EncodeName(ident) : stored);
}

QString TRegIniFile::ReadString(const QString& section, const QString& ident,
                                const QString& def) const
{
    if (ident.isEmpty())
        return def;
    bool exists = false;
    const QString key = ValueKey(section, ident, &exists);
    if (!exists)
        return def;
    // A stored value that has no text form gives the default too.
    return ValueText(m_settings->value(key)).value_or(def);
}

void TRegIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    if (ident.isEmpty())
        return;
    // Changes the settings in memory at once; UpdateFile brings them to the disk and tells whether
    // that worked.
    m_settings->setValue(ValueKey(section, ident), value);
}

int TRegIniFile::ReadInteger(const QString& section, const QString& ident, int def) const
{
    bool exists = false;
    const QString key = ValueKey(section, ident, &exists);
    if (!exists || ident.isEmpty())
        return def;
    const std::optional<QString> text = ValueText(m_settings->value(key));
    if (!text)
        return def;
    // Text that is no number, such as "abc", gives the default, not 0.
    return ParseInteger(*text).value_or(def);
}

void TRegIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TRegIniFile::ReadBool(const QString& section, const QString& ident, bool def) const
{
    // Any number but 0 is true. Words are not understood: a stored "true" or "yes" yields the
    // default.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TRegIniFile::ReadSection(const QString& section) const
{
    bool exists = false;
    const QString path = SectionPath(section, &exists);
    QStringList names;
    // An empty path is the root, whose values are listed although SectionPath reports it as not
    // existing.
    if (!exists && !path.isEmpty())
        return names;
    const TGroupScope scope(*m_settings, path);
    for (const QString& stored : m_settings->childKeys())
        if (const QString name = DecodeName(stored); !name.isEmpty())
            names.append(name);
    return names;
}

QStringList TRegIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    // Each name is looked up again by ReadString, which works because ReadSection returns decoded
    // names.
    for (const QString& name : ReadSection(section))
        lines.append(name + u'=' + ReadString(section, name, QString()));
    return lines;
}

QStringList TRegIniFile::ReadSections() const
{
    QStringList names;
    // Lists the top level only; nested sections such as "Forms\Main" show up as "Forms".
    for (const QString& stored : m_settings->childGroups())
        if (const QString name = DecodeName(stored); !name.isEmpty())
            names.append(name);
    return names;
}

void TRegIniFile::EraseSection(const QString& section)
{
    bool exists = false;
    const QString path = SectionPath(section, &exists);
    // Takes the nested sections along. The check matters: QSettings::remove with an empty key
    // would clear everything, and the root's path is empty.
    if (exists)
        m_settings->remove(path);
}

void TRegIniFile::DeleteKey(const QString& section, const QString& ident)
{
    bool exists = false;
    const QString key = ValueKey(section, ident, &exists);
    if (exists && !ident.isEmpty())
        m_settings->remove(key);
}

bool TRegIniFile::SectionExists(const QString& section) const
{
    // QSettings knows a group only through the keys below it. A section holding nothing but
    // subsections therefore exists, while an empty one does not.
    bool exists = false;
    SectionPath(section, &exists);
    return exists;
}

bool TRegIniFile::ValueExists(const QString& section, const QString& ident) const
{
    bool exists = false;
    ValueKey(section, ident, &exists);
    return exists && !ident.isEmpty();
}

bool TRegIniFile::UpdateFile()
{
    // m_error still holds the message from Open, which explains why nothing is saved.
    if (m_memoryOnly)
        return false;
    // Writes pending changes now, so that a failure can be reported here.
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError) {
        m_error = QStringLiteral("The settings could not be written to %1. Check that the folder "
                                 "exists and that you may write there; the changed settings are "
                                 "lost when the program ends.")
                      .arg(m_fileName);
        return false;
    }
    return true;
}
