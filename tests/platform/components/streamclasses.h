/*
 * Offers stream tests objects whose state is reached in two ways: through Qt properties, and
 * through DefineProperties for values that no property holds. TTestWidget brings the parts
 * together: it creates its own frame, font and column collection, while its link points to a
 * TTestThing made elsewhere. The initial values of the fields are the defaults that a changed
 * value differs from. Registration of the component classes is gathered in one function at the
 * end.
 */
#pragma once

// Small streamable classes with a property of every kind, shared by the stream tests.

#include "platform/components/classes.h"
#include "platform/components/collection.h"
#include "platform/components/form.h"
#include "platform/components/graphics.h"
#include "platform/components/reader.h"
#include "platform/components/writer.h"

#include <QDateTime>
#include <QStringList>

// Items of this class are made by the factory that TTestWidget gives to its Columns collection.
class TTestColumn : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)

public:
    using TCollectionItem::TCollectionItem;
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value) { m_caption = value; }
    int Width() const { return m_width; }
    void SetWidth(int value) { m_width = value; }

private:
    QString m_caption;
    int m_width = 50;
};

// Written all together when any of them differs from the default.
class TTestFont : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(TFontCharset Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
    Q_CLASSINFO("StoredTogether", "Charset Height Name Style")

public:
    // Each style is a bit of its own so that they can be combined: bold with underline is 1 + 4 =
    // 5.
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    using TPersistent::TPersistent;
    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset v) { m_charset = v; }
    int Height() const { return m_height; }
    void SetHeight(int v) { m_height = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v) { m_name = v; }
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles v) { m_style = v; }

private:
    TFontCharset m_charset = DEFAULT_CHARSET;
    // Together with the other initial values this is the untouched font. A height of -16 alone is
    // enough to make it differ from the default.
    int m_height = -13;
    QString m_name = QStringLiteral("Arial");
    TFontStyles m_style;
};

// Written always, as report files write every Frame line.
class TTestFrame : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool DrawTop READ DrawTop WRITE SetDrawTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("AlwaysStored", "Color DrawTop")

public:
    using TPersistent::TPersistent;
    TColor Color() const { return m_color; }
    void SetColor(TColor v) { m_color = v; }
    bool DrawTop() const { return m_drawTop; }
    void SetDrawTop(bool v) { m_drawTop = v; }
    int Width() const { return m_width; }
    void SetWidth(int v) { m_width = v; }

private:
    TColor m_color = clBlack;
    bool m_drawTop = false;
    // Width is not in the AlwaysStored list above, so the frame has both kinds of property side by
    // side.
    int m_width = 1;
};

class TTestThing : public TObjectComponent
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TTestThing(TComponent* owner = nullptr) : TObjectComponent(owner) {}
    QString Text() const { return m_text; }
    void SetText(const QString& value) { m_text = value; }
    // Records whether loading was still going on when this call came in. The flag is read before
    // the base class runs, so nothing the base does to the state can affect it.
    void Loaded() override
    {
        loadedWhileLoading = ComponentState().testFlag(csLoading);
        TObjectComponent::Loaded();
    }
    // Stays false both when Loaded was not called and when it was called outside loading.
    bool loadedWhileLoading = false;

private:
    QString m_text;
};

class TTestWidget : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString LongText READ LongText WRITE SetLongText)
    Q_PROPERTY(QString WideText READ WideText WRITE SetWideText)
    Q_PROPERTY(QString Utf8Text READ Utf8Text WRITE SetUtf8Text)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(TOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(float Scale READ Scale WRITE SetScale)
    Q_PROPERTY(qint64 Big READ Big WRITE SetBig)
    Q_PROPERTY(QDateTime Stamp READ Stamp WRITE SetStamp)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(QByteArray Data READ Data WRITE SetData)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TTestFrame* Frame READ Frame CONSTANT)
    Q_PROPERTY(TTestFont* Font READ Font CONSTANT)
    Q_PROPERTY(TCollection* Columns READ Columns CONSTANT)
    Q_PROPERTY(TTestThing* Link READ Link WRITE SetLink)

public:
    enum TAlign { alNone, alTop, alBottom, alClient };
    Q_ENUM(TAlign)
    enum TOption { opFirst = 1, opSecond = 2, opThird = 4 };
    // A set of options is kept as combined bits: opFirst with opThird is 1 + 4 = 5.
    Q_DECLARE_FLAGS(TOptions, TOption)
    Q_FLAG(TOptions)

    explicit TTestWidget(TComponent* owner) : TControl(owner), m_link([] {}) {}

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& v) { m_caption = v; }
    QString LongText() const { return m_longText; }
    void SetLongText(const QString& v) { m_longText = v; }
    QString WideText() const { return m_wideText; }
    void SetWideText(const QString& v) { m_wideText = v; }
    QString Utf8Text() const { return m_utf8Text; }
    void SetUtf8Text(const QString& v) { m_utf8Text = v; }
    bool Flat() const { return m_flat; }
    void SetFlat(bool v) { m_flat = v; }
    TAlign Align() const { return m_align; }
    void SetAlign(TAlign v) { m_align = v; }
    TOptions Options() const { return m_options; }
    void SetOptions(TOptions v) { m_options = v; }
    double Ratio() const { return m_ratio; }
    void SetRatio(double v) { m_ratio = v; }
    float Scale() const { return m_scale; }
    void SetScale(float v) { m_scale = v; }
    qint64 Big() const { return m_big; }
    void SetBig(qint64 v) { m_big = v; }
    QDateTime Stamp() const { return m_stamp; }
    void SetStamp(const QDateTime& v) { m_stamp = v; }
    QStringList Lines() const { return m_lines; }
    void SetLines(const QStringList& v) { m_lines = v; }
    QByteArray Data() const { return m_data; }
    void SetData(const QByteArray& v) { m_data = v; }
    TColor Color() const { return m_color; }
    void SetColor(TColor v) { m_color = v; }
    // Frame, Font and Columns have no setter. Whoever fills them has to work on the object that is
    // already there, so its address does not change.
    TTestFrame* Frame() const { return m_frame; }
    TTestFont* Font() const { return m_font; }
    TCollection* Columns() const { return m_columns; }
    TTestThing* Link() const { return m_link; }
    void SetLink(TTestThing* v) { m_link = v; }

    // Values the class streams itself: extended numbers kept exactly, a currency, a nil and
    // a block of bytes.
    QList<long double> values;
    // An amount of 12.5 is held as 125000, which keeps four decimals exact without a floating
    // point number.
    qint64 money = 0; // scaled by 10000
    bool writeNil = false;
    bool readNil = false;
    QByteArray blob;

    // Each entry names a value and gives a way to read it, a way to write it and a condition for
    // writing. The condition keeps defaults out of the stream, so a value that is missing there
    // leaves the field as it was. The base class goes first with its own entries.
    void DefineProperties(TFiler& filer) override
    {
        TControl::DefineProperties(filer);
        filer.DefineProperty(
            QStringLiteral("Values"),
            [this](TReader& reader) {
                // Cleared first, so that reading into a widget that already holds numbers replaces
                // them.
                values.clear();
                reader.ReadListBegin();
                while (!reader.EndOfList())
                    values.append(reader.ReadFloat());
                reader.ReadListEnd();
            },
            [this](TWriter& writer) {
                writer.WriteListBegin();
                // Written as long double and read back into the same type, so no digits are lost
                // by narrowing in between.
                for (long double v : values)
                    writer.WriteFloat(v);
                writer.WriteListEnd();
            },
            !values.isEmpty());
        filer.DefineProperty(
            QStringLiteral("Money"), [this](TReader& reader) { money = reader.ReadCurrency(); },
            [this](TWriter& writer) { writer.WriteCurrency(money); }, money != 0);
        // Writing is switched on by writeNil, while reading sets readNil. With two flags a test
        // can tell what was asked for from what was really found in the stream.
        filer.DefineProperty(
            QStringLiteral("Spare"),
            [this](TReader& reader) { readNil = reader.ReadIdent() == QLatin1String("nil"); },
            [](TWriter& writer) { writer.WriteNil(); }, writeNil);
        filer.DefineBinaryProperty(
            QStringLiteral("Blob"), [this](const QByteArray& data) { blob = data; },
            [this] { return blob; }, !blob.isEmpty());
    }

private:
    QString m_caption, m_longText, m_wideText, m_utf8Text;
    bool m_flat = false;
    TAlign m_align = alNone;
    TOptions m_options;
    double m_ratio = 0;
    float m_scale = 0;
    qint64 m_big = 0;
    QDateTime m_stamp;
    QStringList m_lines;
    QByteArray m_data;
    TColor m_color = clBtnFace;
    // Frame, font and collection are created with the widget and get it as their owner, so they
    // exist before any property is read.
    TTestFrame* m_frame = new TTestFrame(this);
    TTestFont* m_font = new TTestFont(this);
    TCollection* m_columns = new TCollection(TCollection::FactoryOf<TTestColumn>(), this);
    TComponentRef<TTestThing> m_link;
};

class TTestForm : public TForm
{
    Q_OBJECT

public:
    explicit TTestForm(TComponent* owner = nullptr) : TForm(owner) {}
};

// The column, font and frame classes are not in the list: they are made by the widget or its
// collection. The function is inline because the header may be included in several source files.
inline void RegisterStreamTestClasses()
{
    RegisterGraphicsTypes();
    RegisterClasses<TTestWidget, TTestThing, TTestForm>();
}
